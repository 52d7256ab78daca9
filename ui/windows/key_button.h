#pragma once
// Command1: the button that holds the keyboard focus of the main window and
// hands each typed character to the game as its character code.

#include <QPushButton>

namespace huestack::ui {

class KeyButton final : public QPushButton {
    Q_OBJECT
public:
    KeyButton(const QString& caption, QWidget* parent);

signals:
    // The code of the typed character: 27 for Escape, 32 for space.
    void KeyPress(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace huestack::ui
