// huestack-scripted: the game's own windows with spawns chosen in advance, for
// the end-to-end tests only (never installed), so that a row that waits for
// a game's end waits for a known end, not for chance.
//
//   huestack-scripted [COLOURS]
//   huestack-scripted --menus
//
// Every block enters column 0; COLOURS (digits 1 to 6, default 123456) are
// their colours in turn, over and over. With 123456 a demo ends after 61
// blocks without a single run (a fast one in 3 s, a slow one in 30 s) and a
// player's game left alone ends once column 0 is full; with 431452236 a
// fast demo lasts 241 blocks, about 12 s. Everything else is the program's
// own: the same windows, computer player, score file and bring-up.
//
// --menus prints the menus of the game's windows as the player meets them
// (the main window's, and High Scores' once it has been opened from them),
// one item a line: the window's title, the item's path ("Options>Demo>Fast")
// and the keys that pick it from that window ("alt+o Down Down Right
// Return"), so that the tests pick items by their text from the game's own
// menus, wherever a new item puts them.

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

#include "ai/placement_chooser.h"
#include "scores/score_folder.h"
#include "tests/support/scripted_spawns.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/immediate_exit.h"
#include "ui/desktop/platform_choice.h"
#include "ui/desktop/window_order.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/game_icon.h"

namespace {

// A caption as the player reads it: "&New Game" is "New Game", "&&" is "&".
QString Shown(QString caption) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// The access letter of a caption, lower case; empty for none.
QString AccessLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return {};
}

// Keyboard navigation in a menu stops at the items that are shown and
// enabled, and passes over separators.
bool Reachable(const QAction* action) {
    return action->isVisible() && action->isEnabled() && !action->isSeparator();
}

void PrintMenu(const QString& window, const QString& path, const QString& keys, const QMenu* menu) {
    int downs = 0;
    for (const QAction* action : menu->actions()) {
        if (!Reachable(action)) continue;
        QString here = keys;
        for (int i = 0; i < downs; ++i) here += QStringLiteral(" Down");
        const QString name = path + QLatin1Char('>') + Shown(action->text());
        if (action->menu() != nullptr) {
            PrintMenu(window, name, here + QStringLiteral(" Right"), action->menu());
        } else {
            std::printf("%s\t%s\t%s Return\n", qPrintable(window), qPrintable(name), qPrintable(here));
        }
        ++downs;
    }
}

void PrintMenuBar(const QWidget* window, const QMenuBar* bar) {
    for (const QAction* action : bar->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const QString letter = AccessLetter(action->text());
        if (letter.isEmpty()) continue;  // not to be reached from the keyboard
        const QString keys = QStringLiteral("alt+") + letter;
        if (action->menu() != nullptr) {
            PrintMenu(window->windowTitle(), Shown(action->text()), keys, action->menu());
        } else {
            std::printf("%s\t%s\t%s\n", qPrintable(window->windowTitle()), qPrintable(Shown(action->text())),
                        qPrintable(keys));
        }
    }
}

QAction* FindItem(const QWidget* window, const QString& shown) {
    for (QAction* action : window->findChildren<QAction*>()) {
        if (Shown(action->text()) == shown) return action;
    }
    return nullptr;
}

// Prints the menus of every window of the game that has a menu bar, once
// High Scores has been opened from the main window's menu.
int PrintMenus(QMainWindow& window) {
    if (QAction* highScores = FindItem(&window, QStringLiteral("High Scores"))) highScores->trigger();
    QCoreApplication::processEvents();
    QStringList seen;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || seen.contains(top->windowTitle())) continue;
        const QList<QMenuBar*> bars = top->findChildren<QMenuBar*>();
        if (bars.isEmpty()) continue;
        seen << top->windowTitle();
        PrintMenuBar(top, bars.front());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool listMenus = argc > 1 && std::string_view(argv[1]) == "--menus";
    std::vector<huestack::SpawnChoice> spawns;
    for (const char digit : std::string_view(argc > 1 && !listMenus ? argv[1] : "123456")) {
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
    if (listMenus) return PrintMenus(window);
    return app.exec();
}
