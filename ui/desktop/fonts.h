#pragma once
// The windows ask for their fonts by the names they were designed with. Free,
// metric-compatible fonts stand in for them, so that labels sized to their
// text and text set at tab columns come out as designed.

#include <QFont>

namespace huestack::ui {

inline constexpr char kLabelFontFamily[] = "Comic Sans MS";
inline constexpr char kHelpFontFamily[] = "Times New Roman";

// Registers the stand-ins; call once, before the first window is made.
// Calling it again does no harm.
void RegisterFontSubstitutes();

// The counters' font: Comic Sans MS, 12 point, regular.
QFont LabelFont();

}  // namespace huestack::ui
