#pragma once
// DroplingMain on screen: the well, the counters, the colour picture, the
// key button Command1, the menus and the two timers. It owns the game and
// turns every event into the game's handler, then shows what changed.

#include <cstdint>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "game/dropling_main.h"
#include "game/ports.h"

class QAction;
class QLabel;
class QPushButton;

namespace huestack {
class HighScoreBook;
}

namespace huestack::ui {

class BeforeEachBox;
class MainWindowLink;
class WellView;

// What the window and its game work with. Whoever puts the program together
// (ui/main.cpp, a test, a benchmark) makes each part once, before the window,
// and keeps it for as long as the window; the window holds them by reference.
struct MainWindowParts {
    // The window links itself here as it is built, for the parts below that
    // act on it: the boxes and the windows port.
    MainWindowLink& link;
    RandomPort& random;
    // Every box: the game's, the score book's and the window's own, each
    // opened with the window brought up to the game's state first.
    BeforeEachBox& boxes;
    // Game over opens High Scores and Sub Totals through this.
    WindowPort& windows;
    ProgramPort& program;
    // The one top-ten table: the game's high-score port, and the table that
    // the High Scores window shows and clears.
    HighScoreBook& book;
    // The computer player, for the demos and cheat mode.
    PlacementPort& placement;
};

// The credit line of the about box.
inline constexpr char kAboutText[] =
    "Huestack, written by the Huestack developers, finished December 2026.";
inline constexpr char kAboutTitle[] = "About the Game";

class DroplingMainWindow final : public QMainWindow {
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
    QWidget* HighScoresWindow() const { return highScoresWindow_; }
    QWidget* SubTotalsWindow() const { return subTotalsWindow_; }
    QWidget* HowToPlayWindow() const { return howToPlayWindow_; }
    void ShowHighScores();
    void ShowSubTotals();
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

    BeforeEachBox& boxes_;
    HighScoreBook& book_;
    DroplingMain game_;

    QTimer timer1_;
    QTimer timer2_;
    WellView* well_ = nullptr;
    QPushButton* command1_ = nullptr;
    QAction* mnuPause_ = nullptr;
    std::vector<CounterLabel> counters_;

    QPointer<QWidget> highScoresWindow_;
    QPointer<QWidget> subTotalsWindow_;
    QPointer<QWidget> howToPlayWindow_;
};

}  // namespace huestack::ui
