/*
 * Turns a finished game into one line of JSON. FormatGameReport walks the game's state in a fixed
 * order and chains calls on a Writer, which appends to the caller's span and counts what it has
 * used. Numbers, captions and board cells all end up in Writer::Text, the one place that copies
 * bytes and respects the end of the span.
 */
#include "tools/game_report.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace huestack::sim {

namespace {

class Writer {
public:
    explicit Writer(std::span<char> out) : out_(out) {}

    Writer& Text(std::string_view text) {
        // Text that does not fit is cut, not refused: used_ never passes out_.size(), so the
        // subtraction cannot wrap, and once the span is full later calls copy nothing.
        const std::size_t n = std::min(text.size(), out_.size() - used_);
        std::memcpy(out_.data() + used_, text.data(), n);
        used_ += n;
        return *this;
    }
    Writer& Char(char ch) { return Text(std::string_view(&ch, 1)); }
    Writer& Number(std::int64_t value) {
        // The longest 64-bit value, the most negative one, takes 20 characters; to_chars adds no
        // terminator, so the length comes from result.ptr.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        return Text(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    // A label's caption as the label shows it; the game writes whole numbers.
    Writer& Caption(const NumberCaption& label) {
        const double value = label.Value();
        return Number(static_cast<std::int64_t>(value));
    }
    std::size_t Used() const { return used_; }

private:
    std::span<char> out_;
    std::size_t used_ = 0;
};

// The colour index whose text a landed cell holds, '.' for an empty cell.
char CellCharacter(const CellText& cell) {
    if (cell.IsEmpty()) return '.';
    for (int index = 1; index <= kColourCount; ++index) {
        if (CellText(kBlockColourTexts[index]) == cell) return static_cast<char>('0' + index);
    }
    return '?';
}

}  // namespace

std::size_t FormatGameReport(const GameState& game, std::int64_t ticks, std::span<char> out) {
    Writer w(out);
    const MatchTalliesType& t = game.MatchTallies;
    w.Text("{\"blocks\":").Number(game.CurShape - 1);
    w.Text(",\"score\":").Caption(game.lblScore);
    w.Text(",\"level\":").Caption(game.lblLevel);
    w.Text(",\"three\":").Caption(game.lbl3InARow);
    w.Text(",\"four\":").Caption(game.lbl4InARow);
    w.Text(",\"tallies\":{");
    for (const RunKind kind : kRunKinds) {
        if (kind != kRunKinds.front()) w.Char(',');
        w.Char('"').Text(NameOf(kind)).Text("\":").Number(t[kind]);
    }
    w.Text("},\"ticks\":").Number(ticks);
    w.Text(",\"board\":[");
    // Top row first, so the strings read like the well.
    for (int row = 0; row < kRows; ++row) {
        if (row > 0) w.Char(',');
        w.Char('"');
        // The board is indexed column first, so a row is spelled out by stepping the first index.
        for (int col = 0; col < kColumns; ++col) w.Char(CellCharacter(game.TheWell().Board()[col][row]));
        w.Char('"');
    }
    w.Text("]}\n");
    return w.Used();
}

}  // namespace huestack::sim
