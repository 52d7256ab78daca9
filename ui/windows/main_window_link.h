#pragma once
// The main window, for the parts of the program that act on it but are made
// before it: the boxes, which go over it and show the game as it stands
// first, and the windows port, through which game over opens its High Scores
// and Sub Totals. The game inside the window holds those parts from its first
// moment, so they come first; the window links itself in as it is built,
// before it can show a box, and a window that goes is gone from the link too.

#include <QPointer>

namespace huestack::ui {

class DroplingMainWindow;

class MainWindowLink {
public:
    MainWindowLink();
    MainWindowLink(const MainWindowLink&) = delete;
    MainWindowLink& operator=(const MainWindowLink&) = delete;
    ~MainWindowLink();

    void Link(DroplingMainWindow& window);
    // Null until the window is built, and again once it has gone.
    DroplingMainWindow* Window() const;

private:
    QPointer<DroplingMainWindow> window_;
};

}  // namespace huestack::ui
