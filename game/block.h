#pragma once
// One block of the pool: the properties of a rectangle on the main window
// that the game moves, recolours, shows and hides. Positions are in twips.

#include <cstdint>

#include "game/colours.h"

namespace huestack {

inline constexpr int kBorderTransparent = 0;
inline constexpr int kBorderSolid = 1;

struct Block {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    ColorValue FillColor = kLightGrey;
    ColorValue BorderColor = kMenuColour;
    int BorderStyle = kBorderTransparent;
    int BorderWidth = 1;
    bool Visible = false;

    friend bool operator==(const Block&, const Block&) = default;
};

}  // namespace huestack
