#pragma once
// Game over opens the main window's High Scores and Sub Totals through this
// port: the windows of the main window that the link names.

#include "game/ports.h"
#include "ui/windows/main_window_link.h"

namespace huestack::ui {

class SecondaryWindows final : public WindowPort {
public:
    explicit SecondaryWindows(const MainWindowLink& mainWindow) : mainWindow_(mainWindow) {}

    void ShowHighScores() override;
    void ShowSubTotals() override;

private:
    const MainWindowLink& mainWindow_;
};

}  // namespace huestack::ui
