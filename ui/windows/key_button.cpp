#include "ui/windows/key_button.h"

#include <QKeyEvent>

#include <optional>

#include "game/dropling_main.h"

namespace huestack::ui {

namespace {

// Alt and Ctrl combinations are the menus' business, not the game's.
bool IsCommandChord(const QKeyEvent* event) {
    return (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

// Keys a player reaches for beside the digits: the number pad gives its
// digits with Num Lock off as well (then it sends arrows, Home, Insert and
// the like), and the arrow keys stand for the pad keys they sit on: Left 4,
// Down 5 (drop), Right 6. They reach the game as those digits' codes.
std::optional<int> ExtraKeyCode(const QKeyEvent* event) {
    if (!event->text().isEmpty()) return std::nullopt;
    if ((event->modifiers() & Qt::KeypadModifier) != 0) {
        switch (event->key()) {
            case Qt::Key_Insert: return '0';
            case Qt::Key_End: return '1';
            case Qt::Key_Down: return '2';
            case Qt::Key_PageDown: return '3';
            case Qt::Key_Left: return '4';
            case Qt::Key_Clear: return '5';  // the middle key, "Begin"
            case Qt::Key_Right: return '6';
            case Qt::Key_Home: return '7';
            case Qt::Key_Up: return '8';
            case Qt::Key_PageUp: return '9';
            default: return std::nullopt;
        }
    }
    switch (event->key()) {
        case Qt::Key_Left: return '4';
        case Qt::Key_Down: return '5';
        case Qt::Key_Right: return '6';
        default: return std::nullopt;
    }
}

}  // namespace

KeyButton::KeyButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void KeyButton::keyPressEvent(QKeyEvent* event) {
    if (IsCommandChord(event)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit KeyPress(kKeyEscape);
        return;
    }
    // Space drops the block; it must not also press the button.
    if (event->key() == Qt::Key_Space) {
        emit KeyPress(kKeySpace);
        return;
    }
    if (const auto code = ExtraKeyCode(event)) {
        emit KeyPress(*code);
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        emit KeyPress(text.at(0).unicode());
        return;
    }
    event->ignore();
}

void KeyButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) return;
    QPushButton::keyReleaseEvent(event);
}

}  // namespace huestack::ui
