// The best score on the main window after the High Scores window has loaded
// or cleared the table: the table's window only tells it, the main window
// writes it into the game and shows it, whichever way the window opened.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <vector>

#include "scores/record_file.h"
#include "tests/support/adjusted_state.h"
#include "test_main_window_fixture.h"
#include "ui/desktop/fonts.h"

using huestack::HighScoreFile;
using huestack::HighScoreRecord;
using huestack::ui::DroplingMainWindow;
using test::Rig;

namespace {

HighScoreRecord Entry(std::string_view name, std::int32_t score) {
    HighScoreRecord record;
    record.SetPlayerName(name);
    record.Score = score;
    record.Level = 3;
    return record;
}

// The main window over a score file of its own that holds `records`; its
// label starts from the best that start-up read, 4321, before another copy of
// the game left the file holding `records`.
struct ScoredRig {
    explicit ScoredRig(const std::vector<HighScoreRecord>& records,
                       std::vector<huestack::ScriptedSpawns::Spawn> spawns = {{0, 1}})
        : rig(std::move(spawns), 4321, /*ownWindows=*/true) {
        HighScoreFile(rig.scoreFile).Replace(records);
    }
    DroplingMainWindow& Window() { return *rig.window; }
    QString Shown() { return rig.window->findChild<QLabel*>("lblHighScore")->text(); }
    QString Held() { return QString::fromStdString(rig.Game().State().lblHighScore.Text()); }

    Rig rig;
    QString path = QString::fromStdString(rig.scoreFile.string());
};

const std::vector<HighScoreRecord> kTable = {Entry("Ann", 300), Entry("Bob", 900), Entry("Cal", 500)};

}  // namespace

class BestScoreShownTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void openingHighScoresShowsTheTablesBest() {
        ScoredRig s(kTable);
        QCOMPARE(s.Shown(), "4321");
        s.Window().findChild<QAction*>("mnuHighScores")->trigger();
        QVERIFY(s.Window().HighScoresWindow() != nullptr);
        QCOMPARE(s.Held(), "900");
        QCOMPARE(s.Shown(), "900");
        // Brought to the front again, the open window loads nothing anew.
        huestack::testing::Adjust(s.rig.Game(), [](huestack::GameState& state) {
            state.lblHighScore.SetText("77");
        });
        s.Window().Refresh();
        s.Window().ShowHighScores();
        QCOMPARE(s.Shown(), "77");
        delete s.Window().HighScoresWindow();
    }

    void clearScoresShowsZeroOnlyWhenAnsweredYes() {
        for (const bool yes : {false, true}) {
            ScoredRig s(kTable);
            s.Window().ShowHighScores();
            QPointer<QWidget> scores = s.Window().HighScoresWindow();
            s.rig.dialogs.yesNoAnswers = {yes};
            scores->findChild<QAction*>("mnuClearScores")->trigger();
            QCOMPARE(s.rig.dialogs.boxes.size(), std::size_t{1});
            QCOMPARE(s.rig.dialogs.boxes[0].title, "Clear Scores");
            QCOMPARE(s.Held(), yes ? "0" : "900");
            QCOMPARE(s.Shown(), yes ? "0" : "900");
            delete scores.data();
        }
    }

    void anUnreadableTableLeavesTheBestScoreAsItWas() {
        ScoredRig s(kTable);
        QVERIFY(QFile::remove(s.path));
        QVERIFY(QDir().mkpath(s.path));
        s.Window().ShowHighScores();
        QCOMPARE(s.rig.dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(s.rig.dialogs.boxes[0].title, "High Scores");
        QCOMPARE(s.Held(), "4321");
        QCOMPARE(s.Shown(), "4321");
        delete s.Window().HighScoresWindow();
    }

    void theWindowThatGameOverOpensShowsTheTablesBest() {
        // Blocks that all fall into column 0 and never match: the sixteenth
        // cannot leave the top row.
        ScoredRig s(kTable, {{0, 1}, {0, 2}});
        // The score would make the top ten; the player cancels the name.
        s.rig.dialogs.textAnswers = {std::string()};
        s.Window().mnuStart_Click();
        for (int ticks = 0; s.rig.Game().State().Timer1.Fires() && ticks < 1000; ++ticks) {
            s.Window().Timer1_Timer();
        }
        QVERIFY(!s.rig.Game().State().Timer1.Fires());
        QVERIFY(s.Window().HighScoresWindow() != nullptr);
        QCOMPARE(s.Held(), "900");
        QCOMPARE(s.Shown(), "900");
        delete s.Window().HighScoresWindow();
        delete s.Window().SubTotalsWindow();
    }
};

QTEST_MAIN(BestScoreShownTest)
#include "test_best_score_shown.moc"
