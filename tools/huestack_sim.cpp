// huestack-sim: the computer plays demo games with no window and no timers,
// one tick straight after the other, and prints one JSON line per game.
//
//   huestack-sim [--slow] [--seed N] [--games K]
//   huestack-sim [--slow] --spawns FILE
//   huestack-sim --rules

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ai/placement_chooser.h"
#include "game/dropling_main.h"
#include "game/quiet_ports.h"
#include "game/random_sources.h"
#include "tools/game_report.h"
#include "tools/rules_report.h"
#include "tools/spawn_file.h"

namespace {

using namespace huestack;

constexpr int kBadInput = 2;

constexpr std::string_view kUsage =
    "usage: huestack-sim [--slow] [--seed N] [--games K]\n"
    "       huestack-sim [--slow] --spawns FILE\n"
    "       huestack-sim --rules\n"
    "\n"
    "Plays computer games (fast demos, or slow ones with --slow) and prints one\n"
    "JSON object per game on its own line.\n"
    "  -h, --help    print this help and stop\n"
    "  -v, --version print the version and stop\n"
    "  --seed N      seed of the first game (default 1); the next games use N+1, N+2, ...\n"
    "  --games K     number of games (default 1)\n"
    "  --spawns FILE play one game whose spawns come from FILE, one \"COLUMN COLOUR\"\n"
    "                a line (column 0 to 3, colour 1 to 6)\n"
    "  --rules       print the points of a block and of each kind of run, as one\n"
    "                JSON object, and stop\n";

struct Options {
    bool slow = false;
    std::uint64_t seed = 1;
    std::uint64_t games = 1;
    bool seedOrGamesGiven = false;
    bool rules = false;
    std::optional<std::string> spawnsPath;
};

int Usage() {
    std::fputs(kUsage.data(), stderr);
    return kBadInput;
}

// The view need not end in a null byte, so its length goes along as the precision, which has to be
// an int.
int Complain(std::string_view message) {
    std::fprintf(stderr, "huestack-sim: %.*s\n", static_cast<int>(message.size()), message.data());
    return kBadInput;
}

// Accepts digits only, and only if they fill the whole text: "12x" stops short of the end, "-1"
// fails at the sign because the type is unsigned, and a number past 64 bits is out of range.
bool ParseCount(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end;
}

// Returns the exit status when the command line says to stop at once.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        const bool hasValue = k + 1 < argc;
        if (arg == "--slow") {
            options.slow = true;
        } else if (arg == "--version" || arg == "-v") {
            std::printf("huestack-sim %s\n", HUESTACK_VERSION);
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage.data(), stdout);
            return 0;
        } else if ((arg == "--seed" || arg == "--games") && hasValue) {
            const std::string_view value = argv[++k];
            std::uint64_t& target = arg == "--seed" ? options.seed : options.games;
            if (!ParseCount(value, target)) {
                return Complain(std::string(arg) + " needs a whole number from 0 up, not \"" +
                                sim::Escaped(value) + "\"");
            }
            options.seedOrGamesGiven = true;
        } else if (arg == "--spawns" && hasValue) {
            options.spawnsPath = argv[++k];
        } else if (arg == "--rules") {
            options.rules = true;
        } else {
            return Usage();
        }
    }
    // A spawn file is one game of its own, with no seed to start from.
    if (options.spawnsPath && options.seedOrGamesGiven) return Usage();
    // The rules are printed instead of games, not beside them.
    if (options.rules && (options.slow || options.spawnsPath || options.seedOrGamesGiven)) return Usage();
    return std::nullopt;
}

// Runs the game's ticks back to back until the demo's timer stops at game
// over; returns the number of ticks, the game-over tick included.
std::int64_t PlayDemo(DroplingMain& game, bool slow) {
    game.StartGame(slow ? GameMode::SlowDemo : GameMode::FastDemo);
    std::int64_t ticks = 0;
    // The loop stands in for the timer, calling its handler for as long as the game leaves Timer2
    // enabled. The check comes before the call, so the tick that disables it is still counted.
    while (game.State().Timer2.Enabled) {
        game.Timer2_Timer();
        ++ticks;
    }
    return ticks;
}

// Why the results could not be written, from the first write that failed;
// 0 while none has.
int writeError = 0;

bool Report(const GameState& game, std::int64_t ticks) {
    char buffer[sim::kReportCapacity];
    const std::size_t n = sim::FormatGameReport(game, ticks, buffer);
    errno = 0;
    if (std::fwrite(buffer, 1, n, stdout) == n) return true;
    if (writeError == 0) writeError = errno;
    return false;
}

// Everything written reaches standard output, or the program says why not
// (a full disk, a closed pipe) and fails.
int Finish() {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && writeError == 0) writeError = errno;
    if (flushed && std::ferror(stdout) == 0) return 0;
    if (writeError != 0) {
        std::fprintf(stderr, "huestack-sim: cannot write the results: %s\n", std::strerror(writeError));
    } else {
        std::fputs("huestack-sim: cannot write the results\n", stderr);
    }
    return 1;
}

int PlaySeededGames(const Options& options) {
    ComputerPlayer player;
    SeededRandom random(options.seed);
    // One game object serves every game, as the window's does: each demo
    // command resets it.
    HeadlessGame headless(random, player);
    DroplingMain& game = headless.game;
    for (std::uint64_t g = 0; g < options.games; ++g) {
        // Each game gets a seed of its own: --seed 5 --games 3 plays seeds 5, 6 and 7, so game 7
        // can be asked for alone with --seed 7. The sum is unsigned and wraps to 0 past the
        // largest seed.
        random = SeededRandom(options.seed + g);
        const std::int64_t ticks = PlayDemo(game, options.slow);
        if (!Report(game.State(), ticks)) break;
    }
    return Finish();
}

int PlaySpawnFile(const Options& options) {
    const std::string& path = *options.spawnsPath;
    sim::SpawnFile file = sim::ReadSpawnFile(path);
    // The file is read to its end before the first tick, so a bad line gives a message and no
    // report.
    if (!file.error.empty()) return Complain(file.error);
    // Counted now, because the spawns are moved away below and the message still needs the number.
    const std::size_t lines = file.spawns.size();

    ComputerPlayer player;
    sim::SpawnSource spawns(std::move(file.spawns));
    HeadlessGame headless(spawns, player);
    DroplingMain& game = headless.game;
    std::int64_t ticks = 0;
    try {
        ticks = PlayDemo(game, options.slow);
    } catch (const sim::SpawnsRanOut&) {
        return Complain(sim::Escaped(path) + ": the game needs more spawns than the file's " +
                        std::to_string(lines) + (lines == 1 ? " line" : " lines"));
    }
    // The result can be dropped: a failed write stays marked on stdout, and Finish turns it into
    // status 1.
    Report(game.State(), ticks);
    return Finish();
}

}  // namespace

int main(int argc, char** argv) {
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    Options options;
    // --help and --version too fail when what they print is lost.
    if (const auto status = ParseOptions(argc, argv, options)) return *status == 0 ? Finish() : *status;
    if (options.rules) {
        const std::string rules = sim::FormatRules();
        std::fwrite(rules.data(), 1, rules.size(), stdout);
        return Finish();
    }
    return options.spawnsPath ? PlaySpawnFile(options) : PlaySeededGames(options);
}
