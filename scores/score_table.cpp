/*
 * Answers questions about records already in memory and touches no file. The best score and the
 * entry test only look at the caller's records, while the sort takes its own copy, because it
 * marks used records by zeroing them. One run of the sort yields both the ten slots and the lines
 * to draw.
 */
#include "scores/score_table.h"

#include <algorithm>

namespace huestack {

std::int32_t BestScore(std::span<const HighScoreRecord> records) {
    if (records.empty()) return 0;
    return std::max_element(records.begin(), records.end(),
                            [](const HighScoreRecord& a, const HighScoreRecord& b) {
                                return a.Score < b.Score;
                            })
        ->Score;
}

bool EntersTopTen(std::span<const HighScoreRecord> records, double score) {
    int positives = 0;
    for (const HighScoreRecord& record : records) {
        // Counted before the comparison, so the tenth positive score can still be beaten before
        // the walk stops.
        if (record.Score > 0) ++positives;
        if (score > record.Score) return true;
        if (positives == kTopTenSize) return false;
    }
    return false;
}

TopTenTable SortTopTen(std::vector<HighScoreRecord> records) {
    if (records.empty()) records.push_back(HighScoreRecord::Blank());
    TopTenTable table;
    int rank = 0;
    for (HighScoreRecord& slot : table.Top) {
        std::size_t chosen = 0;
        for (std::size_t i = 1; i < records.size(); ++i) {
            // The strict comparison keeps the earlier of equal scores: 50, 80, 80 comes out as
            // records 2, 3, 1.
            if (records[i].Score > records[chosen].Score) chosen = i;
        }
        slot = records[chosen];
        records[chosen].Score = 0;
        if (!slot.NameIsBlank() && slot.Score > 0) {
            table.Lines.push_back({++rank, slot.PlayerNameText(), slot.Score, slot.Level});
        }
    }
    return table;
}

}  // namespace huestack
