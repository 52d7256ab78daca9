#pragma once
// Colour values as the game keeps them: 0x00BBGGRR, red in the low byte, or
// 0x800000nn for system colour nn of the player's desktop scheme.

#include <array>
#include <cstdint>
#include <string_view>

namespace huestack {

using ColorValue = std::uint32_t;

inline constexpr ColorValue kBlue = 0x00FF0000;
inline constexpr ColorValue kGreen = 0x0000FF00;
inline constexpr ColorValue kBlack = 0x00000000;
inline constexpr ColorValue kYellow = 0x0000FFFF;
inline constexpr ColorValue kRed = 0x000000FF;
inline constexpr ColorValue kWhite = 0x00FFFFFF;
// Parked blocks, above the well and out of view.
inline constexpr ColorValue kCyan = 0x00FFFF00;
// The fill of a pool block that has never been spawned.
inline constexpr ColorValue kLightGrey = 0x00E0E0E0;

inline constexpr ColorValue kSystemColourFlag = 0x80000000;
// The menu-bar colour: the window background, every block's border and the
// mark of a removed block, which therefore vanishes where it stands.
inline constexpr ColorValue kMenuColour = 0x80000004;
inline constexpr ColorValue kRemovalMark = kMenuColour;
// The inactive title-bar colour: the frames of the well and of the picture.
inline constexpr ColorValue kInactiveTitleColour = 0x80000003;
inline constexpr ColorValue kButtonFaceColour = 0x8000000F;
inline constexpr ColorValue kButtonTextColour = 0x80000012;

inline constexpr int kColourCount = 6;

// Indexed by CurColorIndex, 1 to 6; entry 0 is unused.
inline constexpr std::array<ColorValue, kColourCount + 1> kBlockColours = {
    0, kBlue, kGreen, kBlack, kYellow, kRed, kWhite};

// The decimal texts the board stores for the six colours, by colour index.
inline constexpr std::array<std::string_view, kColourCount + 1> kBlockColourTexts = {
    "", "16711680", "65280", "0", "65535", "255", "16777215"};

constexpr bool IsSystemColour(ColorValue value) { return (value & kSystemColourFlag) != 0; }

}  // namespace huestack
