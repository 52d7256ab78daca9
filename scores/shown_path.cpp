#include "scores/shown_path.h"

#include <vector>

#include "scores/utf8.h"

namespace huestack {
namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char32_t kCutMark = 0x2026;  // HORIZONTAL ELLIPSIS

// Characters that print nothing themselves but reorder the text around them
// or end its line: shown as they are, they could make one path look like
// another. The cut mark is written as an escape too, so that only a cut
// shows it.
constexpr bool WrittenAsEscape(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF || c == kCutMark;
}

void AppendByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// Appends how the character or byte at the start of `bytes` is shown, and
// takes it off `bytes`. Returns how many characters that shows.
std::size_t ShowNext(std::string& shown, std::string_view& bytes) {
    const std::size_t before = shown.size();
    const Utf8Char next = DecodeUtf8(bytes);
    const std::size_t length = next.length == 0 ? 1 : next.length;
    std::size_t characters;
    if (next.length == 0 || IsControl(next.codePoint)) {
        for (std::size_t i = 0; i < length; ++i) AppendByte(shown, static_cast<unsigned char>(bytes[i]));
        characters = shown.size() - before;
    } else if (WrittenAsEscape(next.codePoint)) {
        shown += "\\u{";
        for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(next.codePoint >> shift) & 0xF];
        shown += '}';
        characters = shown.size() - before;
    } else if (next.codePoint == '\\') {
        shown += "\\\\";
        characters = 2;
    } else {
        shown.append(bytes.substr(0, length));
        characters = 1;
    }
    bytes.remove_prefix(length);
    return characters;
}

}  // namespace

std::string ShownPath(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) ShowNext(shown, bytes);
    return shown;
}

std::string ShownPathWithin(std::string_view bytes, std::size_t most) {
    // Each piece is the shown form of one character or byte, with its width.
    struct Piece {
        std::size_t end;  // in `whole`
        std::size_t characters;
    };
    std::string whole;
    std::vector<Piece> pieces;
    std::size_t characters = 0;
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t width = ShowNext(whole, rest);
        characters += width;
        pieces.push_back({whole.size(), width});
    }
    if (characters <= most) return whole;

    const std::size_t room = most == 0 ? 0 : most - 1;  // one for the mark
    const std::size_t headRoom = room / 3;
    std::size_t head = 0;  // pieces kept from the start
    for (std::size_t used = 0; head < pieces.size() && used + pieces[head].characters <= headRoom; ++head) {
        used += pieces[head].characters;
    }
    std::size_t tail = pieces.size();  // the first piece kept at the end
    for (std::size_t used = 0; tail > head && used + pieces[tail - 1].characters <= room - headRoom; --tail) {
        used += pieces[tail - 1].characters;
    }
    const std::size_t headEnd = head == 0 ? 0 : pieces[head - 1].end;
    const std::size_t tailStart = tail == 0 ? 0 : pieces[tail - 1].end;
    std::string cut = whole.substr(0, headEnd);
    AppendUtf8(cut, kCutMark);
    cut += whole.substr(tailStart);
    return cut;
}

}  // namespace huestack
