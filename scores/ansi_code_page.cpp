/*
 * Converts names between UTF-8 and single Windows-1252 bytes, with one table serving both
 * directions: decoding indexes it by byte, encoding searches it by code point. Both encoders share
 * one loop and differ only in what becomes of control characters. The round trip can lose text:
 * byte 0x81 reads as U+FFFD, which encodes as '?'.
 */
#include "scores/ansi_code_page.h"

#include <array>
#include <cstdint>
#include <optional>

#include "scores/utf8.h"

namespace huestack {
namespace {

constexpr char32_t kUndefined = 0xFFFD;

// Bytes 0x80 to 0x9F; every other byte is the code point of the same value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
};

char32_t AnsiCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> AnsiByte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // Without the second test U+FFFD would match the first undefined slot and come out as byte
        // 0x81.
        if (kHighControls[i] == codePoint && codePoint != kUndefined) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

enum class Controls { Kept, Dropped };

std::string Convert(std::string_view utf8, Controls controls) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char decoded = DecodeUtf8(utf8);
        if (decoded.length == 0) {
            out += '?';
            // Dropping a single byte keeps the loop moving and gives each bad byte its own '?'.
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(decoded.length);
        // Tested before the lookup, since a C1 control such as U+0085 has no byte and would
        // otherwise leave a '?'.
        if (controls == Controls::Dropped && IsControl(decoded.codePoint)) continue;
        const auto byte = AnsiByte(decoded.codePoint);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) { return Convert(utf8, Controls::Kept); }

std::string TypedNameToAnsi(std::string_view utf8) { return Convert(utf8, Controls::Dropped); }

bool StorableInName(char32_t codePoint) { return !IsControl(codePoint) && AnsiByte(codePoint).has_value(); }

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    // Only a first guess: byte 0x80 becomes U+20AC, three bytes long, and the string grows if
    // needed.
    out.reserve(ansi.size() * 2);
    for (char c : ansi) AppendUtf8(out, AnsiCodePoint(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace huestack
