#pragma once
// Strict UTF-8 one character at a time, for the conversions of names and the
// shown form of paths.

#include <cstddef>
#include <string>
#include <string_view>

namespace huestack {

struct Utf8Char {
    char32_t codePoint = 0;
    // How many bytes it takes; 0 when the bytes at the start of the text are
    // not valid UTF-8 (an overlong form, a surrogate, a value above U+10FFFF,
    // a sequence cut short).
    std::size_t length = 0;
};

// The character at the start of `text`, which must not be empty.
Utf8Char DecodeUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t codePoint);

// The control characters: C0 (U+0000 to U+001F), DEL (U+007F) and C1
// (U+0080 to U+009F). A terminal or a line of text acts on them rather than
// showing them.
constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace huestack
