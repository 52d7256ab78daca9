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
        {"more\xE2\x80\xA6", "more\\u{2026}"},          // the mark of a cut is never the name's own
        {"", ""},
    };
    for (const Shown& c : cases) EXPECT_EQ(ShownPath(c.bytes), c.shown) << c.shown;
}

// The characters of a shown text: what the box lays out.
std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

constexpr char kCut[] = "\xE2\x80\xA6";  // …
// The characters kept from the start and from the end of a path cut short.
constexpr std::size_t kHead = (kLongestShownPath - 1) / 3;
constexpr std::size_t kTail = kLongestShownPath - 1 - kHead;

// A path too long for a box keeps its start and its end, where the file's
// name is, and gives up its middle to a "…": never more than the room, and
// never half an escape or half a character.
TEST(ShownPath, ALongPathIsCutInTheMiddle) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string shown;
    };
    const std::string fits = "/" + std::string(kLongestShownPath - 1, 'a');
    const std::size_t half = kLongestShownPath / 2;
    const std::string over = "/" + std::string(half - 1, 'a') + std::string(half + 1, 'b');
    const Case cases[] = {
        {"one that fits", fits, fits},
        {"one character over", over,
         "/" + std::string(kHead - 1, 'a') + kCut + std::string(kTail - half - 1, 'a') + std::string(half + 1, 'b')},
        {"letters of any language", Repeated("\xC3\xA9", 2 * kLongestShownPath),
         Repeated("\xC3\xA9", kHead) + kCut + Repeated("\xC3\xA9", kTail)},
        // Each escape of a byte is four characters, and only whole ones fit.
        {"escapes", std::string(kLongestShownPath, '\x1b'),
         Repeated("\\x1b", kHead / 4) + kCut + Repeated("\\x1b", kTail / 4)},
        {"a two-byte control", Repeated("\xC2\x9B", kLongestShownPath),
         Repeated("\\xc2\\x9b", kHead / 8) + kCut + Repeated("\\xc2\\x9b", kTail / 8)},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        const std::string shown = ShownPathWithin(c.bytes);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_LE(Characters(shown), kLongestShownPath) << c.what;
    }
}

// The longest folder a system takes, as a data folder named in the
// environment gives it: the box shows where it starts and the file's name.
TEST(ShownPath, APathOfFourThousandBytesKeepsItsFileName) {
    const std::string fileName = "/huestack/DroplingHighScore.dat";
    std::string path = "/home/ann";
    while (path.size() < 4075) path += "/" + std::string(200, 'd');
    path.resize(4075 - fileName.size());
    path += fileName;
    ASSERT_EQ(path.size(), 4075u);
    const std::string shown = ShownPathWithin(path);
    EXPECT_EQ(Characters(shown), kLongestShownPath);
    EXPECT_TRUE(shown.starts_with("/home/ann/ddd")) << shown;
    EXPECT_TRUE(shown.ends_with("ddd" + fileName)) << shown;
    EXPECT_EQ(shown.find(kCut), kHead) << shown;
}

}  // namespace
}  // namespace huestack
