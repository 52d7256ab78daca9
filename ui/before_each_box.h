#pragma once
// Puts the main window in order before any box of the game opens: the game
// is shown as it stands and the timers are set from it, so a timer that the
// game stopped before its question stays stopped while the box waits for the
// player, and one that it left running (the about box) goes on ticking.

#include <functional>
#include <string>
#include <string_view>

#include "game/ports.h"

namespace huestack::ui {

class BeforeEachBox final : public DialogPort {
public:
    BeforeEachBox(DialogPort& boxes, std::function<void()> prepare)
        : boxes_(boxes), prepare_(std::move(prepare)) {}

    void ShowMessage(std::string_view text, std::string_view title) override {
        prepare_();
        boxes_.ShowMessage(text, title);
    }
    bool AskYesNo(std::string_view text, std::string_view title) override {
        prepare_();
        return boxes_.AskYesNo(text, title);
    }
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override {
        prepare_();
        return boxes_.AskText(prompt, title, defaultText);
    }

private:
    DialogPort& boxes_;
    std::function<void()> prepare_;
};

}  // namespace huestack::ui
