#pragma once
// The runs a match pass removes, counted by kind, and what everything scores.
// The match pass, the spawn and the Sub Totals window all read this one table.

#include <cstdint>

namespace huestack {

// Removed runs by kind, for the Sub Totals window. Cleared by every new game
// or demo; wide enough that no game can overflow them.
struct MatchTalliesType {
    std::int32_t Diag4 = 0;
    std::int32_t Diag3 = 0;
    std::int32_t Horiz4 = 0;
    std::int32_t Horiz3 = 0;
    std::int32_t Vert4 = 0;
    std::int32_t Vert3 = 0;

    MatchTalliesType& operator+=(const MatchTalliesType& more) {
        Diag4 += more.Diag4;
        Diag3 += more.Diag3;
        Horiz4 += more.Horiz4;
        Horiz3 += more.Horiz3;
        Vert4 += more.Vert4;
        Vert3 += more.Vert3;
        return *this;
    }
    friend bool operator==(const MatchTalliesType&, const MatchTalliesType&) = default;
};

struct PointsTable {
    std::int32_t Diag4;
    std::int32_t Diag3;
    std::int32_t Horiz4;
    std::int32_t Horiz3;
    std::int32_t Vert4;
    std::int32_t Vert3;
    // Every spawned block, the first of a game included (New Game and the
    // demos wipe that one from the score afterwards).
    std::int32_t Block;
};

inline constexpr PointsTable kPoints{2000, 1000, 2000, 1000, 2000, 250, 50};

}  // namespace huestack
