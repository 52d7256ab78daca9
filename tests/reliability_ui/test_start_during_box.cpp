// The real main window: a start command whose best-score read opens a box
// (a score file that cannot be read) while a game is running. The box runs
// the event loop, as a modal box does; the abandoned game must not tick in
// it, let alone reach its game over there.

#include <QtTest>

#include <optional>
#include <string>

#include "ai/placement_chooser.h"
#include "game/random_sources.h"
#include "ui/dropling_main_window.h"

namespace {

using huestack::ui::DroplingMainWindow;

// Fails every best-score read after the first with a box, as the score book
// does when its file has become unreadable.
class FailingTable final : public huestack::HighScorePort {
public:
    DroplingMainWindow* window = nullptr;
    int reads = 0;
    int entryTests = 0;

    void InitHighScoreFile() override {}
    std::optional<std::int32_t> BestStoredScore() override {
        if (++reads == 1 || window == nullptr) return 0;
        window->Dialogs().ShowMessage("The score file cannot be read.", "High Scores");
        return std::nullopt;
    }
    bool NewHighScore(double) override {
        ++entryTests;
        return false;
    }
    void UpdateHighScore(bool, double, double) override {}
};

// A box that stays open for a while with the event loop running, and notes
// what the game did meanwhile.
class SlowBoxes final : public huestack::DialogPort {
public:
    DroplingMainWindow* window = nullptr;
    int boxes = 0;
    bool timerRanInBox = false;
    bool gameMovedInBox = false;

    void ShowMessage(std::string_view, std::string_view) override {
        ++boxes;
        const huestack::DroplingMain& game = window->Game();
        const std::int32_t block = game.CurShape;
        const std::int32_t top = game.FallingBlock().Top;
        timerRanInBox = timerRanInBox || window->Timer1().isActive() || window->Timer2().isActive();
        QTest::qWait(400);
        gameMovedInBox = gameMovedInBox || game.CurShape != block || game.FallingBlock().Top != top;
    }
    bool AskYesNo(std::string_view text, std::string_view) override {
        QTest::qFail(("unexpected question: " + std::string(text)).c_str(), __FILE__, __LINE__);
        return false;
    }
    std::string AskText(std::string_view prompt, std::string_view, std::string_view) override {
        QTest::qFail(("unexpected text box: " + std::string(prompt)).c_str(), __FILE__, __LINE__);
        return {};
    }
};

}  // namespace

class TestStartDuringBox : public QObject {
    Q_OBJECT
private slots:
    void theAbandonedGameStandsStillWhileTheBoxIsOpen_data();
    void theAbandonedGameStandsStillWhileTheBoxIsOpen();
};

void TestStartDuringBox::theAbandonedGameStandsStillWhileTheBoxIsOpen_data() {
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("started");
    for (const char* running : {"mnuStart", "mnuSlowDemo"}) {
        for (const char* started : {"mnuStart", "mnuFastDemo", "mnuSlowDemo"}) {
            QTest::newRow((std::string(started) + " during " + running).c_str())
                << QString(running) << QString(started);
        }
    }
}

void TestStartDuringBox::theAbandonedGameStandsStillWhileTheBoxIsOpen() {
    QFETCH(QString, running);
    QFETCH(QString, started);
    QTemporaryDir folder;
    huestack::SeededRandom random(11);
    huestack::ComputerPlayer player;
    FailingTable table;
    SlowBoxes boxes;
    huestack::ui::MainWindowPorts ports{.random = random, .placement = player};
    ports.dialogs = &boxes;
    ports.highScores = &table;
    ports.scoreFile = folder.filePath("DroplingHighScore.dat").toStdString();
    DroplingMainWindow window(ports);
    table.window = &window;
    boxes.window = &window;
    window.show();

    auto start = [&window](const QString& command) {
        if (command == "mnuStart") window.mnuStart_Click();
        if (command == "mnuFastDemo") window.mnuFastDemo_Click();
        if (command == "mnuSlowDemo") window.mnuSlowDemo_Click();
    };
    start(running);
    QCOMPARE(boxes.boxes, 1);
    boxes = SlowBoxes{};
    boxes.window = &window;
    QVERIFY(window.Timer1().isActive() || window.Timer2().isActive());

    start(started);
    QCOMPARE(boxes.boxes, 1);
    QVERIFY2(!boxes.timerRanInBox, "a timer of the abandoned game ran while the box was open");
    QVERIFY2(!boxes.gameMovedInBox, "the abandoned game ticked inside the box");
    QCOMPARE(table.entryTests, 0);
    QCOMPARE(window.Game().CurShape, 2);
    QCOMPARE(window.Timer1().isActive(), started == "mnuStart");
    QCOMPARE(window.Timer2().isActive(), started != "mnuStart");
}

QTEST_MAIN(TestStartDuringBox)
#include "test_start_during_box.moc"
