#pragma once
// One entry of the top-ten table, and its 31 bytes in the score file:
// the name (25 bytes), the score (signed 32-bit) and the level (signed
// 16-bit), in that order, little-endian, with nothing in between.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace huestack {

inline constexpr std::size_t kPlayerNameLength = 25;
inline constexpr std::size_t kRecordSize = 31;

using RecordBytes = std::array<unsigned char, kRecordSize>;

struct HighScoreRecord {
    // Bytes of the Windows-1252 code page, blank-filled on the right. Kept
    // as bytes so that a name read from the file is written back unchanged.
    std::array<char, kPlayerNameLength> PlayerName = BlankName();
    std::int32_t Score = 0;
    std::int16_t Level = 1;

    // The record of an empty table: a blank name, score 0, level 1.
    static HighScoreRecord Blank() { return {}; }

    // Takes UTF-8 text the way the game assigns a name: cut after its 25th
    // character, blank-filled, leading blanks kept. Control characters (a
    // pasted tab, line break or escape) are left out as the name is taken.
    void SetPlayerName(std::string_view utf8);
    // The name as UTF-8, all 25 characters, trailing blanks included. A name
    // from an older file may still hold control characters.
    std::string PlayerNameText() const;
    // Nothing but blanks: no entry to show.
    bool NameIsBlank() const;

    RecordBytes Encode() const;
    static HighScoreRecord Decode(std::span<const unsigned char, kRecordSize> bytes);

    friend bool operator==(const HighScoreRecord&, const HighScoreRecord&) = default;

private:
    static constexpr std::array<char, kPlayerNameLength> BlankName() {
        std::array<char, kPlayerNameLength> name{};
        name.fill(' ');
        return name;
    }
};

}  // namespace huestack
