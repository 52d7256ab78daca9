#pragma once
// A main window with scripted ports: spawns chosen in advance, boxes answered
// from a script (and what the timers were doing while each box was open), an
// end of program that is only counted, and a score table that never lets a
// score in.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/placement_chooser.h"
#include "game/dropling_main.h"
#include "game/ports.h"
#include "game/random_sources.h"
#include "tests/support/scripted_spawns.h"
#include "tests/support/qtest_dialogs.h"
#include "ui/dropling_main_window.h"

namespace test {

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The shared scripted boxes; each notes whether the window's timers ran
// while it was open.
class ScriptedDialogs final : public huestack::testing::TestDialogs {
public:
    ScriptedDialogs() {
        whileOpen = [this](Box& box) {
            box.timer1Running = window != nullptr && window->Timer1().isActive();
            box.timer2Running = window != nullptr && window->Timer2().isActive();
        };
    }
    const huestack::ui::DroplingMainWindow* window = nullptr;
};

class CountedExit final : public huestack::ProgramPort {
public:
    int ends = 0;
    void EndProgram() override { ++ends; }
};

class CountedWindows final : public huestack::WindowPort {
public:
    QStringList shown;
    void ShowHighScores() override { shown.push_back("HighScores"); }
    void ShowSubTotals() override { shown.push_back("SubTotals"); }
};

// A table whose best is `best` and that no score enters.
class ClosedTable final : public huestack::HighScorePort {
public:
    std::int32_t best = 0;
    int inits = 0;
    int updates = 0;
    void InitHighScoreFile() override { ++inits; }
    std::optional<std::int32_t> BestStoredScore() override { return best; }
    bool NewHighScore(double) override { return false; }
    void UpdateHighScore(bool, double, double) override { ++updates; }
};

struct Rig {
    explicit Rig(std::vector<huestack::ScriptedSpawns::Spawn> spawns = {{0, 1}},
                 std::int32_t best = 0, bool ownWindows = false)
        : spawns(std::move(spawns)) {
        table.best = best;
        huestack::ui::MainWindowPorts ports{.random = this->spawns, .placement = player};
        ports.dialogs = &dialogs;
        ports.program = &program;
        ports.highScores = &table;
        if (!ownWindows) ports.windows = &windows;
        ports.scoreFile = folder.filePath("DroplingHighScore.dat").toStdString();
        window = std::make_unique<huestack::ui::DroplingMainWindow>(ports);
        dialogs.window = window.get();
    }

    huestack::DroplingMain& Game() { return window->Game(); }

    QTemporaryDir folder;
    huestack::ScriptedSpawns spawns;
    huestack::ComputerPlayer player;
    ScriptedDialogs dialogs;
    CountedExit program;
    CountedWindows windows;
    ClosedTable table;
    std::unique_ptr<huestack::ui::DroplingMainWindow> window;
};

}  // namespace test
