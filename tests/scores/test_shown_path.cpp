#include <gtest/gtest.h>

#include <string>

#include "scores/shown_path.h"

namespace huestack {
namespace {

struct Shown {
    std::string bytes;
    std::string shown;
};

// A path's name may be any bytes. The box shows readable characters as they
// are and every other byte as an escape, so that the player sees what is
// there and nothing in the name acts on the box or a terminal.
TEST(ShownPath, KeepsWhatPrintsAndEscapesEveryOtherByte) {
    using namespace std::string_literals;
    const Shown cases[] = {
        {"/home/ann/.local/share/huestack", "/home/ann/.local/share/huestack"},
        {"/home/Jos\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC", "/home/Jos\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC"},  // UTF-8 kept
        {"/tmp/p/h\xE9me", "/tmp/p/h\\xe9me"},          // Latin-1, not UTF-8: the byte itself
        {"/tmp/h\xEF\xBF\xBDme", "/tmp/h\xEF\xBF\xBDme"},  // a real U+FFFD is a character like any
        {"/tmp/\x1B[31mRED\x1B]0;title\x07", "/tmp/\\x1b[31mRED\\x1b]0;title\\x07"},
        {"a\tb\nc\rd\x7F" "e", "a\\x09b\\x0ac\\x0dd\\x7fe"},
        {"nul\0byte"s, "nul\\x00byte"},
        {"c1\xC2\x9B" "2J", "c1\\xc2\\x9b2J"},         // CSI as UTF-8: both its bytes
        {"\xC0\xAF\xED\xA0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},  // overlong slash, a surrogate
        {"cut\xE2\x82", "cut\\xe2\\x82"},
        {"evil\xE2\x80\xAEtxt.dat", "evil\\u{202e}txt.dat"},  // right-to-left override
        {"two\xE2\x80\xA8lines", "two\\u{2028}lines"},
        {"C:\\x41", "C:\\\\x41"},                      // a backslash cannot pass for an escape
        {"", ""},
    };
    for (const Shown& c : cases) EXPECT_EQ(ShownPath(c.bytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace huestack
