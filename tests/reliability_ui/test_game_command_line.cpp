// The game's own command line given arguments, options and a program name
// that hold what a terminal acts on: every message that echoes them shows
// those bytes escaped, so that none of them sets the terminal's colours or
// title, rings its bell, moves its cursor or turns the line's direction.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using GameRun = huestack::testing::ProgramRun;
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the game with exactly this argv (no shell in between), without a
// display but what `environment` sets, and keeps what it writes to stderr;
// its stdout goes to `out` when one is named.
GameRun Game(const std::string& name, const std::vector<std::string>& args, const Environment& environment = {},
             const char* out = nullptr) {
    return huestack::testing::RunProgram(HUESTACK_GAME, name, args, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                         {.set = environment, .out = out});
}

// What in the text a terminal would act on rather than show: a byte that is
// no UTF-8, a control character (C0 but the line's end, DEL, C1), or one
// that turns the direction of the text or breaks its line. Empty when none.
std::string ActiveCharacterIn(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                              : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
            if ((next & 0xC0) != 0x80) length = 0;
            c = c << 6 | (next & 0x3F);
        }
        const std::string at = " at byte " + std::to_string(i);
        if (length == 0) return "a byte that is no UTF-8" + at;
        const bool lineEnd = c == '\n' && i + 1 == text.size();
        if ((c < 0x20 && !lineEnd) || (c >= 0x7F && c < 0xA0)) return "control " + std::to_string(c) + at;
        if (c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
            c == 0xFEFF) {
            return "direction or line control " + std::to_string(c) + at;
        }
        i += length;
    }
    return {};
}

constexpr char kEvil[] = "\x1b[31mRED\x1b]0;pwned\x07";
constexpr char kEvilShown[] = "\\x1b[31mRED\\x1b]0;pwned\\x07";
constexpr char kHelp[] = " (huestack --help lists the options)\n";

TEST(GameCommandLine, EveryMessageShowsWhatItEchoesEscaped) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;  // the whole of stderr
    };
    const Case cases[] = {
        {"argument", {kEvil}, "huestack: unexpected argument '" + std::string(kEvilShown) + "'" + kHelp},
        {"unknown option", {std::string("--") + kEvil}, "huestack: Unknown option '" + std::string(kEvilShown) + "'." + kHelp},
        {"unknown short option", {"-\a"}, std::string("huestack: Unknown option '\\x07'.") + kHelp},
        {"option with a value", {"--colour=\x1b[0m"}, std::string("huestack: Unknown option 'colour'.") + kHelp},
        {"carriage return", {"ok\rhuestack: all fine"},
         std::string("huestack: unexpected argument 'ok\\x0dhuestack: all fine'") + kHelp},
        {"line break", {"a\nb"}, std::string("huestack: unexpected argument 'a\\x0ab'") + kHelp},
        {"bidi override", {"\u202Eexe.txt"}, std::string("huestack: unexpected argument '\\u{202e}exe.txt'") + kHelp},
        {"isolate and mark", {"\u2067x\u200F"},
         std::string("huestack: unexpected argument '\\u{2067}x\\u{200f}'") + kHelp},
        {"C1 control in UTF-8", {"\xC2\x9B" "2J"}, std::string("huestack: unexpected argument '\\xc2\\x9b2J'") + kHelp},
        {"C1 control as a byte", {"\x9B" "2J"}, std::string("huestack: unexpected argument '\\x9b2J'") + kHelp},
        {"no UTF-8", {"h\xE9me"}, std::string("huestack: unexpected argument 'h\\xe9me'") + kHelp},
        {"after --", {"--", "-\x1b"}, std::string("huestack: unexpected argument '-\\x1b'") + kHelp},
        {"after a Qt option", {"-style", "fusion", "\x7f"}, std::string("huestack: unexpected argument '\\x7f'") + kHelp},
        {"backslash", {"\\x1b"}, std::string("huestack: unexpected argument '\\\\x1b'") + kHelp},
        {"letters of any language", {"Zoë"}, std::string("huestack: unexpected argument 'Zoë'") + kHelp},
    };
    for (const Case& c : cases) {
        const GameRun run = Game("huestack", c.args);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.err, c.message) << c.what;
        EXPECT_EQ(ActiveCharacterIn(run.err), "") << c.what;
    }
}

// With no display the game says how to run it without one, naming itself
// as it was started: a name that a link or a caller chose is shown escaped.
TEST(GameCommandLine, TheNoDisplayHintShowsTheProgramsNameEscaped) {
    const std::string name = std::string("/tmp/") + kEvil + "\u202Ehuestack";
    const GameRun run = Game(name, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("xvfb-run -a /tmp/") + kEvilShown + "\\u{202e}huestack\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(ActiveCharacterIn(run.err), "");
}

// A display number that no X server on this machine holds: neither its
// socket nor its lock file is there.
std::string FreeDisplay() {
    for (int number = 99;; ++number) {
        const std::string n = std::to_string(number);
        struct stat seen {};
        if (::stat(("/tmp/.X11-unix/X" + n).c_str(), &seen) != 0 && ::stat(("/tmp/.X" + n + "-lock").c_str(), &seen) != 0) {
            return ":" + n;
        }
    }
}

// Where the game cannot start it says why in one line, with what it echoes
// escaped, and ends with status 1: no core dump, no toolkit's own words.
TEST(GameCommandLine, AStartThatCannotBeSaysWhyInOneLine) {
    const std::string free = FreeDisplay();
    const std::string noDisplay = "huestack: cannot open the display ";
    const std::string noName = "\": that is no display name (one looks like :0 or host:0.0)\n";
    struct Case {
        const char* what;
        Environment environment;
        std::vector<std::string> args;
        std::string message;  // the whole of stderr
    };
    const Case cases[] = {
        {"a display no server holds", {{"DISPLAY", free}}, {},
         noDisplay + "\"" + free + "\": no X server answers there, or it turned the game away\n"},
        {"a display name that is none", {{"DISPLAY", "garbage"}}, {}, noDisplay + "\"garbage" + noName},
        {"a display name with what a terminal acts on", {{"DISPLAY", kEvil}}, {},
         noDisplay + "\"" + kEvilShown + noName},
        {"a display named on the command line", {{"DISPLAY", free}}, {"-display", "\x1b]0;x\x07"},
         noDisplay + "\"\\x1b]0;x\\x07" + noName},
        {"X11 asked for without a display", {{"QT_QPA_PLATFORM", "xcb"}}, {},
         "huestack: cannot open a display: DISPLAY is not set\n"},
    };
    for (const Case& c : cases) {
        const GameRun run = Game("huestack", c.args, c.environment);
        EXPECT_EQ(run.signal, 0) << c.what;
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, c.message) << c.what;
        EXPECT_EQ(ActiveCharacterIn(run.err), "") << c.what;
    }
}

// A platform Qt does not have is named, escaped, with those it has.
TEST(GameCommandLine, AnUnknownPlatformIsNamedWithThoseThereAre) {
    // (Qt takes the platform's name in small letters, and a ';' between two.)
    for (const std::string& platform : {std::string("nosuch"), std::string("bogus\x1b[31m\x07")}) {
        const GameRun run = Game("huestack", {}, {{"DISPLAY", FreeDisplay()}, {"QT_QPA_PLATFORM", platform}});
        EXPECT_EQ(run.signal, 0) << platform;
        EXPECT_EQ(run.status, 1) << platform;
        const std::string shown = platform == "nosuch" ? platform : std::string("bogus\\x1b[31m\\x07");
        const std::string start = "huestack: cannot start on the platform \"" + shown + "\": Qt has no such platform here (it has: ";
        EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
        EXPECT_NE(run.err.find("xcb"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_EQ(ActiveCharacterIn(run.err), "") << run.err;
    }
}

// --help and --version whose answer is lost (a full disk) fail with the reason.
TEST(GameCommandLine, AnAnswerThatCannotBeWrittenSaysWhy) {
    for (const char* option : {"--help", "--version"}) {
        const GameRun run = Game("huestack", {option}, {}, "/dev/full");
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, "huestack: cannot write to standard output: No space left on device\n") << option;
    }
}

// A platform that is there but cannot start (Wayland with no compositor)
// is named with the reason it gave.
TEST(GameCommandLine, APlatformThatCannotStartIsNamedWithItsReason) {
    char folder[] = "/tmp/huestack-no-compositor.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const GameRun run = Game("huestack", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", folder}});
    ::rmdir(folder);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    const std::string start = "huestack: cannot start on the platform \"wayland\": ";
    EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
    EXPECT_GT(run.err.size(), start.size() + 1) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// An X server that takes the connection and never answers (stopped, hung,
// or a host that swallows the packets) does not keep the game waiting.
// Here a listener that accepts nothing stands in for it, on the local
// socket a display of that number is looked for at first (the abstract one,
// which needs no network: the package's build has none, not even the
// loopback).
TEST(GameCommandLine, ADisplayThatDoesNotAnswerIsTold) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socklen_t length = 0;
    int number = 50;
    for (; number < 1000; ++number) {
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memset(address.sun_path, 0, sizeof address.sun_path);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0) break;
    }
    ASSERT_LT(number, 1000) << "no free display number";
    ASSERT_EQ(::listen(listener, 4), 0);
    const std::string display = ":" + std::to_string(number);
    const GameRun run = Game("huestack", {}, {{"DISPLAY", display}});
    ::close(listener);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "huestack: cannot open the display \"" + display +
                           "\": the X server there took the connection but has not answered in 10 s\n");
}

}  // namespace
