#include "ui/windows/secondary_windows.h"

#include "ui/windows/dropling_main_window.h"

namespace huestack::ui {

// Only a game inside the main window reaches its game over, so the window is
// there whenever these are called.
void SecondaryWindows::ShowHighScores() {
    if (DroplingMainWindow* window = mainWindow_.Window()) window->ShowHighScores();
}

void SecondaryWindows::ShowSubTotals() {
    if (DroplingMainWindow* window = mainWindow_.Window()) window->ShowSubTotals();
}

}  // namespace huestack::ui
