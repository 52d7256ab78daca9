#pragma once
// One cell of the board as the game stores it: a text of exactly ten
// characters, the decimal colour value of the landed block padded with
// blanks, or ten blanks for an empty cell.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/colours.h"

namespace huestack {

namespace cell_text_detail {

using Chars = std::array<char, 10>;

constexpr Chars Padded(std::string_view text) {
    Chars chars{};
    for (std::size_t k = 0; k < chars.size(); ++k) chars[k] = k < text.size() ? text[k] : ' ';
    return chars;
}

// The texts of the six block colours as a cell holds them, by colour index;
// entry 0 is the blank text.
inline constexpr std::array<Chars, kColourCount + 1> kPaddedColourTexts = [] {
    std::array<Chars, kColourCount + 1> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = Padded(kBlockColourTexts[i]);
    return texts;
}();

}  // namespace cell_text_detail

class CellText {
public:
    static constexpr std::size_t kWidth = 10;

    // Beside the text the cell keeps a one-byte code of it, so that the
    // scans over the well test a byte instead of ten: 0 for blanks, the
    // colour index 1 to 6 for the six block colours' texts, and kOtherText
    // for any other text. The text stays what the cell holds; the code is
    // worked out from it on every write and never written on its own.
    static constexpr std::uint8_t kBlankText = 0;
    static constexpr std::uint8_t kOtherText = kColourCount + 1;

    CellText() { Clear(); }
    explicit CellText(std::string_view text) { Assign(text); }

    // Pads on the right with blanks; a longer text is cut at ten characters.
    void Assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), kWidth);
        std::memcpy(chars_.data(), text.data(), n);
        std::memset(chars_.data() + n, ' ', kWidth - n);
        code_ = CodeOf(chars_);
    }
    void Clear() {
        chars_.fill(' ');
        code_ = kBlankText;
    }

    // Empty when nothing but blanks remains after trimming. Black is stored as
    // "0", which is not blank.
    bool IsEmpty() const { return code_ == kBlankText; }

    std::string_view Text() const { return {chars_.data(), kWidth}; }
    std::uint8_t Code() const { return code_; }

    // Colours match when the whole ten-character texts match. Equal texts
    // have equal codes, and every code but kOtherText stands for one text.
    friend bool operator==(const CellText& a, const CellText& b) {
        if (a.code_ != b.code_) return false;
        return a.code_ != kOtherText || std::memcmp(a.chars_.data(), b.chars_.data(), kWidth) == 0;
    }

private:
    using Chars = cell_text_detail::Chars;

    static std::uint8_t CodeOf(const Chars& chars) {
        for (std::uint8_t i = 0; i <= kColourCount; ++i) {
            if (std::memcmp(chars.data(), cell_text_detail::kPaddedColourTexts[i].data(), kWidth) == 0) return i;
        }
        return kOtherText;
    }

    Chars chars_;
    std::uint8_t code_;
};

}  // namespace huestack
