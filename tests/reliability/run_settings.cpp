/*
 * Turns command-line arguments and environment variables into the sizes and seeds of a test run,
 * then starts GoogleTest. One table ties each flag and variable to a field of a single shared
 * settings object, which tests read through the same accessor. Settings must be read before
 * GoogleTest starts, so that it gets only the arguments left over.
 */
#include "run_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace huestack::reliability {

namespace {

struct Knob {
    std::string_view flag;  // --fast-games
    const char* variable;   // HUESTACK_FAST_GAMES
    // Pointer to member, so one loop can fill whichever field a row names.
    std::int64_t RunSettings::*value;
};

constexpr Knob kKnobs[] = {
    {"--fast-games", "HUESTACK_FAST_GAMES", &RunSettings::fastGames},
    {"--slow-games", "HUESTACK_SLOW_GAMES", &RunSettings::slowGames},
    {"--first-seed", "HUESTACK_FIRST_SEED", &RunSettings::firstSeed},
    {"--long-games", "HUESTACK_LONG_GAMES", &RunSettings::longGames},
    {"--long-blocks", "HUESTACK_LONG_BLOCKS", &RunSettings::longBlocks},
    {"--kills", "HUESTACK_KILLS", &RunSettings::kills},
    {"--kill-seed", "HUESTACK_KILL_SEED", &RunSettings::killSeed},
};

bool ParseCount(std::string_view text, std::int64_t& out) {
    // An empty value, as in "--kills=", is refused rather than read as 0.
    if (text.empty()) return false;
    std::int64_t value = 0;
    for (const char ch : text) {
        // Signs and spaces fail here too, so no negative count gets through.
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + (ch - '0');
    }
    out = value;
    return true;
}

[[noreturn]] void Refuse(std::string_view what) {
    std::fprintf(stderr, "bad setting: %.*s (a whole number is wanted)\n",
                 static_cast<int>(what.size()), what.data());
    std::exit(2);
}

}  // namespace

RunSettings& Settings() {
    static RunSettings settings;
    return settings;
}

// The environment goes first so that a flag overwrites it; a malformed variable therefore ends the
// run even when a flag gives that setting.
void ReadSettings(int& argc, char** argv) {
    RunSettings& settings = Settings();
    for (const Knob& knob : kKnobs) {
        if (const char* text = std::getenv(knob.variable)) {
            if (!ParseCount(text, settings.*knob.value)) Refuse(knob.variable);
        }
    }
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool taken = false;
        for (const Knob& knob : kKnobs) {
            // The longer size keeps the index of '=' in range; a bare "--kills" is left for
            // GoogleTest.
            if (arg.size() > knob.flag.size() && arg.substr(0, knob.flag.size()) == knob.flag &&
                arg[knob.flag.size()] == '=') {
                if (!ParseCount(arg.substr(knob.flag.size() + 1), settings.*knob.value)) Refuse(arg);
                taken = true;
            }
        }
        if (!taken) rest.push_back(argv[i]);
    }
    for (std::size_t i = 0; i < rest.size(); ++i) argv[i] = rest[i];
    argc = static_cast<int>(rest.size());
    // Keeps argv null-terminated at its new, perhaps shorter, length.
    argv[argc] = nullptr;
}

}  // namespace huestack::reliability

int main(int argc, char** argv) {
    huestack::reliability::ReadSettings(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
