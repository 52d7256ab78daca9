// The main window at play: the menus, the keys through Command1, the timers
// mirrored from the game, the boxes and the end of the program.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/colours.h"
#include "scores/high_score_record.h"
#include "test_main_window_fixture.h"
#include "ui/desktop/fonts.h"

using huestack::ui::DroplingMainWindow;
using test::Rig;

namespace {

// Drives the game's main window as a player would and checks what comes back. Menu items, key
// events sent to Command1 and direct calls of Timer1_Timer go in; label texts, the two window
// timers, the recorded boxes and the game's own State are read out. Each test builds its own
// window from spawns fixed in advance, so the columns, colours and block numbers it expects can be
// worked out by hand. Ends of the program are only counted, which lets a test go on after one.
// Keys that move a block need a started game, so those tests begin with New Game.
QAction* Action(DroplingMainWindow& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    if (action == nullptr) qFatal("no menu item %s", name);
    return action;
}

// The label must exist under this name, because the lookup is not checked here. Counters come back
// as text, so a score is compared as "50" and not as a number.
QString LabelText(DroplingMainWindow& window, const char* name) {
    return window.findChild<QLabel*>(name)->text();
}

// The actions shown directly in the menu bar, by caption.
QStringList MenuBarCaptions(DroplingMainWindow& window) {
    // Hidden actions are skipped, so the list changes when Pause appears with a game. An action's
    // visibility is a property of its own, which is why this also works on a window that was never
    // shown.
    QStringList captions;
    for (QAction* action : window.menuBar()->actions()) {
        if (action->isVisible()) captions << action->text();
    }
    return captions;
}

// The event goes straight to Command1 and not to whatever has the focus, so tests can play without
// showing or activating the window.
void Key(DroplingMainWindow& window, char key) {
    QTest::keyClick(window.Command1(), key);
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray FileBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray Blank() {
    const huestack::RecordBytes blank = huestack::HighScoreRecord::Blank().Encode();
    // The size is passed along so that a zero byte in the record does not end the data early.
    // QByteArray copies the bytes, so the result may outlive the local record.
    return QByteArray(reinterpret_cast<const char*>(blank.data()), static_cast<qsizetype>(blank.size()));
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared, with initTestCase once before the others.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void startsIdleWithTheStartingTexts() {
        Rig rig({{0, 1}}, 4321);
        DroplingMainWindow& w = *rig.window;
        // Form_Load ran: the best score is read (below), and a first start
        // makes the table's blank record.
        {
            // This second window is made with a best score of 0, for which the fixture gives no
            // table at all. The file it leaves behind must therefore have been written by the
            // start-up itself.
            Rig first;
            QCOMPARE(FileBytes(first.scoreFile), Blank());
        }
        QCOMPARE(LabelText(w, "lblScore"), "0");
        QCOMPARE(LabelText(w, "lblLevel"), "1");
        QCOMPARE(LabelText(w, "lblHighScore"), "4321");
        QCOMPARE(LabelText(w, "lbl3InARow"), "0");
        QCOMPARE(LabelText(w, "lbl4InARow"), "0");
        const char* captions[][2] = {{"Label1", "Current Score"}, {"Label2", "Level"},
                                     {"Label3", "High Score"},    {"Label4", "3 in a Row"},
                                     {"Label5", "4 in a Row"}};
        for (auto& [name, caption] : captions) QCOMPARE(LabelText(w, name), caption);
        QCOMPARE(MenuBarCaptions(w), QStringList({"&New Game", "&Options", "&Help", "E&xit"}));
        // Timer2 is enabled with interval 0, which never fires.
        QVERIFY(rig.Game().State().Timer2.Enabled);
        QVERIFY(!w.Timer1().isActive());
        // A running QTimer with interval 0 would fire on every pass of the event loop. An enabled
        // game timer with interval 0 must therefore be mirrored as a stopped QTimer, not copied
        // over as it is.
        QVERIFY(!w.Timer2().isActive());
        QCOMPARE(w.Timer1().interval(), 300);
        QVERIFY(w.Timer1().isSingleShot() == false);
        QCOMPARE(w.Timer1().timerType(), Qt::PreciseTimer);
        QCOMPARE(w.Timer2().timerType(), Qt::PreciseTimer);
    }

    void theMenuTreeHasItsAccessLettersAndNoShortcutKeys() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        auto captionsOf = [](QMenu* menu) {
            QStringList captions;
            // Submenus are listed by their captions too, so "Demo" shows up among the options
            // while its own two items need a lookup of their own.
            for (QAction* action : menu->actions()) captions << action->text();
            return captions;
        };
        auto* options = w.findChild<QMenu*>("mnuOptions");
        auto* demo = w.findChild<QMenu*>("mnuDemo");
        auto* help = w.findChild<QMenu*>("mnuHelp");
        QVERIFY(options && demo && help);
        QCOMPARE(options->title(), "&Options");
        QCOMPARE(captionsOf(options), QStringList({"High Scores", "Sub Totals", "Demo"}));
        QCOMPARE(captionsOf(demo), QStringList({"Fast", "Slow"}));
        QCOMPARE(help->title(), "&Help");
        QCOMPARE(captionsOf(help), QStringList({"About Game", "How to Play"}));
        for (QAction* action : w.findChildren<QAction*>()) {
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        }
    }

    void newGameShowsPauseStartsTimer1AndGivesCommand1TheFocus() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.show();
        // Qt gives a widget the focus only in an active window, so without this wait the focus
        // check at the end could fail for reasons outside the game.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Action(w, "mnuStart")->trigger();
        QCOMPARE(MenuBarCaptions(w),
                 QStringList({"&New Game", "&Pause", "&Options", "&Help", "E&xit"}));
        QVERIFY(w.Timer1().isActive());
        QCOMPARE(w.Timer1().interval(), 299);
        QVERIFY(!w.Timer2().isActive());
        QCOMPARE(LabelText(w, "lblScore"), "0");
        QCOMPARE(QApplication::focusWidget(), w.Command1());
    }

    void accessLettersRunTheMenuBarCommands() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Alt+P does nothing before a game: there is no Pause item yet.
        QTest::keyClick(w.Command1(), Qt::Key_P, Qt::AltModifier);
        // CurShape is 0 until a game starts and 2 for the first block, so it tells whether a key
        // press reached New Game.
        QCOMPARE(rig.Game().State().CurShape, 0);
        QTest::keyClick(w.Command1(), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(rig.Game().State().CurShape, 2);
        QVERIFY(w.Timer1().isActive());
        QTest::keyClick(w.Command1(), Qt::Key_P, Qt::AltModifier);
        QVERIFY(!w.Timer1().isActive());
        QTest::keyClick(w.Command1(), Qt::Key_X, Qt::AltModifier);
        QCOMPARE(rig.program.ends, 1);
    }

    void keysMoveAndDropTheBlockAndTheTickLocksIt() {
        Rig rig({{1, 5}, {3, 1}});
        DroplingMainWindow& w = *rig.window;
        QSignalSpy pressed(w.Command1(), &QPushButton::clicked);
        w.mnuStart_Click();
        // A reference and not a copy: the checks below see each move as it happens. Columns are
        // 720 wide and rows 360 high, so Left 720 is column 1, the column this spawn asked for.
        const huestack::Block& first = rig.Game().State().TheWell().Shape()[2];
        QCOMPARE(first.Left, 720);
        Key(w, '4');
        QCOMPARE(first.Left, 0);
        Key(w, '4');  // the wall
        QCOMPARE(first.Left, 0);
        Key(w, '6');
        Key(w, '6');
        // Two steps from column 0 give 2 * 720 = 1440. The extra '4' at the wall left no debt
        // behind, or the block would stand at 720.
        QCOMPARE(first.Left, 1440);
        Key(w, '5');
        QCOMPARE(first.Top, 15 * 360);
        QCOMPARE(rig.Game().State().CurShape, 2);  // resting, not locked
        // Called directly, so that the tick comes exactly here and not when 299 ms have passed. A
        // drop only puts the block on row 15; it takes this tick to write its colour to the board,
        // add the 50 points and bring block 3.
        w.Timer1_Timer();
        QCOMPARE(rig.Game().State().TheWell().Board()[2][15].Text(), "255       ");
        QCOMPARE(rig.Game().State().CurShape, 3);
        QCOMPARE(LabelText(w, "lblScore"), "50");

        // Space drops too, and never presses the button.
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(rig.Game().State().TheWell().Shape()[3].Top, 15 * 360);
        QCOMPARE(pressed.count(), 0);

        // A key the game does not know changes nothing.
        const huestack::Block before = rig.Game().State().TheWell().Shape()[3];
        QTest::keyClick(w.Command1(), Qt::Key_A);
        QTest::keyClick(w.Command1(), Qt::Key_Up);
        QTest::keyClick(w.Command1(), Qt::Key_Return);
        QVERIFY(rig.Game().State().TheWell().Shape()[3] == before);
        QCOMPARE(pressed.count(), 0);
    }

    void theRunningTimerTicksTheGame() {
        Rig rig({{0, 2}});
        DroplingMainWindow& w = *rig.window;
        w.mnuStart_Click();
        const huestack::Block& block = rig.Game().State().TheWell().Shape()[2];
        QCOMPARE(block.Top, 0);
        // 299 ms a row: within a couple of seconds it has fallen a few rows.
        QTRY_VERIFY_WITH_TIMEOUT(block.Top >= 2 * 360, 3000);
    }

    void pauseFromTheMenuAndKey0StopAndRestartTimer1() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.mnuStart_Click();
        // The menu item and the key take turns here: stop by menu, start by key, stop by key,
        // start by menu. Both must toggle one shared state, or one of the four steps would leave
        // the timer as it was.
        Action(w, "mnuPause")->trigger();
        QVERIFY(!w.Timer1().isActive());
        Key(w, '0');
        QVERIFY(w.Timer1().isActive());
        Key(w, '0');
        QVERIFY(!w.Timer1().isActive());
        Action(w, "mnuPause")->trigger();
        QVERIFY(w.Timer1().isActive());
    }

    void escapeExitAndClosingTheWindowEndTheProgram() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.show();
        w.mnuStart_Click();
        QTest::keyClick(w.Command1(), Qt::Key_Escape);
        QCOMPARE(rig.program.ends, 1);
        Action(w, "mnuExit")->trigger();
        QCOMPARE(rig.program.ends, 2);
        // With the How to Play window open too.
        Action(w, "mnuHowToPlay")->trigger();
        w.close();
        // The count rises by exactly one although two windows are open, so closing the main window
        // must not report the end once for each of them.
        QCOMPARE(rig.program.ends, 3);
    }

    void gameOverWithoutATopTenPlaceSaysBetterLuck() {
        // One column, blue and green in turn: no run ever forms, so the
        // column fills up and the 16th block cannot leave row 0.
        Rig rig({{0, 1}, {0, 2}}, 4321);
        DroplingMainWindow& w = *rig.window;
        const QByteArray table = FileBytes(rig.scoreFile);
        w.mnuStart_Click();
        // Each round drops a block and locks it: the first lands on row 15, the fifteenth on row
        // 1. Numbering starts at 2, so after 15 locks the current block is 2 + 15 = 17, waiting on
        // row 0 with no box shown yet.
        for (int block = 0; block < 15; ++block) {
            Key(w, '5');
            w.Timer1_Timer();
        }
        QVERIFY(rig.dialogs.boxes.empty());
        QCOMPARE(rig.Game().State().CurShape, 17);
        // The 16th block has an occupied row right below it, so this tick ends the game instead of
        // moving or locking it in the usual way.
        w.Timer1_Timer();
        QCOMPARE(rig.dialogs.boxes.size(), std::size_t{1});
        const auto& box = rig.dialogs.boxes.front();
        QCOMPARE(box.kind, "message");
        QCOMPARE(box.text, "Better luck next time...");
        QCOMPARE(box.title, "Game Over");
        // The game stopped its timer before the box, and so did the window.
        QVERIFY(!box.timer1Running);
        QVERIFY(!w.Timer1().isActive());
        QCOMPARE(MenuBarCaptions(w), QStringList({"&New Game", "&Options", "&Help", "E&xit"}));
        // The game's own requests for windows are recorded here by name, and their order counts.
        QCOMPARE(rig.windows.opened, (std::vector<std::string>{"High Scores", "Sub Totals"}));
        QCOMPARE(FileBytes(rig.scoreFile), table);  // no entry stored
    }

    void gameOverOpensTheHighScoresAndSubTotalsWindows() {
        Rig rig({{0, 1}, {0, 2}}, 4321, /*ownWindows=*/true);
        DroplingMainWindow& w = *rig.window;
        w.show();
        w.mnuStart_Click();
        // Sixteen rounds, one more than the column has room for below row 0: the last tick ends
        // the game, and with ownWindows set the game's requests open real windows.
        for (int block = 0; block < 16; ++block) {
            Key(w, '5');
            w.Timer1_Timer();
        }
        QVERIFY(w.HighScoresWindow() != nullptr);
        QVERIFY(w.SubTotalsWindow() != nullptr);
        for (QWidget* other : {w.HighScoresWindow(), w.SubTotalsWindow()}) {
            QVERIFY(other->isVisible());
            // A widget with a parent is normally drawn inside it. These have the main window as
            // parent for ownership and still must be windows of their own.
            QVERIFY(other->isWindow());
            QCOMPARE(other->parentWidget(), &w);
            QVERIFY(other->testAttribute(Qt::WA_DeleteOnClose));
        }
    }

    void theCheatQuestionStopsTimer1WhileItIsOpen() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.mnuStart_Click();
        // The answer has to be in place before the key, since the question is asked and answered
        // within the key event.
        rig.dialogs.yesNoAnswers = {true};
        Key(w, '7');
        QCOMPARE(rig.dialogs.boxes.size(), std::size_t{1});
        const auto& box = rig.dialogs.boxes.front();
        QCOMPARE(box.kind, "yesno");
        QCOMPARE(box.text, "Would you like to cheat?");
        QCOMPARE(box.title, "Huestack Cheater");
        QVERIFY(!box.timer1Running);
        QVERIFY(w.Timer1().isActive());
        QVERIFY(rig.Game().State().CheatOn);
    }

    void theAboutBoxLeavesTheGameRunning() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.mnuStart_Click();
        Action(w, "mnuAbout")->trigger();
        QCOMPARE(rig.dialogs.boxes.size(), std::size_t{1});
        const auto& box = rig.dialogs.boxes.front();
        QCOMPARE(box.kind, "message");
        QCOMPARE(box.title, "About the Game");
        QCOMPARE(box.text, huestack::ui::kAboutText);
        // Unlike the cheat question, this box must not stop the timer: the block goes on falling
        // while the player reads.
        QVERIFY(box.timer1Running);
        QVERIFY(w.Timer1().isActive());
    }

    void demosRunOnTimer2AndNewGameStopsThem() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        // The slow demo is started while the fast one is still on, so changing over is tested as
        // well. Both leave Timer2 at 50 ms, so their difference in speed does not lie in this
        // interval.
        for (const char* demo : {"mnuFastDemo", "mnuSlowDemo"}) {
            Action(w, demo)->trigger();
            QVERIFY(rig.Game().State().DemoOn);
            QVERIFY(w.Timer2().isActive());
            QCOMPARE(w.Timer2().interval(), 50);
            QVERIFY(!w.Timer1().isActive());
            QCOMPARE(MenuBarCaptions(w), QStringList({"&New Game", "&Options", "&Help", "E&xit"}));
        }
        w.mnuStart_Click();
        QVERIFY(!w.Timer2().isActive());
        QVERIFY(w.Timer1().isActive());
    }

    void eachSecondaryWindowOpensOnceAndComesToTheFront() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.show();
        struct Case {
            const char* item;
            // A pointer to the getter, so that one loop can ask for each window before, during and
            // after its life.
            QWidget* (DroplingMainWindow::*window)() const;
        };
        const Case cases[] = {
            {"mnuHighScores", &DroplingMainWindow::HighScoresWindow},
            {"mnuSubTotals", &DroplingMainWindow::SubTotalsWindow},
            {"mnuHowToPlay", &DroplingMainWindow::HowToPlayWindow},
        };
        for (const Case& c : cases) {
            Action(w, c.item)->trigger();
            QPointer<QWidget> first = (w.*c.window)();
            QVERIFY2(first, c.item);
            QVERIFY(first->isVisible());
            QVERIFY(first->isWindow());
            QCOMPARE(first->parentWidget(), &w);
            Action(w, c.item)->trigger();
            // The second trigger must bring back the same object. A new window at this point would
            // leave the first one open with no getter leading to it.
            QCOMPARE((w.*c.window)(), first.data());
            QCOMPARE(w.findChildren<decltype(first.data())>().count(first.data()), 1);
            first->close();
            // Deletion on close is deferred until the event loop runs, hence the wait. Afterwards
            // the getter must give null and not a dangling pointer, so that the menu item can
            // build a new window.
            QTRY_VERIFY(first.isNull());  // deleted on close
            QVERIFY((w.*c.window)() == nullptr);
        }
        // The game itself never moved.
        QCOMPARE(rig.program.ends, 0);
        QVERIFY(!w.Timer1().isActive());
    }

    // The secondary windows show the game and the table that the main window
    // holds, and tell it when they go: they go before either, however many
    // are open when the program ends (the sanitizer build sees a window that
    // outlived them).
    void theMainWindowGoesAfterItsOpenWindows() {
        // Declared outside the inner block because they are read after the Rig is gone. A QPointer
        // turns null when its object is destroyed, which a plain pointer would not show.
        QPointer<QWidget> windows[3];
        {
            Rig rig({{0, 1}}, 0, /*ownWindows=*/true);
            DroplingMainWindow& w = *rig.window;
            w.show();
            w.mnuStart_Click();
            w.ShowHighScores();
            w.ShowSubTotals();
            w.ShowHowToPlay();
            windows[0] = w.HighScoresWindow();
            windows[1] = w.SubTotalsWindow();
            windows[2] = w.HowToPlayWindow();
            for (const QPointer<QWidget>& window : windows) QVERIFY(window && window->isVisible());
            // One of them closed but not yet deleted, as just after Escape.
            windows[1]->close();
        }
        for (const QPointer<QWidget>& window : windows) QVERIFY(window.isNull());
    }

    // A box of the window's start-up (a table that cannot be read) opens
    // before the window is shown, while no window of the game is active: it
    // still belongs over the main window, not loose on the desktop.
    void aBoxAtStartUpGoesOverTheMainWindow() {
        QTemporaryDir folder;
        const std::filesystem::path unreadable = folder.filePath("DroplingHighScore.dat").toStdString();
        // A directory takes the place of the score file, so it exists but cannot be read as a
        // file.
        QVERIFY(QDir().mkpath(QString::fromStdString(unreadable.string())));
        QString owner;
        QString text;
        // The box runs its own event loop inside the constructor of the window below, so the test
        // cannot answer it in line. This function is queued beforehand and runs within that loop;
        // if the box is not visible yet, it queues itself again after 10 ms. It is a std::function
        // because a lambda cannot name itself.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                QTimer::singleShot(10, answer);
                return;
            }
            // Owner and text are copied before accept, which lets the constructor go on and the
            // box go away.
            owner = box->parentWidget() != nullptr ? box->parentWidget()->objectName() : QString();
            text = box->text();
            box->accept();
        };
        QTimer::singleShot(0, answer);
        huestack::ScriptedSpawns spawns({{0, 1}});
        huestack::testing::TestWindow parts(spawns, {.qtBoxes = true, .scoreFile = unreadable});
        QVERIFY2(text.contains(QString::fromStdString(unreadable.string())), qPrintable(text));
        QCOMPARE(owner, QStringLiteral("DroplingMain"));
        QVERIFY(!parts.window->isVisible());
    }
};

// QTEST_MAIN supplies the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
