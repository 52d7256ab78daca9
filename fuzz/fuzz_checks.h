#pragma once
// What the fuzz targets share: a failed expectation stops the run with a
// message (libFuzzer then keeps the input that did it), and a test of UTF-8.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace huestack::fuzzing {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "expectation failed: %s\n", what.c_str());
    std::abort();
}

inline void Expect(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// Counts the code points of strict UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF); -1 when the text is not valid.
inline long CodePoints(std::string_view text) {
    long count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = b(i);
        std::size_t length;
        char32_t cp;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07;
        } else {
            return -1;
        }
        if (i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k) {
            if ((b(i + k) & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        i += length;
    }
    return count;
}

}  // namespace huestack::fuzzing
