#include "ui/key_button.h"

#include <QKeyEvent>

#include "game/dropling_main.h"

namespace huestack::ui {

namespace {

// Alt and Ctrl combinations are the menus' business, not the game's.
bool IsCommandChord(const QKeyEvent* event) {
    return (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0;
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
