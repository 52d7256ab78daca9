#pragma once
// The rules of the top-ten table, on records already read from the file:
// the best score, the entry test at game over, and the sort and trim that the
// High Scores window does each time it opens.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scores/high_score_record.h"

namespace huestack {

inline constexpr int kTopTenSize = 10;

// The largest score of all the records, whatever their order; 0 when there
// is no record.
std::int32_t BestScore(std::span<const HighScoreRecord> records);

// Whether a final score enters the top ten. The records are walked in file
// order: the score enters at the first record it beats, and the walk gives up
// once ten positive scores have been passed without beating one.
bool EntersTopTen(std::span<const HighScoreRecord> records, double score);

// One line of the drawn table.
struct RankedLine {
    int Rank = 0;
    std::string Name;  // UTF-8, all 25 characters
    std::int32_t Score = 0;
    std::int16_t Level = 0;

    friend bool operator==(const RankedLine&, const RankedLine&) = default;
};

struct TopTenTable {
    // Slot i holds the record of rank i + 1 (name, score and level) after
    // the ten selection passes below; the file holds the same ten records,
    // in this order, once the table has been written back.
    std::array<HighScoreRecord, kTopTenSize> Top{};
    // The entries with a name and a positive score, ranked 1, 2, 3 ...
    std::vector<RankedLine> Lines;

    std::int32_t TopScore() const { return Top[0].Score; }
};

// Ten selection passes over the records. Each pass takes the first record of
// the highest score and sets that record's score to 0, so later passes pass
// it over; equal scores therefore come out in file order. Once the positive
// scores are used up, every further pass takes record 1 as it then stands,
// with score 0, so the empty slots repeat record 1's name and level.
// A table with no record at all is taken as the blank record alone.
TopTenTable SortTopTen(std::vector<HighScoreRecord> records);

}  // namespace huestack
