#pragma once
// One cell of the board as the game stores it: a text of exactly ten
// characters, the decimal colour value of the landed block padded with
// blanks, or ten blanks for an empty cell.

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace huestack {

class CellText {
public:
    static constexpr std::size_t kWidth = 10;

    CellText() { chars_.fill(' '); }
    explicit CellText(std::string_view text) { Assign(text); }

    // Pads on the right with blanks; a longer text is cut at ten characters.
    void Assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), kWidth);
        std::memcpy(chars_.data(), text.data(), n);
        std::memset(chars_.data() + n, ' ', kWidth - n);
    }
    void Clear() { chars_.fill(' '); }

    // Empty when nothing but blanks remains after trimming. Black is stored as
    // "0", which is not blank.
    bool IsEmpty() const {
        return std::all_of(chars_.begin(), chars_.end(), [](char ch) { return ch == ' '; });
    }

    std::string_view Text() const { return {chars_.data(), kWidth}; }

    // Colours match when the whole ten-character texts match.
    friend bool operator==(const CellText& a, const CellText& b) {
        return std::memcmp(a.chars_.data(), b.chars_.data(), kWidth) == 0;
    }

private:
    std::array<char, kWidth> chars_;
};

}  // namespace huestack
