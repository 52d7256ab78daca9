#include "scores/shown_path.h"

#include "scores/utf8.h"

namespace huestack {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Characters that print nothing themselves but reorder the text around them
// or end its line: shown as they are, they could make one path look like
// another.
constexpr bool TurnsTheText(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

void AppendByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

std::string ShownPath(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const Utf8Char next = DecodeUtf8(bytes);
        const std::size_t length = next.length == 0 ? 1 : next.length;
        if (next.length == 0 || IsControl(next.codePoint)) {
            for (std::size_t i = 0; i < length; ++i) AppendByte(shown, static_cast<unsigned char>(bytes[i]));
        } else if (TurnsTheText(next.codePoint)) {
            shown += "\\u{";
            for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(next.codePoint >> shift) & 0xF];
            shown += '}';
        } else if (next.codePoint == '\\') {
            shown += "\\\\";
        } else {
            shown.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return shown;
}

}  // namespace huestack
