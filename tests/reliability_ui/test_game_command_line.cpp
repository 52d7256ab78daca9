// The game's own command line given arguments, options and a program name
// that hold what a terminal acts on: every message that echoes them shows
// those bytes escaped, so that none of them sets the terminal's colours or
// title, rings its bell, moves its cursor or turns the line's direction.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using huestack::testing::ProgramRun;

// Runs the game with exactly this argv (no shell in between), without a
// display, and keeps what it writes to stderr.
ProgramRun Game(const std::string& name, const std::vector<std::string>& args) {
    return huestack::testing::RunProgram(HUESTACK_GAME, name, args, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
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
        const ProgramRun run = Game("huestack", c.args);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.err, c.message) << c.what;
        EXPECT_EQ(ActiveCharacterIn(run.err), "") << c.what;
    }
}

// With no display the game says how to run it without one, naming itself
// as it was started: a name that a link or a caller chose is shown escaped.
TEST(GameCommandLine, TheNoDisplayHintShowsTheProgramsNameEscaped) {
    const std::string name = std::string("/tmp/") + kEvil + "\u202Ehuestack";
    const ProgramRun run = Game(name, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("xvfb-run -a /tmp/") + kEvilShown + "\\u{202e}huestack\n"), std::string::npos)
        << run.err;
    EXPECT_EQ(ActiveCharacterIn(run.err), "");
}

}  // namespace
