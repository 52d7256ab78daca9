#pragma once
// The entry a game that made the top ten leaves behind: the player is asked
// for a name, or, when a demo ends, whether the computer may take the place.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/ports.h"
#include "scores/high_score_record.h"

namespace huestack {

inline constexpr std::string_view kGameOverTitle = "Game Over";
inline constexpr std::string_view kNamePrompt =
    "Congradulations! You're in the Top 10...Please enter your name...";
inline constexpr std::string_view kDefaultName = "Anonymous";
inline constexpr std::string_view kDemoQuestion =
    "Will you let the computer take a spot in the top 10?";
inline constexpr std::string_view kComputerName = "Computer";

// The final score and level as the record holds them: rounded to the nearest
// whole number (halves to even) and held within the field's range.
std::int32_t ScoreField(double score);
std::int16_t LevelField(double level);

// The record to add, or nothing when the answer was No, Cancel or a name of
// nothing but blanks.
std::optional<HighScoreRecord> AskForEntry(DialogPort& dialogs, bool demoOn, double score,
                                           double level);

}  // namespace huestack
