#pragma once
// The six kinds of run a match pass removes, what each scores, and the
// tallies of removed runs by kind. The match pass, the spawn and the Sub
// Totals window all read this one list and this one table of points.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace huestack {

// In the order the tallies are kept and Sub Totals shows them.
enum class RunKind : std::uint8_t { Diag4, Diag3, Horiz4, Horiz3, Vert4, Vert3 };

inline constexpr std::size_t kRunKindCount = 6;
inline constexpr std::array<RunKind, kRunKindCount> kRunKinds = {
    RunKind::Diag4, RunKind::Diag3, RunKind::Horiz4, RunKind::Horiz3, RunKind::Vert4, RunKind::Vert3};

constexpr std::size_t IndexOf(RunKind kind) { return static_cast<std::size_t>(kind); }

// The name each tally goes by.
inline constexpr std::array<std::string_view, kRunKindCount> kRunKindNames = {
    "Diag4", "Diag3", "Horiz4", "Horiz3", "Vert4", "Vert3"};

constexpr std::string_view NameOf(RunKind kind) { return kRunKindNames[IndexOf(kind)]; }

// Removed runs by kind, for the Sub Totals window: six 16-bit counters,
// cleared by every new game or demo. A counter that has reached 32767, the
// most it can hold, stays there; the score and the run counters of the main
// window go on counting.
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
    // What a removed run of each kind scores.
    std::array<std::int32_t, kRunKindCount> byKind;
    // Every spawned block, the first of a game included (New Game and the
    // demos wipe that one from the score afterwards).
    std::int32_t Block;

    constexpr std::int32_t operator[](RunKind kind) const { return byKind[IndexOf(kind)]; }
};

// Any four 2000, a diagonal or horizontal three 1000, a vertical three a
// quarter of that.
inline constexpr PointsTable kPoints{{2000, 1000, 2000, 1000, 2000, 250}, 50};

}  // namespace huestack
