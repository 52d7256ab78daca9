#pragma once
// Which of Qt's platforms the game asks for. On a Wayland desktop a program
// cannot place its own windows: the compositor puts them where it likes, and
// the game's windows have places of their own (the main window at its left
// and top, High Scores over the well, Sub Totals over High Scores, How to
// Play beside the counters). Such desktops also run X11 programs through
// XWayland, where the places hold. So on a Wayland session the game asks
// for X11 first and falls back to Wayland only when no X server is there;
// a platform the user chose (QT_QPA_PLATFORM, -platform) always wins.

#include <functional>
#include <optional>
#include <string>

namespace huestack::ui {

// Looks up one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The value for QT_QPA_PLATFORM that the game sets before Qt starts, or
// nullopt to leave Qt's own choice alone.
std::optional<std::string> PreferredPlatform(const EnvironmentLookup& environment);

// Sets QT_QPA_PLATFORM from PreferredPlatform and the real environment.
// Call before the QApplication is made.
void ChoosePlatform();

}  // namespace huestack::ui
