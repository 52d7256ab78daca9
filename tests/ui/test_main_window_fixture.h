#pragma once
// The main window of the window tests (tests/support/test_window.h), with
// spawns chosen in advance and a score table that no score of these games
// enters: ten entries of the best score the test gives, or no table at all
// for a best of 0, as at a first start.

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/dropling_main.h"
#include "scores/high_score_record.h"
#include "tests/support/scripted_spawns.h"
#include "tests/support/test_window.h"
#include "ui/windows/dropling_main_window.h"

namespace test {

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Ten entries of `best`, or none.
inline std::vector<huestack::HighScoreRecord> ClosedTable(std::int32_t best) {
    if (best == 0) return {};
    huestack::HighScoreRecord entry;
    entry.SetPlayerName("Best");
    entry.Score = best;
    entry.Level = 9;
    return std::vector<huestack::HighScoreRecord>(10, entry);
}

// The spawns come before the window, whose game holds them from its start.
struct RigSpawns {
    huestack::ScriptedSpawns spawns;
};

struct Rig : RigSpawns, huestack::testing::TestWindow {
    explicit Rig(std::vector<huestack::ScriptedSpawns::Spawn> spawns = {{0, 1}}, std::int32_t best = 0,
                 bool ownWindows = false)
        : RigSpawns{huestack::ScriptedSpawns(std::move(spawns))},
          TestWindow(this->spawns, {.realWindows = ownWindows, .table = ClosedTable(best)}) {}
};

}  // namespace test
