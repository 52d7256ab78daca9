#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scores/ansi_code_page.h"
#include "scores/utf8.h"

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

// What the name box lets through is what the table stores as it is.
TEST(StorableInName, IsWhatATypedNameKeepsAsItIs) {
    struct Case {
        char32_t character;
        bool storable;
    };
    const Case cases[] = {
        {U'A', true},      {U' ', true},     {U'~', true},      {0x00A0, true},  {0x00FC, true},  // ü
        {0x00FF, true},    {0x20AC, true},   {0x0160, true},    {0x0178, true},                   // € Š Ÿ
        {0x015E, false},   {0x011F, false},  {0x0131, false},   {0x0130, false},                  // Ş ğ ı İ
        {0x0639, false},   {0x5C71, false},  {0x1F600, false},  {0x0301, false},                  // ع 山 😀 ◌́
        {U'\t', false},    {0x001B, false},  {0x007F, false},   {0x0081, false}, {0x009B, false},
        {0xFFFD, false},   {0x110000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StorableInName(c.character), c.storable) << "U+" << std::hex << std::uint32_t(c.character);
        // Kept by the conversion exactly when storable.
        std::string utf8;
        if (c.character <= 0x10FFFF) {
            AppendUtf8(utf8, c.character);
            const std::string stored = TypedNameToAnsi(utf8);
            if (c.storable) {
                EXPECT_EQ(AnsiToUtf8(stored), utf8) << "U+" << std::hex << std::uint32_t(c.character);
            } else {
                EXPECT_TRUE(stored.empty() || stored == "?") << "U+" << std::hex << std::uint32_t(c.character);
            }
        }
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
