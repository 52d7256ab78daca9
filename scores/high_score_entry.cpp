/*
 * Turns the end of a game into a table record, or into nothing. The player's answer decides first
 * whether there is a record at all; only then are score and level squeezed into its narrower
 * integer fields.
 */
#include "scores/high_score_entry.h"

#include <cmath>
#include <limits>
#include <string>

namespace huestack {
namespace {

// The limits are tested before the cast, because converting a double outside the field's range is
// undefined. A level of 40000 becomes 32767.
template <typename Field>
Field Clamped(double value) {
    // NaN compares false with both limits and would otherwise reach the cast.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= static_cast<double>(std::numeric_limits<Field>::min())) {
        return std::numeric_limits<Field>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<Field>::max())) {
        return std::numeric_limits<Field>::max();
    }
    return static_cast<Field>(rounded);
}

}  // namespace

std::int32_t ScoreField(double score) { return Clamped<std::int32_t>(score); }
std::int16_t LevelField(double level) { return Clamped<std::int16_t>(level); }

std::optional<HighScoreRecord> AskForEntry(DialogPort& dialogs, bool demoOn, double score,
                                           double level) {
    HighScoreRecord record;
    if (demoOn) {
        if (!dialogs.AskYesNo(kDemoQuestion, kGameOverTitle)) return std::nullopt;
        record.SetPlayerName(kComputerName);
    } else {
        const std::string answer = dialogs.AskText(kNamePrompt, kGameOverTitle, kDefaultName);
        // The name is judged as it would be stored: a text that begins with
        // 25 blanks is cut to nothing but blanks and stores nothing.
        record.SetPlayerName(answer);
        if (record.NameIsBlank()) return std::nullopt;
    }
    record.Score = ScoreField(score);
    record.Level = LevelField(level);
    return record;
}

}  // namespace huestack
