#pragma once
// What the game's windows beside the main one (High Scores, Sub Totals, How
// to Play) have in common: each is an ordinary top-level window whose title
// bar offers only to close it, shown modeless, and gone once it is closed. A
// left click on the window itself, not on one of its labels, or the Escape
// key closes it; no other key does anything, and none reaches the game
// behind it. Each opens at its place on the monitor that holds the main
// window.

#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace huestack::ui {

class SecondaryWindow : public QWidget {
    Q_OBJECT

public:
    // Belongs to `parent` (the main window) only in that it goes with it: it
    // is not transient for it, so the main window can always come up over it.
    explicit SecondaryWindow(QWidget* parent);

protected:
    // Puts the window at its place: `left`, `top` pixels (frame included)
    // from the top-left corner of the monitor that holds the main window.
    void PlaceAt(int left, int top);

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace huestack::ui
