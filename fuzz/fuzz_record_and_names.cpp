// One record and the names in it: the 31 bytes decode and encode back
// unchanged, and the conversions between the code page and UTF-8 hold for
// any bytes, in both directions, as do the name rules (cut after 25
// characters, blank-filled, leading blanks kept) and the number fields.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_checks.h"
#include "scores/ansi_code_page.h"
#include "scores/high_score_entry.h"
#include "scores/high_score_record.h"
#include "scores/printed_number.h"

namespace {

using namespace huestack;
using namespace huestack::fuzzing;

// The five bytes the code page leaves undefined.
bool Undefined(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

class Answers final : public DialogPort {
public:
    explicit Answers(std::string text) : text_(std::move(text)) {}
    void ShowMessage(std::string_view, std::string_view) override {}
    bool AskYesNo(std::string_view, std::string_view) override { return !text_.empty() && (text_[0] & 1) != 0; }
    std::string AskText(std::string_view, std::string_view, std::string_view) override { return text_; }

private:
    std::string text_;
};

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

    // A typed name.
    HighScoreRecord record;
    record.SetPlayerName(text);
    std::string stored = ansi.substr(0, kPlayerNameLength);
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

    // The entry the game over would store for this answer.
    double number = 0;
    if (size >= sizeof number) std::memcpy(&number, data, sizeof number);
    Answers answers{std::string(text)};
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
