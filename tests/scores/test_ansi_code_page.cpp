#include <gtest/gtest.h>

#include <string>

#include "scores/ansi_code_page.h"

namespace huestack {
namespace {

struct Conversion {
    const char* utf8;
    const char* ansi;
};

TEST(Utf8ToAnsi, KeepsWhatTheCodePageHoldsAndMarksTheRest) {
    const Conversion cases[] = {
        {"Ann", "Ann"},
        {"Zo\xC3\xAB", "Zo\xEB"},                  // e with diaeresis, Latin-1 range
        {"\xE2\x82\xAC" "5", "\x80" "5"},          // euro sign, from the 0x80 row
        {"\xC5\x92uvre", "\x8Cuvre"},              // OE ligature
        {"\xC3\xBF", "\xFF"},                      // last byte of the page
        {"\xC4\x80", "?"},                         // A with macron: not in the page
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},        // two CJK characters, one '?' each
        {"\xF0\x9F\x98\x80!", "?!"},               // an emoji is one character
        {"\xC2\x81", "?"},                         // U+0081 has no byte in the page
        {"a\xFF" "b", "a?b"},                      // a byte that is never UTF-8
        {"\xC0\xAF", "??"},                        // overlong slash
        {"\xED\xA0\x80", "???"},                   // a surrogate
        {"\xE2\x82", "??"},                        // cut-off sequence at the end
        {"\xE2\x82" "A", "??A"},                   // cut-off sequence in the middle
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << "from " << c.utf8;
    }
}

TEST(AnsiToUtf8, EveryDefinedByteComesBackUnchanged) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string back = Utf8ToAnsi(AnsiToUtf8(all));
    ASSERT_EQ(back.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto byte = static_cast<unsigned char>(all[i]);
        const bool undefined = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        EXPECT_EQ(back[i], undefined ? '?' : all[i]) << "byte " << int(byte);
    }
}

TEST(AnsiToUtf8, ShowsTheUndefinedBytesAsReplacementCharacters) {
    EXPECT_EQ(AnsiToUtf8("\x81" "A\x80"), "\xEF\xBF\xBD" "A\xE2\x82\xAC");
}

}  // namespace
}  // namespace huestack
