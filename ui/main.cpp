// Huestack: the program opens its main window and plays until Exit.

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "ai/placement_chooser.h"
#include "scores/score_folder.h"
#include "scores/shown_path.h"
#include "ui/desktop/clock_random.h"
#include "ui/desktop/command_line.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/immediate_exit.h"
#include "ui/desktop/platform_choice.h"
#include "ui/desktop/start_failure.h"
#include "ui/desktop/window_order.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/game_icon.h"

namespace {

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A chosen platform plugin (offscreen, vnc, ...) needs no display.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer without a display.
    if (const auto status = huestack::ui::HandleCommandLine(argc, argv)) return *status;
    if (!HasDisplay()) {
        // The program's name is whatever started it chose, escapes included.
        std::fprintf(stderr,
                     "Huestack needs a graphical display; none was found (no DISPLAY). "
                     "To run it without a screen, use: xvfb-run -a %s\n",
                     huestack::ShownPath(argc > 0 && argv[0] != nullptr ? argv[0] : "huestack").c_str());
        return 1;
    }
    huestack::ui::ChoosePlatform();
    // A display that does not answer, a platform Qt lacks, no thread or too
    // little memory: one line and status 1, rather than Qt's core dump or hang.
    huestack::ui::GuardTheStart();
    huestack::ui::CheckTheDisplayAnswers(argc, argv);
    QApplication app(argc, argv);
    huestack::ui::EndTheStartOnceRunning();
    QApplication::setApplicationName("huestack");
    // Lets the desktop match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName("io.github.huestack.Huestack");
    huestack::ui::RegisterFontSubstitutes();
    QApplication::setWindowIcon(huestack::ui::GameIcon());

    // The program's parts, each made once. The game's random source reads
    // the clock, which belongs out here with the window; the computer player
    // plays the demos and the cheat mode; Exit and Escape end the program at
    // once. The main window makes the rest itself: Qt's boxes over it, game
    // over's windows, and the one top-ten table on the usual file.
    huestack::ui::ClockRandom random;
    huestack::ComputerPlayer player;
    huestack::ui::ImmediateExit program;
    huestack::ui::DroplingMainWindow window({.random = random,
                                             .program = program,
                                             .placement = player,
                                             .scoreFile = huestack::DefaultScoreFile()});
    // Shown with the keyboard, on a bare X server too, where no window
    // manager would hand it over.
    huestack::ui::BringUp(&window);
    return app.exec();
}
