#pragma once
// The headless player's account of one finished game: a JSON object on one
// line, built in a caller's buffer so that a long run allocates nothing per
// game.

#include <cstdint>
#include <span>

#include "game/game_state.h"

namespace huestack::sim {

// Room enough for any game: the board and the keys take a few hundred
// characters, each number at most a few dozen.
inline constexpr std::size_t kReportCapacity = 1024;

// Writes the report and a newline into `out`; returns the characters written.
std::size_t FormatGameReport(const GameState& game, std::int64_t ticks, std::span<char> out);

}  // namespace huestack::sim
