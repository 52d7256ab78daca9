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

TEST(HighScoreRecord, ANameReadsBackAsUtf8WithItsBlanks) {
    EXPECT_EQ(Entry("Zo\xC3\xAB", 1).PlayerNameText(), "Zo\xC3\xAB" + std::string(22, ' '));
    EXPECT_TRUE(Entry("", 1).NameIsBlank());
    EXPECT_TRUE(Entry("     ", 1).NameIsBlank());
    EXPECT_FALSE(Entry("    .", 1).NameIsBlank());
}

}  // namespace
}  // namespace huestack
