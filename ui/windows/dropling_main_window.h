#pragma once
// DroplingMain on screen: the well, the counters, the colour picture, the
// key button Command1, the menus and the two timers. It owns the game and
// turns every event into the game's handler, then shows what changed; the
// game's boxes and game over's windows go through it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include "game/dropling_main.h"
#include "game/ports.h"
#include "scores/high_score_book.h"
#include "ui/windows/qt_dialogs.h"

class QAction;
class QLabel;
class QPushButton;

namespace huestack::ui {

class WellView;

// What the window and its game work with that whoever puts the program
// together chooses (ui/main.cpp, a test, a benchmark). Each is made once,
// before the window, and kept for as long as the window, which holds them by
// reference.
struct MainWindowParts {
    RandomPort& random;
    // Exit and Escape.
    ProgramPort& program;
    // The computer player, for the demos and cheat mode.
    PlacementPort& placement;
    // The file of the one top-ten table, which the game and the High Scores
    // window share.
    std::filesystem::path scoreFile;
    // How long the table waits for another copy of the game that keeps it
    // locked.
    std::chrono::milliseconds lockPatience = kLockPatience;
    // For a test or a benchmark only: who answers the boxes instead of the
    // player at Qt's own (a script, the quiet boxes), and who notes game
    // over's High Scores and Sub Totals instead of the window opening them.
    // The program leaves both empty.
    DialogPort* boxesInstead = nullptr;
    WindowPort* windowsInstead = nullptr;
};

// The credit line of the about box.
inline constexpr char kAboutText[] =
    "Huestack, written by the Huestack developers, finished December 2026.";
inline constexpr char kAboutTitle[] = "About the Game";

// The window is also what the game's requests outside itself act on. Every
// box, the game's, the score table's and the window's own, goes over it with
// the game shown as it stands first: a timer that the game stopped before its
// question stays stopped while the box waits for the player, and one that it
// left running (the about box) goes on ticking. And game over opens its High
// Scores and Sub Totals. The window makes the table and the game after
// everything they talk through, itself included, so nothing has to be told
// about the window later.
class DroplingMainWindow final : public QMainWindow, private DialogPort, private WindowPort {
    Q_OBJECT
public:
    explicit DroplingMainWindow(const MainWindowParts& parts, QWidget* parent = nullptr);
    ~DroplingMainWindow() override;

    DroplingMain& Game() { return game_; }
    const DroplingMain& Game() const { return game_; }

    const QTimer& Timer1() const { return timer1_; }
    const QTimer& Timer2() const { return timer2_; }
    QPushButton* Command1() const { return command1_; }

    // The secondary windows, shown modeless; a window already open is only
    // brought to the front. Null while closed.
    QWidget* HighScoresWindow() const;
    QWidget* SubTotalsWindow() const;
    QWidget* HowToPlayWindow() const;
    void ShowHighScores() override;
    void ShowSubTotals() override;
    void ShowHowToPlay();

    // Brings the labels, the Pause item, the well and the timers up to the
    // game's state. Every handler below ends with it.
    void Refresh();

public slots:
    void mnuStart_Click();
    void mnuPause_Click();
    void mnuExit_Click();
    void mnuHighScores_Click();
    void mnuSubTotals_Click();
    void mnuFastDemo_Click();
    void mnuSlowDemo_Click();
    void mnuAbout_Click();
    void mnuHowToPlay_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Command1_KeyPress(int keyAscii);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct CounterLabel {
        const NumberCaption* caption;
        QLabel* label;
        std::string shown;
    };

    // Every box, shown over this window once it shows the game as it stands.
    void ShowMessage(std::string_view text, std::string_view title) override;
    bool AskYesNo(std::string_view text, std::string_view title) override;
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

    void BuildWindow();
    void BuildControls(QWidget* client);
    void BuildMenus();
    void RefreshLabels();
    void MirrorTimers();
    // New Game and the demo commands: the game's one start routine, then
    // both timers counted afresh from now, with the main window in front.
    void Start(GameMode mode);
    // The High Scores window's report of the best score.
    void ShowBestScore(std::int32_t best);

    // The secondary windows: the one of type `Window` that is open, or null;
    // the open one, else a new one, made by Make<Window>, whose one
    // definition for each kind of window says what it is made from. A new
    // kind of window is a SecondaryWindow of its own files, its Make and a
    // menu item that brings up OpenOrMake of it.
    template <class Window>
    Window* Open() const;
    template <class Window>
    Window* OpenOrMake();
    template <class Window>
    Window* Make();

    // Qt's boxes, over the game's window that is active when one opens, else
    // over this one.
    QtDialogs qtBoxes_;
    // The boxes as they are shown: Qt's, or a test's.
    DialogPort& boxes_;
    // Where game over's windows open: here, or a test's count.
    WindowPort& gameOverWindows_;
    // Tells its failures in this window's boxes.
    HighScoreBook book_;
    DroplingMain game_;

    QTimer timer1_;
    QTimer timer2_;
    WellView* well_ = nullptr;
    QPushButton* command1_ = nullptr;
    QAction* mnuPause_ = nullptr;
    std::vector<CounterLabel> counters_;
};

}  // namespace huestack::ui
