/*
 * Converts a table entry between its fields in memory and its fixed bytes in the file. Names pass
 * through the code page only when they are typed or shown; Encode and Decode copy their bytes raw
 * and must agree on the offsets below.
 */
#include "scores/high_score_record.h"

#include <algorithm>

#include "scores/ansi_code_page.h"

namespace huestack {
namespace {

// The name fills bytes 0 to 24, the score 25 to 28 and the level 29 to 30.
constexpr std::size_t kScoreOffset = kPlayerNameLength;
constexpr std::size_t kLevelOffset = kScoreOffset + 4;

}  // namespace

void HighScoreRecord::SetPlayerName(std::string_view utf8) {
    // One byte per character once converted, so cutting the bytes cuts
    // after the 25th character; control characters are gone by then and
    // count for nothing.
    const std::string ansi = TypedNameToAnsi(utf8);
    // Blanks go in first, so a shorter name keeps nothing of the longer one before it.
    PlayerName = BlankName();
    std::copy_n(ansi.begin(), std::min(ansi.size(), kPlayerNameLength), PlayerName.begin());
}

std::string HighScoreRecord::PlayerNameText() const {
    return AnsiToUtf8(std::string_view(PlayerName.data(), PlayerName.size()));
}

bool HighScoreRecord::NameIsBlank() const {
    return std::all_of(PlayerName.begin(), PlayerName.end(), [](char c) { return c == ' '; });
}

RecordBytes HighScoreRecord::Encode() const {
    RecordBytes bytes{};
    std::copy(PlayerName.begin(), PlayerName.end(), bytes.begin());
    // Shifting the unsigned value gives the same byte order on any host: a score of 1000 (0x3E8)
    // is stored as E8 03 00 00.
    const auto score = static_cast<std::uint32_t>(Score);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[kScoreOffset + i] = static_cast<unsigned char>((score >> (8 * i)) & 0xFF);
    }
    const auto level = static_cast<std::uint16_t>(Level);
    bytes[kLevelOffset] = static_cast<unsigned char>(level & 0xFF);
    bytes[kLevelOffset + 1] = static_cast<unsigned char>(level >> 8);
    return bytes;
}

HighScoreRecord HighScoreRecord::Decode(std::span<const unsigned char, kRecordSize> bytes) {
    HighScoreRecord record;
    std::copy_n(bytes.begin(), kPlayerNameLength, record.PlayerName.begin());
    std::uint32_t score = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        score |= static_cast<std::uint32_t>(bytes[kScoreOffset + i]) << (8 * i);
    }
    record.Score = static_cast<std::int32_t>(score);
    // Joined unsigned first, so that the cast below restores the sign: FF FF reads as 65535 and
    // becomes -1.
    const auto level = static_cast<std::uint16_t>(bytes[kLevelOffset] | (bytes[kLevelOffset + 1] << 8));
    record.Level = static_cast<std::int16_t>(level);
    return record;
}

}  // namespace huestack
