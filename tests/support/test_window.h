#pragma once
// The main window of a test, put together the way ui/main.cpp puts the
// program together, from the real Qt parts or the test's doubles: the test's
// random source; the computer player; boxes answered from a script (each
// noting whether the window's timers ran while it was open) or Qt's own; game
// over's High Scores and Sub Totals counted, or opened for real; the end of
// the program counted; and the one score book, which the game and the High
// Scores window share, on a file in a folder of the test's own unless the
// test names another.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <QTemporaryDir>

#include "ai/placement_chooser.h"
#include "game/ports.h"
#include "scores/high_score_record.h"
#include "scores/record_file.h"
#include "scores/score_folder.h"
#include "tests/support/counting_ports.h"
#include "tests/support/qtest_dialogs.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/qt_dialogs.h"

namespace huestack::testing {

// What a test chooses of its main window's parts.
struct TestWindowChoices {
    // Qt's own boxes, for a test in which the game must show none; else the
    // boxes of TestWindow::dialogs.
    bool qtBoxes = false;
    // The real High Scores and Sub Totals windows; else game over only notes
    // them in TestWindow::windows.
    bool realWindows = false;
    // The score file; without it the score file's name in TestWindow::folder.
    std::optional<std::filesystem::path> scoreFile = std::nullopt;
    // What the score file holds when the program starts; nothing: no file,
    // as at a first start.
    std::vector<HighScoreRecord> table = {};
    // How long the score book waits for a table another copy keeps locked.
    std::chrono::milliseconds lockPatience = kLockPatience;
};

class TestWindow {
public:
    using Choices = TestWindowChoices;

    explicit TestWindow(RandomPort& random, Choices choices = {})
        : scoreFile(choices.scoreFile
                        ? *choices.scoreFile
                        : std::filesystem::path(folder.path().toStdString()) / kHighScoreFileName),
          window(Open(random, choices)),
          qtBoxes(window.get()) {}
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    DroplingMain& Game() { return window->Game(); }

    QTemporaryDir folder;
    std::filesystem::path scoreFile;
    ComputerPlayer player;
    CountingProgram program;
    TestDialogs dialogs;
    CountingWindows windows;

private:
    // The window once it is built: null until then, for the boxes' hook.
    ui::DroplingMainWindow* built_ = nullptr;

public:
    std::unique_ptr<ui::DroplingMainWindow> window;
    // Qt's boxes as the program shows them: over the game's active window,
    // else over the main window.
    ui::QtDialogs qtBoxes;

private:
    std::unique_ptr<ui::DroplingMainWindow> Open(RandomPort& random, const Choices& choices) {
        if (!choices.table.empty()) HighScoreFile(scoreFile).Replace(choices.table);
        // A box of the window's start-up opens before there are timers.
        dialogs.whileOpen = [this](ScriptedDialogs::Box& box) {
            box.timer1Running = built_ != nullptr && built_->Timer1().isActive();
            box.timer2Running = built_ != nullptr && built_->Timer2().isActive();
        };
        auto made = std::make_unique<ui::DroplingMainWindow>(ui::MainWindowParts{
            .random = random,
            .program = program,
            .placement = player,
            .scoreFile = scoreFile,
            .lockPatience = choices.lockPatience,
            .boxesInstead = choices.qtBoxes ? nullptr : &dialogs,
            .windowsInstead = choices.realWindows ? nullptr : &windows});
        built_ = made.get();
        return made;
    }
};

}  // namespace huestack::testing
