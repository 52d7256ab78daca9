// One record and the names in it: the 31 bytes decode and encode back
// unchanged, and the conversions between the code page and UTF-8 hold for
// any bytes, in both directions, as do the name rules (control characters
// left out, cut after 25 characters, blank-filled, leading blanks kept) and
// the number fields. The same bytes as a path, as a message shows it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "fuzz_checks.h"
#include "scores/ansi_code_page.h"
#include "scores/high_score_entry.h"
#include "scores/high_score_record.h"
#include "scores/printed_number.h"
#include "scores/shown_path.h"
#include "tests/support/scripted_dialogs.h"

namespace {

using namespace huestack;
using namespace huestack::fuzzing;

// The five bytes the code page leaves undefined.
bool Undefined(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// The control characters as UTF-8: C0 and DEL one byte each, C1 as C2 80 to
// C2 9F. Only whole characters are taken out, so text that is not UTF-8
// around them stays as it is.
std::string WithoutControls(std::string_view text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) continue;
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        kept += text[i];
    }
    return kept;
}

// Reads back what ShownPath wrote; nothing when it is not its form.
std::optional<std::string> Unshown(std::string_view shown) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\\') {
            bytes += shown[i];
            continue;
        }
        const std::string_view rest = shown.substr(i + 1);
        if (rest.starts_with("\\")) {
            bytes += '\\';
            i += 1;
        } else if (rest.size() >= 3 && rest[0] == 'x' && hex(rest[1]) >= 0 && hex(rest[2]) >= 0) {
            bytes += static_cast<char>(hex(rest[1]) * 16 + hex(rest[2]));
            i += 3;
        } else if (rest.size() >= 7 && rest.starts_with("u{") && rest[6] == '}') {
            char32_t c = 0;
            for (std::size_t k = 2; k < 6; ++k) {
                if (hex(rest[k]) < 0) return std::nullopt;
                c = c * 16 + static_cast<char32_t>(hex(rest[k]));
            }
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
            i += 7;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The code page to UTF-8 and back.
    const std::string utf8 = AnsiToUtf8(text);
    Expect(CodePoints(utf8) == static_cast<long>(size), "AnsiToUtf8 did not give one valid character per byte");
    std::string back = Utf8ToAnsi(utf8);
    std::string expected(text);
    for (char& c : expected) {
        if (Undefined(static_cast<unsigned char>(c))) c = '?';
    }
    Expect(back == expected, "a byte of the code page did not come back");

    // UTF-8, valid or not, to the code page.
    const std::string ansi = Utf8ToAnsi(text);
    const long characters = CodePoints(text);
    Expect(ansi.size() <= size, "Utf8ToAnsi grew the text");
    if (characters >= 0) Expect(static_cast<long>(ansi.size()) == characters, "not one byte per character");

    // A typed name: its control characters are left out, and nothing else.
    const std::string typed = TypedNameToAnsi(text);
    for (const char c : typed) {
        Expect(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control character in a typed name");
    }
    if (WithoutControls(text) == text) Expect(typed == ansi, "a typed name without controls converts as any text");
    if (characters >= 0) Expect(typed == Utf8ToAnsi(WithoutControls(text)), "more than the controls left out");
    HighScoreRecord record;
    record.SetPlayerName(text);
    std::string stored = typed.substr(0, kPlayerNameLength);
    stored.resize(kPlayerNameLength, ' ');
    Expect(std::memcmp(record.PlayerName.data(), stored.data(), kPlayerNameLength) == 0, "the stored name");
    Expect(record.NameIsBlank() == (stored.find_first_not_of(' ') == std::string::npos), "NameIsBlank");
    Expect(CodePoints(record.PlayerNameText()) == static_cast<long>(kPlayerNameLength), "the shown name");
    HighScoreRecord again;
    again.SetPlayerName(record.PlayerNameText());
    for (std::size_t i = 0; i < kPlayerNameLength; ++i) {
        const auto b = static_cast<unsigned char>(record.PlayerName[i]);
        Expect(again.PlayerName[i] == (Undefined(b) ? '?' : record.PlayerName[i]), "a shown name does not store back");
    }

    // The same bytes as a path in a message: valid UTF-8 with no control
    // character, read back to exactly the bytes, and unchanged when there
    // is nothing to escape.
    const std::string shown = ShownPath(text);
    Expect(CodePoints(shown) >= 0, "a shown path is not UTF-8");
    for (const char c : shown) Expect(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control byte shown");
    Expect(WithoutControls(shown) == shown, "a C1 character shown");
    const std::optional<std::string> unshown = Unshown(shown);
    Expect(unshown && *unshown == text, "a shown path does not read back to its bytes");
    if (characters >= 0 && WithoutControls(text) == text && text.find('\\') == std::string_view::npos &&
        shown.find("\\u{") == std::string::npos) {
        Expect(shown == text, "a plain path was changed");
    }

    // The entry the game over would store for this answer.
    double number = 0;
    if (size >= sizeof number) std::memcpy(&number, data, sizeof number);
    testing::ScriptedDialogs answers(Fail);
    answers.textAnswers = {std::string(text)};
    const auto entry = AskForEntry(answers, false, number, -number);
    Expect(entry.has_value() == !record.NameIsBlank(), "an entry for a blank name, or none for a name");
    const std::int32_t score = ScoreField(number);
    const std::int16_t level = LevelField(-number);
    if (entry) Expect(entry->Score == score && entry->Level == level, "the entry's score and level");
    if (std::isfinite(number) && std::fabs(number) < 1e9) {
        Expect(score == static_cast<std::int32_t>(std::nearbyint(number)), "a score in range is rounded");
    }
    if (std::isnan(number)) Expect(score == 0 && level == 0, "NaN is stored as 0");

    // The 31 bytes.
    if (size >= kRecordSize) {
        const auto decoded = HighScoreRecord::Decode(std::span<const unsigned char, kRecordSize>(data, kRecordSize));
        const RecordBytes encoded = decoded.Encode();
        Expect(std::memcmp(encoded.data(), data, kRecordSize) == 0, "a record does not encode to its bytes");
        const std::string printed = PrintedNumber(decoded.Score);
        Expect(printed == (decoded.Score < 0 ? "" : " ") + std::to_string(decoded.Score) + " ", "the printed score");
    }
    std::int64_t wide = 0;
    if (size >= sizeof wide) std::memcpy(&wide, data, sizeof wide);
    const std::string printed = PrintedNumber(wide);
    Expect(printed == (wide < 0 ? "" : " ") + std::to_string(wide) + " ", "a printed number");
    return 0;
}
