#pragma once
// The top-ten rules, stated a second time from their description, for the
// fuzz targets to hold the score code against.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "scores/high_score_record.h"
#include "scores/score_table.h"

namespace huestack::fuzzing {

inline std::vector<HighScoreRecord> RecordsOf(const unsigned char* data, std::size_t size) {
    std::vector<HighScoreRecord> records;
    for (std::size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
        records.push_back(HighScoreRecord::Decode(std::span<const unsigned char, kRecordSize>(data + at, kRecordSize)));
    }
    return records;
}

// Walk the records in file order: a score enters at the first record it
// beats, and not once ten positive scores have been passed.
inline bool EntersByTheRules(const std::vector<HighScoreRecord>& records, double score) {
    int positives = 0;
    for (const HighScoreRecord& record : records) {
        if (record.Score > 0) ++positives;
        if (score > record.Score) return true;
        if (positives == 10) return false;
    }
    return false;
}

inline void CheckBestScore(const std::vector<HighScoreRecord>& records) {
    std::int32_t best = 0;
    if (!records.empty()) {
        best = records[0].Score;
        for (const HighScoreRecord& r : records) best = std::max(best, r.Score);
    }
    Expect(BestScore(records) == best, "BestScore is not the largest score");
}

inline void CheckEntry(const std::vector<HighScoreRecord>& records) {
    std::vector<double> scores = {0, 0.5, -0.5, 1, -1, 2147483647.0, -2147483648.0, 1e300, -1e300};
    for (const HighScoreRecord& r : records) {
        scores.push_back(r.Score);
        scores.push_back(r.Score + 1.0);
        scores.push_back(r.Score - 0.25);
    }
    for (const double score : scores) {
        Expect(EntersTopTen(records, score) == EntersByTheRules(records, score),
               "EntersTopTen disagrees with the walk for " + std::to_string(score));
    }
}

// The ten passes: the positive scores come out highest first, equal ones in
// file order, at most ten of them; the other slots hold no positive score,
// and when the file has no negative score they repeat record 1 with score 0.
// The drawn lines are the slots with a name and a positive score, ranked
// without gaps.
inline void CheckSort(const std::vector<HighScoreRecord>& records) {
    const TopTenTable table = SortTopTen(records);
    const std::vector<HighScoreRecord> file = records.empty() ? std::vector{HighScoreRecord::Blank()} : records;

    std::vector<std::size_t> order(file.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return file[a].Score > file[b].Score; });
    std::size_t positives = 0;
    while (positives < order.size() && positives < 10 && file[order[positives]].Score > 0) ++positives;

    const bool anyNegative = std::any_of(file.begin(), file.end(), [](const HighScoreRecord& r) { return r.Score < 0; });
    HighScoreRecord firstEmptied = file[0];
    firstEmptied.Score = 0;
    for (std::size_t slot = 0; slot < 10; ++slot) {
        const HighScoreRecord& got = table.Top[slot];
        if (slot < positives) {
            Expect(got == file[order[slot]], "slot " + std::to_string(slot + 1) + " is not the next best entry");
        } else {
            Expect(got.Score <= 0, "slot " + std::to_string(slot + 1) + " holds a positive score past the best");
            if (!anyNegative) Expect(got == firstEmptied, "an empty slot does not repeat record 1");
        }
    }

    std::size_t line = 0;
    for (const HighScoreRecord& slot : table.Top) {
        if (slot.NameIsBlank() || slot.Score <= 0) continue;
        Expect(line < table.Lines.size(), "a slot with a name and a score is not drawn");
        const RankedLine& drawn = table.Lines[line];
        Expect(drawn.Rank == static_cast<int>(line) + 1, "the ranks have a gap");
        Expect(drawn.Score == slot.Score && drawn.Level == slot.Level && drawn.Name == slot.PlayerNameText(),
               "a drawn line is not its slot");
        Expect(CodePoints(drawn.Name) == static_cast<long>(kPlayerNameLength), "a drawn name is not 25 characters of UTF-8");
        ++line;
    }
    Expect(line == table.Lines.size(), "more lines drawn than slots with entries");
}

}  // namespace huestack::fuzzing
