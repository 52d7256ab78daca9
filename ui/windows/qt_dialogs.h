#pragma once
// The game's modal boxes, as Qt message and input boxes. The texts and titles
// are shown exactly as the game gives them, as plain text and without an
// icon, over plain text buttons. When a box closes, the keyboard goes to the
// game's top window (ui/desktop/window_order.h). The name box takes only the
// keys pressed once it is up (ui/windows/keys_once_shown.h).

#include <string>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "game/ports.h"

namespace huestack::ui {

class QtDialogs final : public DialogPort {
public:
    // A box goes over the window that is active when it opens, else over
    // `owner`.
    explicit QtDialogs(QWidget* owner);

    void ShowMessage(std::string_view text, std::string_view title) override;
    bool AskYesNo(std::string_view text, std::string_view title) override;
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

private:
    QWidget* Parent() const;

    QPointer<QWidget> owner_;
};

}  // namespace huestack::ui
