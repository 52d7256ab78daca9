#pragma once
// The rules the headless player's games are scored by, as `huestack-sim
// --rules` prints them, so that a script that checks the games takes the
// kinds of run and their points from the game itself rather than typing
// them again.

#include <string>

namespace huestack::sim {

// One JSON object on one line: the points every block after a game's first
// brings ("block"), and every kind of run in the order the games' "tallies"
// list them, with its name (the tally's key), direction, length, points and
// the counter it adds to ("three" or "four", the games' fields of those
// names).
std::string FormatRules();

}  // namespace huestack::sim
