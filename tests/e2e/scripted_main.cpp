// huestack-scripted: the game's own windows with spawns chosen in advance, for
// the end-to-end tests only (never installed), so that a row that waits for
// a game's end waits for a known end, not for chance.
//
//   huestack-scripted [COLOURS]
//
// Every block enters column 0; COLOURS (digits 1 to 6, default 123456) are
// their colours in turn, over and over. With 123456 a demo ends after 61
// blocks without a single run (a fast one in 3 s, a slow one in 30 s) and a
// player's game left alone ends once column 0 is full; with 431452236 a
// fast demo lasts 241 blocks, about 12 s. Everything else is the program's
// own: the same windows, computer player, score file and bring-up.

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>

#include "ai/placement_chooser.h"
#include "scores/score_folder.h"
#include "tests/support/scripted_spawns.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/immediate_exit.h"
#include "ui/desktop/platform_choice.h"
#include "ui/desktop/window_order.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/game_icon.h"

int main(int argc, char* argv[]) {
    std::vector<huestack::SpawnChoice> spawns;
    for (const char digit : std::string_view(argc > 1 ? argv[1] : "123456")) {
        if (digit < '1' || digit > '6') {
            std::fprintf(stderr, "huestack-scripted: colours are digits 1 to 6, not \"%s\"\n", argv[1]);
            return 2;
        }
        spawns.push_back({0, digit - '0'});
    }
    if (spawns.empty()) {
        std::fprintf(stderr, "huestack-scripted: no colours given\n");
        return 2;
    }
    huestack::ui::ChoosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName("huestack");
    QGuiApplication::setDesktopFileName("io.github.huestack.Huestack");
    huestack::ui::RegisterFontSubstitutes();
    QApplication::setWindowIcon(huestack::ui::GameIcon());

    huestack::ScriptedSpawns random(std::move(spawns));
    huestack::ComputerPlayer player;
    huestack::ui::ImmediateExit program;
    huestack::ui::DroplingMainWindow window({.random = random,
                                             .program = program,
                                             .placement = player,
                                             .scoreFile = huestack::DefaultScoreFile()});
    huestack::ui::BringUp(&window);
    return app.exec();
}
