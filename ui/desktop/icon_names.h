#pragma once
// Every window and box of the game goes by its title on the desktop's
// panels too: a panel or a pager that shows the icon name of a window
// (_NET_WM_ICON_NAME on X11) shows the same words as its title bar.

namespace huestack::ui {

// From now on, each window of the application that is shown, or whose title
// changes, takes its title as its icon name. A second call changes nothing.
void KeepIconNamesAsTitles();

}  // namespace huestack::ui
