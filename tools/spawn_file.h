#pragma once
// A spawn file for the headless player: one spawn a line, "COLUMN COLOUR",
// the column 0 to 3 and the colour index 1 to 6, taken in place of the two
// random draws of each spawn.
//
// The file is read in one pass, a block at a time, and only its spawns are
// kept, a byte each, so that what the reader holds grows with the spawns and
// never with the bytes of the file. It stops at the first bad line: a line
// that is not a spawn, or one longer than any spawn needs (kLongestLine), so
// an endless stream of anything but spawns costs no more than one line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ports.h"
#include "game/random_sources.h"

namespace huestack::sim {

// Longer than any sensible "COLUMN COLOUR" line, blanks included.
inline constexpr std::size_t kLongestLine = 256;
// How much of a bad line its message quotes.
inline constexpr std::size_t kQuotedBytes = 80;

// One spawn: the column in the high bits, the colour index in the low three.
using PackedSpawn = std::uint8_t;
constexpr PackedSpawn Pack(int column, int colourIndex) {
    return static_cast<PackedSpawn>(column << 3 | colourIndex);
}
constexpr int ColumnOf(PackedSpawn spawn) { return spawn >> 3; }
constexpr int ColourOf(PackedSpawn spawn) { return spawn & 7; }

// What the player gave (a file name, an option's value, a line of a file)
// as a message may quote it: every byte but printable ASCII written as an
// escape ("\t", "\x1b"), and a backslash or a double quote behind a
// backslash, so that nothing in it acts on the terminal the message reaches.
std::string Escaped(std::string_view bytes);

struct SpawnFile {
    std::vector<PackedSpawn> spawns;
    // Empty when the file was read whole; otherwise the one message for the
    // player, naming the file and, for a bad line, its number and the start
    // of the line, with every byte that is not printable text escaped.
    std::string error;
};

// Reads the spawns of one file from the blocks it is handed, in order.
class SpawnReader {
public:
    // `name` is the file's name in the messages, as the player gave it; the
    // messages show it through Escaped.
    explicit SpawnReader(std::string_view name) : name_(Escaped(name)) {}
    // False once a bad line was found: the rest of the file is not wanted.
    bool Feed(std::string_view bytes);
    // The end of the file.
    SpawnFile Finish();

private:
    bool EndLine();
    void Complain(std::string message);

    std::string name_;
    SpawnFile result_;
    std::string line_;  // the current line so far, at most kLongestLine + 1 bytes
    bool lineTooLong_ = false;
    std::size_t lineNumber_ = 0;
};

SpawnFile ReadSpawnFile(const std::string& path);

// The start of `bytes`, at most kQuotedBytes of it, in double quotes and
// Escaped, and a note when cut short.
std::string QuotedStart(std::string_view bytes);

// Thrown by SpawnSource when the game asks for a spawn the file does not have.
struct SpawnsRanOut {};

// Plays the file's spawns back once, in order; a game that outlasts the file
// is stopped rather than started over from the first line.
class SpawnSource final : public RandomPort {
public:
    explicit SpawnSource(std::vector<PackedSpawn> spawns) : spawns_(std::move(spawns)) {}
    void Reseed() override {}
    // Two draws a spawn: column, then colour, each the middle of its value's
    // share of [0, 1), which the spawn maps back to exactly that value.
    double Draw() override {
        if (draws_ / 2 >= spawns_.size()) throw SpawnsRanOut{};
        const PackedSpawn spawn = spawns_[draws_ / 2];
        const bool columnDraw = draws_++ % 2 == 0;
        return DrawFor(SpawnChoice{ColumnOf(spawn), ColourOf(spawn)}, columnDraw);
    }

private:
    std::vector<PackedSpawn> spawns_;
    std::size_t draws_ = 0;
};

}  // namespace huestack::sim
