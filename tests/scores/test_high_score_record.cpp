#include <gtest/gtest.h>

#include <string>

#include "scores/high_score_record.h"
#include "score_fixtures.h"

namespace huestack {
namespace {

using testing::Bytes;
using testing::Entry;

Bytes Encoded(const HighScoreRecord& record) {
    const RecordBytes bytes = record.Encode();
    return Bytes(bytes.begin(), bytes.end());
}

std::string Name(const HighScoreRecord& record) {
    return std::string(record.PlayerName.begin(), record.PlayerName.end());
}

TEST(HighScoreRecord, AnnWith1250AtLevel3IsStoredByteForByte) {
    Bytes expected = {0x41, 0x6E, 0x6E};
    expected.insert(expected.end(), 22, 0x20);
    expected.insert(expected.end(), {0xE2, 0x04, 0x00, 0x00, 0x03, 0x00});
    EXPECT_EQ(Encoded(Entry("Ann", 1250, 3)), expected);
}

TEST(HighScoreRecord, TheBlankRecordIs25BlanksScore0Level1) {
    Bytes expected(25, 0x20);
    expected.insert(expected.end(), {0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Encoded(HighScoreRecord::Blank()), expected);
    EXPECT_EQ(HighScoreRecord{}, HighScoreRecord::Blank());
}

TEST(HighScoreRecord, FieldsAreLittleEndianAndSigned) {
    const HighScoreRecord big = Entry("x", 0x01020304, 0x0506);
    const Bytes bytes = Encoded(big);
    EXPECT_EQ(Bytes(bytes.begin() + 25, bytes.end()), (Bytes{0x04, 0x03, 0x02, 0x01, 0x06, 0x05}));

    const HighScoreRecord negative = Entry("y", -2, -1);
    const Bytes negativeBytes = Encoded(negative);
    EXPECT_EQ(Bytes(negativeBytes.begin() + 25, negativeBytes.end()),
              (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    for (const HighScoreRecord& record :
         {big, negative, Entry("Zo\xC3\xAB", 40000, 32767), Entry("", INT32_MIN, INT16_MIN)}) {
        const RecordBytes encoded = record.Encode();
        EXPECT_EQ(HighScoreRecord::Decode(encoded), record);
    }
}

TEST(HighScoreRecord, DecodeKeepsEveryNameByte) {
    RecordBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0x80 + i);
    const HighScoreRecord record = HighScoreRecord::Decode(bytes);
    EXPECT_EQ(record.Encode(), bytes);
}

struct NameCase {
    const char* typed;
    std::string stored;
};

TEST(HighScoreRecord, AssigningANameCutsAfter25CharactersAndFillsWithBlanks) {
    const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    const std::string e = "\xC3\xA9";  // one character, two bytes in UTF-8, one byte stored
    std::string twentySixEs;
    for (int i = 0; i < 26; ++i) twentySixEs += e;
    const NameCase cases[] = {
        {"Ann", "Ann" + std::string(22, ' ')},
        {"", std::string(25, ' ')},
        {"  Bo", "  Bo" + std::string(21, ' ')},
        {forty.c_str(), forty.substr(0, 25)},
        {twentySixEs.c_str(), std::string(25, '\xE9')},
        {"Zo\xC3\xAB", "Zo\xEB" + std::string(22, ' ')},
        {"\xE6\x97\xA5" "a", "?a" + std::string(23, ' ')},
    };
    for (const NameCase& c : cases) {
        HighScoreRecord record;
        record.SetPlayerName(c.typed);
        EXPECT_EQ(Name(record), c.stored) << "typed " << c.typed;
    }
}

// Pasted into the name box, a name may carry what no name is written with:
// tabs and line breaks, a terminal's escape sequences, NUL, DEL, and the C1
// controls. They are left out as the name is taken, and count for nothing
// in its 25 characters.
TEST(HighScoreRecord, ATypedNameKeepsNoControlCharacters) {
    using namespace std::string_literals;
    const std::string twentyFive(25, 'x');
    const NameCase cases[] = {
        {"Ann\tBob", "AnnBob" + std::string(19, ' ')},
        {"\x1b[31mRed\x1b]0;title\x07", "[31mRed]0;title" + std::string(10, ' ')},
        {"Line\r\nTwo", "LineTwo" + std::string(18, ' ')},
        {"Del\x7f!", "Del!" + std::string(21, ' ')},
        {"C1\xC2\x9B" "2J\xC2\x85", "C12J" + std::string(21, ' ')},     // CSI and NEL, as UTF-8
        {"  \x01" "Bo", "  Bo" + std::string(21, ' ')},                      // leading blanks kept
        {"\tx" "xxxxxxxxxxxxxxxxxxxxxxxx\x1b" "z", twentyFive},           // 25 kept characters, then cut
        {"\x7f" "\xE2\x82\xAC", "\x80" + std::string(24, ' ')},       // the euro sign is no control
        {"\xC3" "\x01" "\xA9", "??" + std::string(23, ' ')},            // no character is pieced together
    };
    for (const NameCase& c : cases) {
        HighScoreRecord record;
        record.SetPlayerName(c.typed);
        EXPECT_EQ(Name(record), c.stored) << "typed " << c.typed;
    }
    // A NUL inside the text is left out like the rest.
    HighScoreRecord record;
    record.SetPlayerName("Nul\0Byte"s);
    EXPECT_EQ(Name(record), "NulByte" + std::string(18, ' '));
    // Nothing but controls and blanks is a blank name, which stores nothing.
    record.SetPlayerName(" \t\n\x1b ");
    EXPECT_TRUE(record.NameIsBlank());
}

TEST(HighScoreRecord, ANameReadsBackAsUtf8WithItsBlanks) {
    EXPECT_EQ(Entry("Zo\xC3\xAB", 1).PlayerNameText(), "Zo\xC3\xAB" + std::string(22, ' '));
    EXPECT_TRUE(Entry("", 1).NameIsBlank());
    EXPECT_TRUE(Entry("     ", 1).NameIsBlank());
    EXPECT_FALSE(Entry("    .", 1).NameIsBlank());
}

}  // namespace
}  // namespace huestack
