// huestack-sim given names and values that hold terminal escapes: every
// message that quotes what the user gave shows those bytes escaped, so that
// none of them reaches the terminal to set its colours or its title.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

using huestack::testing::ProgramRun;

// Runs the program with exactly these arguments (no shell in between) and
// keeps what it writes to stderr; its stdout goes to `out` when one is named.
ProgramRun Sim(const std::vector<std::string>& args, const char* out = nullptr) {
    return huestack::testing::RunProgram(HUESTACK_SIM, HUESTACK_SIM, args, {}, {.set = {}, .out = out});
}

// Nothing in the text that a terminal acts on: no control byte but the
// line's end, no DEL, and no byte above 0x7F that could start a C1 control.
std::string RawByteIn(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lineEnd = byte == '\n' && i + 1 == text.size();
        if ((byte < 0x20 && !lineEnd) || byte >= 0x7F) return "byte " + std::to_string(byte) + " at " + std::to_string(i);
    }
    return {};
}

constexpr char kEvil[] = "\x1b[31mRED\x1b]0;title\x07";
constexpr char kEvilShown[] = "\\x1b[31mRED\\x1b]0;title\\x07";

class SimMessages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("huestack-sim-messages-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name, const std::string& content) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(SimMessages, EveryMessageShowsTheUsersBytesEscaped) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;  // the whole of stderr
    };
    const std::string folder = dir_.string();
    const std::string missing = folder + "/" + kEvil;
    fs::create_directory(dir_ / ("dir" + std::string(kEvil)));
    const Case cases[] = {
        {"missing file", {"--spawns", missing},
         "huestack-sim: cannot read " + folder + "/" + kEvilShown + ": No such file or directory\n"},
        {"folder", {"--spawns", folder + "/dir" + kEvil},
         "huestack-sim: cannot read " + folder + "/dir" + kEvilShown + ": Is a directory\n"},
        {"bad line", {"--spawns", File(std::string("bad") + kEvil, "0 1\nx\n")},
         "huestack-sim: " + folder + "/bad" + kEvilShown +
             " line 2: expected \"COLUMN COLOUR\" (two whole numbers), found \"x\"\n"},
        {"out of range", {"--spawns", File(std::string("range") + kEvil, "7 1\n")},
         "huestack-sim: " + folder + "/range" + kEvilShown + " line 1: column 7 is out of range (0 to 3)\n"},
        {"too few spawns", {"--spawns", File(std::string("short") + kEvil, "0 1\n")},
         "huestack-sim: " + folder + "/short" + kEvilShown + ": the game needs more spawns than the file's 1 line\n"},
        {"seed", {"--seed", kEvil},
         std::string("huestack-sim: --seed needs a whole number from 0 up, not \"") + kEvilShown + "\"\n"},
        {"games", {"--games", "1\n2\xc2\x9b"},
         "huestack-sim: --games needs a whole number from 0 up, not \"1\\x0a2\\xc2\\x9b\"\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Sim(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
        EXPECT_EQ(RawByteIn(run.err), "") << c.name;
    }
}

// Results that cannot be written (a full disk) fail the run with the
// reason, whatever was asked for: one game, many, the help or the version.
TEST(SimOutput, AFullDeviceIsNamedAsTheReason) {
    const std::vector<std::string> asked[] = {{}, {"--games", "200"}, {"--help"}, {"--version"}};
    for (const std::vector<std::string>& args : asked) {
        const std::string what = args.empty() ? "one game" : args.front();
        const ProgramRun run = Sim(args, "/dev/full");
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_EQ(run.err, "huestack-sim: cannot write the results: No space left on device\n") << what;
    }
}

}  // namespace
