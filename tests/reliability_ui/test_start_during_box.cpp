// The real main window: a start command whose best-score read opens a box
// (a score file that cannot be read) while a game is running. The box runs
// the event loop, as a modal box does; the abandoned game must not tick in
// it, let alone reach its game over there.

#include <QtTest>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "game/random_sources.h"
#include "tests/support/test_window.h"
#include "ui/windows/dropling_main_window.h"

namespace {

using huestack::ui::DroplingMainWindow;

// What the game did while the boxes were open. Each box stays open for a
// while with the event loop running, as a modal box does.
struct InBoxes {
    int boxes = 0;
    bool timerRanInBox = false;
    bool gameMovedInBox = false;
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
    huestack::SeededRandom random(11);
    huestack::testing::TestWindow parts(random);
    DroplingMainWindow& window = *parts.window;
    InBoxes seen;
    parts.dialogs.whileOpen = [&](huestack::testing::ScriptedDialogs::Box&) {
        ++seen.boxes;
        const huestack::DroplingMain& game = window.Game();
        const std::int32_t block = game.State().CurShape;
        const std::int32_t top = game.State().FallingBlock().Top;
        seen.timerRanInBox = seen.timerRanInBox || window.Timer1().isActive() || window.Timer2().isActive();
        QTest::qWait(400);
        seen.gameMovedInBox =
            seen.gameMovedInBox || game.State().CurShape != block || game.State().FallingBlock().Top != top;
    };
    window.show();
    // From now on the score file cannot be read, each time for another
    // reason, so that the score book tells each start of it.
    const std::filesystem::path path = parts.scoreFile;
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);

    auto start = [&window](const QString& command) {
        if (command == "mnuStart") window.mnuStart_Click();
        if (command == "mnuFastDemo") window.mnuFastDemo_Click();
        if (command == "mnuSlowDemo") window.mnuSlowDemo_Click();
    };
    start(running);
    QCOMPARE(seen.boxes, 1);
    seen = InBoxes{};
    QVERIFY(window.Timer1().isActive() || window.Timer2().isActive());
    std::filesystem::remove(path);
    QCOMPARE(::mkfifo(path.c_str(), 0644), 0);

    start(started);
    QCOMPARE(seen.boxes, 1);
    QVERIFY2(!seen.timerRanInBox, "a timer of the abandoned game ran while the box was open");
    QVERIFY2(!seen.gameMovedInBox, "the abandoned game ticked inside the box");
    // The abandoned game reached no game over.
    QVERIFY(parts.windows.opened.empty());
    QCOMPARE(parts.dialogs.Messages().size(), std::size_t{2});
    QCOMPARE(window.Game().State().CurShape, 2);
    QCOMPARE(window.Timer1().isActive(), started == "mnuStart");
    QCOMPARE(window.Timer2().isActive(), started != "mnuStart");
}

QTEST_MAIN(TestStartDuringBox)
#include "test_start_during_box.moc"
