#pragma once
// Puts the main window in order before any box of the game opens: the game
// is shown as it stands and the timers are set from it, so a timer that the
// game stopped before its question stays stopped while the box waits for the
// player, and one that it left running (the about box) goes on ticking. Every
// box goes through here: the game's, the score book's and the window's own.

#include <string>
#include <string_view>

#include "game/ports.h"
#include "ui/windows/main_window_link.h"

namespace huestack::ui {

class BeforeEachBox final : public DialogPort {
public:
    // `boxes` shows them: Qt's own in the program, scripted ones in a test.
    BeforeEachBox(DialogPort& boxes, const MainWindowLink& mainWindow)
        : boxes_(boxes), mainWindow_(mainWindow) {}

    void ShowMessage(std::string_view text, std::string_view title) override {
        Prepare();
        boxes_.ShowMessage(text, title);
    }
    bool AskYesNo(std::string_view text, std::string_view title) override {
        Prepare();
        return boxes_.AskYesNo(text, title);
    }
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override {
        Prepare();
        return boxes_.AskText(prompt, title, defaultText);
    }

private:
    void Prepare();

    DialogPort& boxes_;
    const MainWindowLink& mainWindow_;
};

}  // namespace huestack::ui
