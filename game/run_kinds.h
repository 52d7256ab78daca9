#pragma once
// The kinds of run a match pass removes, one row each: what the run is (its
// direction and length), where the pass looks for it among the others, what
// it scores, which counter of the main window counts it, and its line in
// the Sub Totals window. The match pass builds its scans from these rows,
// the tallies are kept by them, and Sub Totals lists them; a new kind of run
// is a new enumerator and a new row.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace huestack {

// In the order the tallies are kept and Sub Totals shows them: the order of
// the rows below.
enum class RunKind : std::uint8_t { Diag4, Diag3, Horiz4, Horiz3, Vert4, Vert3 };

enum class RunDirection : std::uint8_t { Diagonal, Horizontal, Vertical };

// The two run counters of the main window.
enum class RunCounter : std::uint8_t { ThreeInARow, FourInARow };

struct RunKindRow {
    RunKind kind;
    // The tally's name; the Sub Totals labels of its count and its points are
    // "lbl" + name and "lbl" + name + "P".
    std::string_view name;
    RunDirection direction;
    int length;  // cells
    // The pass looks for the kinds in the order of these ranks, the lowest
    // first: when two runs share a cell, the kind looked for first takes it.
    // They are spaced so that a new kind can go between two others.
    int passRank;
    std::int32_t points;
    RunCounter counter;
    // Its line in Sub Totals: the caption (its trailing blanks are part of the
    // window's text), the caption's left in twips, and the names of the
    // caption's label and of the line's "=".
    std::string_view caption;
    int captionLeft;
    std::string_view captionLabel;
    std::string_view equalsLabel;
};

// Any four 2000, a diagonal or horizontal three 1000, a vertical three a
// quarter of that. Fours are looked for before the threes of their own
// direction, diagonals before the rest, and the horizontal four before the
// vertical four before the horizontal threes.
inline constexpr auto kRunKindRows = std::to_array<RunKindRow>({
    {RunKind::Diag4, "Diag4", RunDirection::Diagonal, 4, 10, 2000, RunCounter::FourInARow,
     "4 in a row diagonal : ", 360, "Label1", "Label9"},
    {RunKind::Diag3, "Diag3", RunDirection::Diagonal, 3, 20, 1000, RunCounter::ThreeInARow,
     "3 in a row diagonal : ", 360, "Label2", "Label14"},
    {RunKind::Horiz4, "Horiz4", RunDirection::Horizontal, 4, 30, 2000, RunCounter::FourInARow,
     "4 in a row horizontal : ", 240, "Label3", "Label13"},
    {RunKind::Horiz3, "Horiz3", RunDirection::Horizontal, 3, 50, 1000, RunCounter::ThreeInARow,
     "3 in a row horizontal : ", 240, "Label4", "Label12"},
    {RunKind::Vert4, "Vert4", RunDirection::Vertical, 4, 40, 2000, RunCounter::FourInARow,
     "4 in a row vertical : ", 480, "Label5", "Label11"},
    {RunKind::Vert3, "Vert3", RunDirection::Vertical, 3, 60, 250, RunCounter::ThreeInARow,
     "3 in a row vertical : ", 480, "Label6", "Label10"},
});

inline constexpr std::size_t kRunKindCount = kRunKindRows.size();

constexpr std::size_t IndexOf(RunKind kind) { return static_cast<std::size_t>(kind); }
constexpr const RunKindRow& RowOf(RunKind kind) { return kRunKindRows[IndexOf(kind)]; }
constexpr std::string_view NameOf(RunKind kind) { return RowOf(kind).name; }

constexpr bool RowsInKindOrder() {
    for (std::size_t k = 0; k < kRunKindCount; ++k) {
        if (IndexOf(kRunKindRows[k].kind) != k) return false;
    }
    return true;
}
static_assert(RowsInKindOrder(), "row k describes RunKind k");

// Every kind, in the order of the rows.
inline constexpr std::array<RunKind, kRunKindCount> kRunKinds = [] {
    std::array<RunKind, kRunKindCount> kinds{};
    for (std::size_t k = 0; k < kRunKindCount; ++k) kinds[k] = kRunKindRows[k].kind;
    return kinds;
}();

inline constexpr int kLongestRun =
    std::max_element(kRunKindRows.begin(), kRunKindRows.end(), [](const RunKindRow& a, const RunKindRow& b) {
        return a.length < b.length;
    })->length;
inline constexpr int kShortestRun =
    std::min_element(kRunKindRows.begin(), kRunKindRows.end(), [](const RunKindRow& a, const RunKindRow& b) {
        return a.length < b.length;
    })->length;

// Removed runs by kind, for the Sub Totals window: one 16-bit counter a
// kind, cleared by every new game or demo. A counter that has reached 32767,
// the most it can hold, stays there; the score and the run counters of the
// main window go on counting.
struct MatchTalliesType {
    static constexpr std::int16_t kMost = INT16_MAX;

    std::array<std::int16_t, kRunKindCount> byKind{};

    std::int16_t& operator[](RunKind kind) { return byKind[IndexOf(kind)]; }
    std::int16_t operator[](RunKind kind) const { return byKind[IndexOf(kind)]; }

    // One more removed run of `kind`.
    void Count(RunKind kind) {
        std::int16_t& tally = (*this)[kind];
        if (tally < kMost) ++tally;
    }
    MatchTalliesType& operator+=(const MatchTalliesType& more) {
        for (std::size_t k = 0; k < kRunKindCount; ++k) {
            const int sum = int{byKind[k]} + int{more.byKind[k]};
            byKind[k] = static_cast<std::int16_t>(sum < kMost ? sum : kMost);
        }
        return *this;
    }
    friend bool operator==(const MatchTalliesType&, const MatchTalliesType&) = default;
};

struct PointsTable {
    // What a removed run of each kind scores: its row's points.
    constexpr std::int32_t operator[](RunKind kind) const { return RowOf(kind).points; }
    // Every spawned block, the first of a game included (New Game and the
    // demos wipe that one from the score afterwards).
    std::int32_t Block;
};

inline constexpr PointsTable kPoints{50};

}  // namespace huestack
