#pragma once
// DroplingMain on screen: the well, the counters, the colour picture, the
// key button Command1, the menus and the two timers. It owns the game and
// turns every event into the game's handler, then shows what changed.

#include <cstdint>
#include <filesystem>
#include <memory>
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

class WellView;

// The ports of the window's game. The random source and the computer player
// come from whoever puts the program together (main, a test, a tool). Every
// other port left null is the window's own: Qt boxes, the immediate end of
// the program, the High Scores and Sub Totals windows and the score file.
struct MainWindowPorts {
    RandomPort& random;
    PlacementPort& placement;
    DialogPort* dialogs = nullptr;
    ProgramPort* program = nullptr;
    WindowPort* windows = nullptr;
    HighScorePort* highScores = nullptr;
    // The score file; empty for DroplingHighScore.dat in the user's data
    // folder. A path is bytes, kept as the system gave them.
    std::filesystem::path scoreFile{};
};

// The credit line of the about box.
inline constexpr char kAboutText[] =
    "Huestack, written by the Huestack developers, finished December 2026.";
inline constexpr char kAboutTitle[] = "About the Game";

// The score file's usual place, from the environment or the password
// database, byte for byte; empty when no home is known. Its folder is made
// when the table is first read.
std::filesystem::path DefaultScoreFile();

class DroplingMainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit DroplingMainWindow(MainWindowPorts ports, QWidget* parent = nullptr);
    ~DroplingMainWindow() override;

    DroplingMain& Game() { return *game_; }
    const DroplingMain& Game() const { return *game_; }
    DialogPort& Dialogs() { return *dialogs_; }
    HighScoreBook* Book() { return book_.get(); }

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
    class OwnWindows;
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

    // The window's own ports, made only for those not put in place.
    std::unique_ptr<DialogPort> ownDialogs_;
    std::unique_ptr<ProgramPort> ownProgram_;
    std::unique_ptr<WindowPort> ownWindows_;
    std::unique_ptr<DialogPort> dialogs_;
    std::unique_ptr<HighScoreBook> book_;

    std::unique_ptr<DroplingMain> game_;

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
