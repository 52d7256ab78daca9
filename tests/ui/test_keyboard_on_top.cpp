// The keyboard is always with the game's top window: when a window or a box
// of the game closes, the keyboard goes to the window now on top, and New
// Game brings the main window to the front. On the offscreen platform the
// windows stand in the order the game brought them up (the window-manager
// cases, and a game in the background, are the end-to-end tests under
// openbox, xfwm4, mutter, KWin and GNOME Shell).

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <utility>

#include "test_main_window_fixture.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/window_order.h"
#include "ui/windows/qt_dialogs.h"

using huestack::ui::DroplingMainWindow;
using test::Rig;

namespace {

// The real secondary windows and boxes, with the rest of the rig's ports.
struct Desk {
    Desk() : rig({{0, 1}}, 0, /*ownWindows=*/true) {
        rig.window->show();
        rig.window->activateWindow();
        if (!QTest::qWaitForWindowActive(rig.window.get())) qFatal("the main window did not become active");
    }
    DroplingMainWindow& Main() { return *rig.window; }
    // As at game over: High Scores, then Sub Totals over it.
    std::pair<QPointer<QWidget>, QPointer<QWidget>> GameOverWindows() {
        Main().ShowHighScores();
        Main().ShowSubTotals();
        return {Main().HighScoresWindow(), Main().SubTotalsWindow()};
    }
    Rig rig;
};

void Escape(QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }

// Closes the next box that opens, as No or Cancel would.
void RejectNextBox() {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            RejectNextBox();
            return;
        }
        box->reject();
    });
}

}  // namespace

class KeyboardOnTopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    // Game over opens High Scores, then Sub Totals over it; each Escape
    // leaves the keyboard with the window under the one it closed.
    void closingsHandTheKeyboardDownTheStack() {
        Desk desk;
        const auto [scores, subTotals] = desk.GameOverWindows();
        QTRY_COMPARE(QApplication::activeWindow(), subTotals.data());

        Escape(subTotals);
        QTRY_VERIFY(subTotals.isNull() || !subTotals->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), scores.data());

        Escape(scores);
        QTRY_COMPARE(QApplication::activeWindow(), &desk.Main());
        QTRY_COMPARE(QApplication::focusWidget(), desk.Main().Command1());
    }

    // The manager's activation of High Scores coming late, after Sub Totals
    // is up, as on a loaded machine: Sub Totals comes back on top with the
    // keyboard. Once the game has stopped watching for that, High Scores
    // brought up (as by a click) stays on top: the game does not fight the
    // player.
    void aLateActivationOfHighScoresLeavesSubTotalsOnTop() {
        Desk desk;
        const auto [scores, subTotals] = desk.GameOverWindows();
        QTRY_COMPARE(QApplication::activeWindow(), subTotals.data());

        QSignalSpy activations(qApp, &QGuiApplication::focusWindowChanged);
        const auto scoresActivated = [&activations, window = scores->windowHandle()] {
            for (const QList<QVariant>& change : activations) {
                if (change.at(0).value<QWindow*>() == window) return true;
            }
            return false;
        };
        scores->raise();
        scores->activateWindow();
        QTRY_VERIFY(scoresActivated());
        QTRY_COMPARE(QApplication::activeWindow(), subTotals.data());
        QCOMPARE(huestack::ui::TopGameWindow(), subTotals.data());

        QTRY_VERIFY_WITH_TIMEOUT(!huestack::ui::AnswersTheManager(), 30000);
        activations.clear();
        scores->raise();
        scores->activateWindow();
        QTRY_VERIFY(scoresActivated());
        // Long enough for an answer to go out and come back, were one made.
        QTest::qWait(200);
        QCOMPARE(QApplication::activeWindow(), scores.data());
        QCOMPARE(huestack::ui::TopGameWindow(), scores.data());
    }

    // How to Play opened over the main window, which was brought over High
    // Scores: when it closes, the main window is on top, not High Scores.
    void theKeyboardSkipsAWindowUnderneath() {
        Desk desk;
        desk.Main().ShowHighScores();
        QPointer<QWidget> scores = desk.Main().HighScoresWindow();
        QTRY_COMPARE(QApplication::activeWindow(), scores.data());
        // A click on the main window, which the manager answers by raising
        // and activating it.
        QTest::mouseClick(desk.Main().findChild<QWidget*>("Shape"), Qt::LeftButton);
        desk.Main().raise();
        desk.Main().activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &desk.Main());
        desk.Main().ShowHowToPlay();
        QPointer<QWidget> help = desk.Main().HowToPlayWindow();
        QTRY_COMPARE(QApplication::activeWindow(), help.data());

        Escape(help);
        QTRY_VERIFY(help.isNull() || !help->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &desk.Main());
        QVERIFY(scores && scores->isVisible());
    }

    // A box over High Scores, answered No: High Scores has the keyboard again.
    void aBoxHandsTheKeyboardBackToTheWindowUnderIt() {
        Desk desk;
        desk.Main().ShowHighScores();
        QPointer<QWidget> scores = desk.Main().HighScoresWindow();
        QTRY_COMPARE(QApplication::activeWindow(), scores.data());
        // The program's own Qt boxes, which go over the main window when no
        // window of the game is active.
        huestack::ui::QtDialogs& boxes = desk.rig.qtBoxes;
        RejectNextBox();
        QVERIFY(!boxes.AskYesNo("Are you sure you want to clear all the scores?", "Clear Scores"));
        QTRY_COMPARE(QApplication::activeWindow(), scores.data());
    }

    // New Game or a demo while High Scores is in front: the main window
    // comes to the front with the keyboard, Command1 holding it.
    void startingBringsTheMainWindowToTheFront_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("New Game") << "mnuStart";
        QTest::newRow("fast demo") << "mnuFastDemo";
        QTest::newRow("slow demo") << "mnuSlowDemo";
    }
    void startingBringsTheMainWindowToTheFront() {
        QFETCH(QString, command);
        Desk desk;
        desk.Main().ShowHighScores();
        QTRY_COMPARE(QApplication::activeWindow(), desk.Main().HighScoresWindow());
        auto* action = desk.Main().findChild<QAction*>(command);
        QVERIFY(action != nullptr);
        action->trigger();
        QTRY_COMPARE(QApplication::activeWindow(), &desk.Main());
        QCOMPARE(QApplication::focusWidget(), desk.Main().Command1());
        QCOMPARE(huestack::ui::TopGameWindow(), &desk.Main());
    }
};

QTEST_MAIN(KeyboardOnTopTest)
#include "test_keyboard_on_top.moc"
