// huestack-sim run as a command: its output for a spawn file whose game can
// be worked out by hand, its answers to bad input, and its seeds.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SimCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder, not two: the name of a case of a table holds a '/',
        // and a folder left above it would stay behind after every run, in
        // the way of another user's test that gets the same process id.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = fs::temp_directory_path() /
               ("huestack-sim-test-" + std::to_string(::geteuid()) + "-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };

    // `args` is handed to the shell as it stands.
    Result Run(const std::string& args) const {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = Quoted(HUESTACK_SIM) + " " + args + " >" + Quoted(out) +
                                    " 2>" + Quoted(err) + " </dev/null";
        const int raw = std::system(command.c_str());
        Result result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        return result;
    }

    std::string File(const std::string& name, const std::string& content) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path dir_;
};

// A game in which nothing ever matches: the colour of cell (c, r) is
// ((c + 2r) mod 6) + 1. Neighbours in a row, in a column and on a rising
// diagonal always differ, so no run forms and no placement rule finds two
// cells of the falling colour where it needs them; no new block has the
// colour of any column's top block either. The fallback alone places the
// blocks: rows 15 and 14 fill column by column, then each row from row 13 up
// fills from the left. The 61st block finds column 0 full up to row 1 and
// ends the game. Every spawn names column 3 down to 0 in turn, which the
// chooser overrides.
std::string FillTheWellSpawns(int lines, const char* newline = "\n") {
    std::vector<std::pair<int, int>> cells;  // in the order they fill
    for (int col = 0; col < 4; ++col) {
        cells.push_back({col, 15});
        cells.push_back({col, 14});
    }
    for (int row = 13; row >= 1; --row) {
        for (int col = 0; col < 4; ++col) cells.push_back({col, row});
    }
    std::string text;
    for (int k = 0; k < lines; ++k) {
        const int colour = k < 60 ? (cells[k].first + 2 * cells[k].second) % 6 + 1 : 1;
        text += std::to_string(3 - k % 4) + " " + std::to_string(colour) + newline;
    }
    return text;
}

std::string FillTheWellReport(int ticks) {
    return "{\"blocks\":61,\"score\":3000,\"level\":2,\"three\":0,\"four\":0,"
           "\"tallies\":{\"Diag4\":0,\"Diag3\":0,\"Horiz4\":0,\"Horiz3\":0,\"Vert4\":0,\"Vert3\":0},"
           "\"ticks\":" +
           std::to_string(ticks) +
           ",\"board\":[\"....\",\"3456\",\"5612\",\"1234\",\"3456\",\"5612\",\"1234\",\"3456\","
           "\"5612\",\"1234\",\"3456\",\"5612\",\"1234\",\"3456\",\"5612\",\"1234\"]}\n";
}

TEST_F(SimCommand, SpawnFilePlaysTheGameTheRulesGive) {
    const std::string path = File("fill.txt", FillTheWellSpawns(61));
    const Result fast = Run("--spawns " + Quoted(path));
    EXPECT_EQ(fast.status, 0) << fast.err;
    // Fast: one tick for each of the 60 blocks, then the game-over tick.
    EXPECT_EQ(fast.out, FillTheWellReport(61));
    EXPECT_EQ(fast.err, "");

    // Slow: a block that comes to rest in row r takes r + 1 ticks.
    const Result slow = Run("--slow --spawns " + Quoted(path));
    EXPECT_EQ(slow.status, 0) << slow.err;
    EXPECT_EQ(slow.out, FillTheWellReport(4 * (2 + 16) * 15 / 2 + 1));
}

TEST_F(SimCommand, SpawnFileMayEndItsLinesWithCarriageReturns) {
    const std::string path = File("fill.txt", FillTheWellSpawns(61, "\r\n"));
    const Result r = Run("--spawns " + Quoted(path));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, FillTheWellReport(61));
}

struct BadFile {
    const char* name;
    std::string content;
    std::string message;  // a part of the one line on stderr
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SimBadFile : public SimCommand, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SimBadFile, GetsOneMessageAndExitStatusTwo) {
    const BadFile& c = GetParam();
    const std::string path = File("spawns.txt", c.content);
    const Result r = Run("--spawns " + Quoted(path));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(path), std::string::npos) << "names the file: " << lines[0];
    // Nothing of the file reaches the terminal raw, and never much of it.
    for (const char ch : lines[0]) {
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "a raw byte " << int(static_cast<unsigned char>(ch));
    }
    EXPECT_LT(lines[0].size(), path.size() + 4 * 80 + 100) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SimBadFile,
    ::testing::Values(
        BadFile{"NotANumber", "1 2\n0 4\n2 x\n", "line 3: expected \"COLUMN COLOUR\""},
        BadFile{"ThreeNumbers", "1 2 3\n", "line 1: expected"},
        BadFile{"OneNumber", "1 2\n1\n", "line 2: expected"},
        BadFile{"BlankLine", "1 2\n\n1 2\n", "line 2: expected"},
        BadFile{"ColumnTooBig", "0 1\n4 1\n", "line 2: column 4 is out of range (0 to 3)"},
        BadFile{"ColumnNegative", "-1 1\n", "line 1: column -1 is out of range (0 to 3)"},
        BadFile{"ColourZero", "0 0\n", "line 1: colour 0 is out of range (1 to 6)"},
        BadFile{"ColourSeven", "2 7\n", "line 1: colour 7 is out of range (1 to 6)"},
        // The whole file is read before the game starts.
        BadFile{"BadLineAfterTheGameWouldEnd", FillTheWellSpawns(61) + "9 9\n", "line 62: column 9"},
        BadFile{"RunsOutOneSpawnShort", FillTheWellSpawns(60),
                "the game needs more spawns than the file's 60 lines"},
        BadFile{"Empty", "", "the game needs more spawns than the file's 0 lines"},
        // Echoed raw, these would retitle and clear the terminal.
        BadFile{"EscapeSequences", "0 1\n\x1b]0;owned\x07\x1b[2J 1\n",
                "line 2: expected \"COLUMN COLOUR\" (two whole numbers), found \"\\x1b]0;owned\\x07\\x1b[2J 1\""},
        BadFile{"NulInALine", std::string("0 1\n2 \0 3 \"\\\n", 12), "line 2: expected \"COLUMN COLOUR\" (two whole numbers), "
                "found \"2 \\x00 3 \\\"\\\\\""},
        BadFile{"HighBytes", "0 1\n\xc2\x9b" "2J\n", "found \"\\xc2\\x9b" "2J\""},
        // Only its start is quoted, and no more of it is read.
        BadFile{"LongLineWithoutNewline", "0 1\n" + std::string(5'000'000, '7'),
                "line 2: expected \"COLUMN COLOUR\" (two whole numbers), found \"" + std::string(80, '7') +
                    "\" (cut short)"},
        BadFile{"LongLineOfBlanks", "0 1\n" + std::string(300, ' ') + "1 2\n", "line 2: expected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimCommand, AnEndlessStreamOfNoSpawnsEndsAtItsFirstLine) {
    const Result r = Run("--spawns /dev/zero");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "huestack-sim: /dev/zero line 1: expected \"COLUMN COLOUR\" (two whole numbers), found \"" +
                         [] {
                             std::string nuls;
                             for (int k = 0; k < 80; ++k) nuls += "\\x00";
                             return nuls;
                         }() + "\" (cut short)\n");
}

TEST_F(SimCommand, MissingOrUnreadableFileGetsOneMessageAndExitStatusTwo) {
    for (const std::string& path : {(dir_ / "missing.txt").string(), dir_.string()}) {
        const Result r = Run("--spawns " + Quoted(path));
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.out, "");
        const std::vector<std::string> lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find("cannot read " + path), std::string::npos) << lines[0];
    }
}

TEST_F(SimCommand, BadCommandLinesPrintTheUsageAndExitWithTwo) {
    for (const std::string args : {"--fast", "games", "--seed", "--games", "--spawns",
                                   "--spawns x --games 2", "--seed 2 --spawns x", "--rules --slow",
                                   "--games 2 --rules", "--rules --spawns x"}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("usage: huestack-sim [--slow] [--seed N] [--games K]"), std::string::npos)
            << args;
    }
    for (const std::string args : {"--seed abc", "--games -3", "--games 2x"}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
}

// What scripts that check the games take the kinds and the points from: in
// the order of the games' tallies, each kind with the counter it adds to.
TEST_F(SimCommand, RulesAreTheBlocksAndEveryKindsPoints) {
    const Result r = Run("--rules");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "{\"block\":50,\"kinds\":["
              "{\"name\":\"Diag4\",\"direction\":\"diagonal\",\"length\":4,\"points\":2000,\"counter\":\"four\"},"
              "{\"name\":\"Diag3\",\"direction\":\"diagonal\",\"length\":3,\"points\":1000,\"counter\":\"three\"},"
              "{\"name\":\"Horiz4\",\"direction\":\"horizontal\",\"length\":4,\"points\":2000,\"counter\":\"four\"},"
              "{\"name\":\"Horiz3\",\"direction\":\"horizontal\",\"length\":3,\"points\":1000,\"counter\":\"three\"},"
              "{\"name\":\"Vert4\",\"direction\":\"vertical\",\"length\":4,\"points\":2000,\"counter\":\"four\"},"
              "{\"name\":\"Vert3\",\"direction\":\"vertical\",\"length\":3,\"points\":250,\"counter\":\"three\"}]}\n");
}

TEST_F(SimCommand, EachGameIsPlayedFromItsOwnSeed) {
    const Result three = Run("--seed 3 --games 3");
    ASSERT_EQ(three.status, 0) << three.err;
    const std::vector<std::string> games = Lines(three.out);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_NE(games[0], games[1]);
    const Result fifth = Run("--seed 5");
    EXPECT_EQ(fifth.out, games[2] + "\n") << "a game does not depend on the games before it";
    const Result first = Run("");
    EXPECT_EQ(first.out, Run("--seed 1 --games 1").out);
}

TEST_F(SimCommand, SlowGamesDifferFromFastOnesOnlyInTheirTicks) {
    // Nothing but the fall speed differs: the chooser puts each block in the
    // same column, and it comes to rest in the same place.
    const auto withoutTicks = [](std::string line) {
        const std::size_t from = line.find("\"ticks\":");
        const std::size_t to = line.find(',', from);
        return line.erase(from, to - from);
    };
    const std::vector<std::string> fast = Lines(Run("--seed 40 --games 5").out);
    const std::vector<std::string> slow = Lines(Run("--slow --seed 40 --games 5").out);
    ASSERT_EQ(fast.size(), 5u);
    ASSERT_EQ(slow.size(), 5u);
    for (std::size_t k = 0; k < fast.size(); ++k) {
        EXPECT_EQ(withoutTicks(fast[k]), withoutTicks(slow[k]));
        EXPECT_NE(fast[k], slow[k]);
    }
}

}  // namespace
