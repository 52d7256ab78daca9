// The real main window while another copy of the game keeps the table's
// folder locked for long: hundreds of game overs and Clear Scores each wait
// their while and say so, and cost the program no more than the first did;
// the window still answers at the end. And a first start that found the
// folder locked enters the first score once the other copy lets go.

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "scores/high_score_record.h"
#include "scores/record_file.h"
#include "tests/reliability/lock_holder.h"
#include "tests/support/scripted_spawns.h"
#include "tests/support/test_window.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/high_scores_window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using huestack::HighScoreFile;
using huestack::HighScoreRecord;
using huestack::reliability::Holdings;
using huestack::reliability::LockHolder;
using huestack::ui::Dropling2;

constexpr char kInUse[] = "the table is in use by another copy of the game";

// The player's wait is 2 s; the test's is short, so that hundreds of them
// take seconds. What is counted does not depend on how long each one is.
constexpr auto kTestPatience = 10ms;

HighScoreRecord Ann() {
    HighScoreRecord ann;
    ann.SetPlayerName("Ann");
    ann.Score = 5000;
    ann.Level = 3;
    return ann;
}

// The main window with its real High Scores and Sub Totals windows; its
// blocks all come down column 0 in two colours that never match, so each game
// ends after a few blocks with a score that makes a table of two entries.
struct Game {
    explicit Game(const fs::path& scoreFile, std::vector<HighScoreRecord> table = {})
        : parts(spawns, {.realWindows = true,
                         .scoreFile = scoreFile,
                         .table = std::move(table),
                         .lockPatience = kTestPatience}),
          window(parts.window.get()) {}

    // New Game, then ticks until the game is over.
    void PlayToGameOver() {
        window->mnuStart_Click();
        for (int ticks = 0; window->Timer1().isActive() && ticks < 1000; ++ticks) window->Timer1_Timer();
    }

    // File > Clear Scores on the High Scores window, answered Yes.
    void ClearScores() {
        window->ShowHighScores();
        auto* scores = qobject_cast<Dropling2*>(window->HighScoresWindow());
        QVERIFY(scores != nullptr);
        parts.dialogs.yesNoAnswers.push_back(true);
        QAction* clear = scores->findChild<QAction*>(QStringLiteral("mnuClearScores"));
        QVERIFY(clear != nullptr);
        clear->trigger();
    }

    // The windows of the game over go, so that the next one loads its table.
    void CloseSecondaryWindows() {
        for (QWidget* other : {window->HighScoresWindow(), window->SubTotalsWindow()}) {
            if (other != nullptr) other->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<std::string> Messages() const { return parts.dialogs.MessageTexts(); }

    huestack::ScriptedSpawns spawns{{{0, 1}, {0, 2}}};
    huestack::testing::TestWindow parts;
    huestack::ui::DroplingMainWindow* window;
};

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The wait left in the queue goes once the holder lets go.
bool BackTo(const Holdings& rest) {
    for (int i = 0; i < 1000; ++i) {
        const Holdings now;
        if (now.threads <= rest.threads && now.descriptors <= rest.descriptors) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

}  // namespace

class TestLockHeldForLong : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hundredsOfWaitsCostOneThreadAndOneDescriptor();
    void aFirstStartWhileLockedEntersTheFirstScoreOnceTheOtherCopyLetsGo();
};

void TestLockHeldForLong::initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("huestack"));
    huestack::ui::RegisterFontSubstitutes();
}

void TestLockHeldForLong::hundredsOfWaitsCostOneThreadAndOneDescriptor() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path path = fs::path(folder.path().toStdString()) / "DroplingHighScore.dat";
    Game game(path, {Ann(), HighScoreRecord::Blank()});
    game.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(game.window));

    // Once through everything unlocked first, so that whatever Qt makes
    // the first time a window opens is there before the count.
    game.parts.dialogs.textAnswers.push_back("Zed");
    game.PlayToGameOver();
    game.CloseSecondaryWindows();
    game.ClearScores();
    game.CloseSecondaryWindows();
    QCOMPARE(game.Messages(), std::vector<std::string>{});
    HighScoreFile(path).Replace(std::vector<HighScoreRecord>{Ann(), HighScoreRecord::Blank()});
    const std::string before = FileBytes(path);

    const Holdings rest;
    LockHolder holder(path.parent_path(), 3600);
    QVERIFY(holder.Locked());
    constexpr int kAttempts = 300;
    Holdings most = rest;
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::size_t told = game.Messages().size();
        if (attempt % 2 == 0) {
            // The score makes the top ten: the name box, then the entry and
            // the High Scores window's rewrite both wait and give up.
            game.parts.dialogs.textAnswers.push_back("Zed");
            game.PlayToGameOver();
        } else {
            game.ClearScores();
        }
        game.CloseSecondaryWindows();
        const std::vector<std::string> messages = game.Messages();
        QVERIFY2(messages.size() > told, qPrintable(QString("attempt %1 told nothing").arg(attempt)));
        QVERIFY2(messages[told].find(kInUse) != std::string::npos, messages[told].c_str());

        const Holdings now;
        most.threads = std::max(most.threads, now.threads);
        most.descriptors = std::max(most.descriptors, now.descriptors);
        if (now.threads > rest.threads + 1 || now.descriptors > rest.descriptors + 1) {
            QFAIL(qPrintable(QString("after attempt %1: %2 threads and %3 descriptors, %4 and %5 at rest")
                                 .arg(attempt)
                                 .arg(now.threads)
                                 .arg(now.descriptors)
                                 .arg(rest.threads)
                                 .arg(rest.descriptors)));
        }
    }
    std::printf("[figures] %d game overs and Clear Scores under a held lock (%lld ms each wait): %.1f s; "
                "at most %zu threads and %zu descriptors, %zu and %zu at rest\n",
                kAttempts, static_cast<long long>(kTestPatience.count()),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), most.threads,
                most.descriptors, rest.threads, rest.descriptors);
    QVERIFY(holder.StillHolding());
    QCOMPARE(FileBytes(path), before);

    // The window still answers: the keyboard is with the game, where
    // Escape ends the program at once.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(game.window->Command1()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(game.parts.program.ends, 1);

    // The other copy lets go: the wait goes, and the next change goes through.
    holder.LetGo();
    QVERIFY2(BackTo(rest), "the wait outlived the other copy's lock");
    game.ClearScores();
    const auto blank = HighScoreRecord::Blank().Encode();
    QCOMPARE(FileBytes(path), std::string(blank.begin(), blank.end()));
}

void TestLockHeldForLong::aFirstStartWhileLockedEntersTheFirstScoreOnceTheOtherCopyLetsGo() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const fs::path path = fs::path(folder.path().toStdString()) / "DroplingHighScore.dat";
    LockHolder holder(path.parent_path());
    QVERIFY(holder.Locked());
    Game game(path);
    QCOMPARE(game.Messages().size(), std::size_t{1});
    QVERIFY(game.Messages()[0].find(kInUse) != std::string::npos);

    holder.LetGo();
    game.parts.dialogs.textAnswers.push_back("Zed");
    game.PlayToGameOver();
    const auto questions = game.parts.dialogs.Questions();
    QCOMPARE(questions.size(), std::size_t{1});
    QCOMPARE(questions[0].kind, std::string("text"));
    QCOMPARE(game.Messages().size(), std::size_t{1});

    // The High Scores window has sorted the table: the entry first.
    const std::vector<huestack::HighScoreRecord> stored = HighScoreFile(path).Read().records;
    QCOMPARE(stored.size(), std::size_t{10});
    HighScoreRecord zed;
    zed.SetPlayerName("Zed");
    QVERIFY(stored[0].PlayerName == zed.PlayerName);
    QCOMPARE(std::to_string(stored[0].Score), game.window->Game().State().lblScore.Text());
}

QTEST_MAIN(TestLockHeldForLong)
#include "test_lock_held_for_long.moc"
