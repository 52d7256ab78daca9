// The Sub Totals window: its figures, taken once when it opens, its layout,
// and how it closes.

#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <array>
#include <memory>

#include "ai/placement_chooser.h"
#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "tests/support/counting_ports.h"
#include "tests/support/qtest_dialogs.h"
#include "tests/support/window_frame.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/sub_totals_window.h"

using huestack::DroplingMain;
using huestack::MatchTalliesType;
using huestack::SeededRandom;
using huestack::ui::BreakDown;

namespace {

// The figures in the order the window lists them: six runs, then the dropped
// blocks, each as count then points, and the total last.
constexpr std::array<const char*, 15> kFigureNames = {
    "lblDiag4",  "lblDiag4P",  "lblDiag3",   "lblDiag3P",   "lblHoriz4",
    "lblHoriz4P", "lblHoriz3", "lblHoriz3P", "lblVert4",    "lblVert4P",
    "lblVert3",  "lblVert3P",  "lblDropped", "lblDroppedP", "lblTotalScore"};

constexpr std::array<const char*, 8> kPointsNames = {
    "lblDiag4P", "lblDiag3P", "lblHoriz4P", "lblHoriz3P",
    "lblVert4P", "lblVert3P", "lblDroppedP", "lblTotalScore"};

QLabel* LabelOf(QWidget* window, const char* name) {
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    if (label == nullptr) qFatal("no label %s", name);
    return label;
}

QStringList Figures(QWidget* window) {
    QStringList figures;
    for (const char* name : kFigureNames) figures << LabelOf(window, name)->text();
    return figures;
}

// A game as the window sees it, over the one double of each port; the
// computer player plays its demos. An idle game is one that nothing is
// played through.
struct PlayedGame {
    explicit PlayedGame(std::uint64_t seed) : random(seed) {}
    SeededRandom random;
    huestack::testing::TestDialogs dialogs;
    huestack::testing::CountingWindows windows;
    huestack::testing::CountingProgram program;
    huestack::testing::CountingTable table;
    huestack::ComputerPlayer computer;
    huestack::testing::CountingPlayer player{computer};
    DroplingMain game{huestack::GamePorts{.random = random,
                                          .dialogs = dialogs,
                                          .windows = windows,
                                          .program = program,
                                          .highScores = table,
                                          .placement = player}};
};

struct IdleGame : PlayedGame {
    IdleGame() : PlayedGame(1) {}
};

bool WindowGone(const QPointer<QWidget>& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

}  // namespace

class TestSubTotalsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void figuresAtOpening_data();
    void figuresAtOpening();
    void pointsAddUpToTheTotalAfterAFinishedGame_data();
    void pointsAddUpToTheTotalAfterAFinishedGame();
    void figuresDoNotFollowTheGameWhileOpen();
    void windowLooksAsDesigned();
    void labelsStandWhereTheLayoutPutsThem();
    void clickOutsideTheLabelsCloses();
    void clickOnALabelKeepsItOpen_data();
    void clickOnALabelKeepsItOpen();
    void escapeClosesAndOtherKeysDoNothing();
};

void TestSubTotalsWindow::figuresAtOpening_data() {
    QTest::addColumn<int>("curShape");
    QTest::addColumn<QList<int>>("tallies");  // Diag4 Diag3 Horiz4 Horiz3 Vert4 Vert3
    QTest::addColumn<QString>("score");
    QTest::addColumn<QStringList>("figures");

    const QList<int> none{0, 0, 0, 0, 0, 0};
    const QStringList zeroRuns{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};

    QTest::newRow("before any game") << 0 << none << "0"
                                     << (zeroRuns + QStringList{"0", "0", "0"});
    // The first block of a game is block 2: the count is shown as it stands.
    QTest::newRow("first block falling") << 2 << none << "0"
                                         << (zeroRuns + QStringList{"2", "100", "0"});
    QTest::newRow("second block falling") << 3 << none << "50"
                                          << (zeroRuns + QStringList{"3", "150", "50"});
    // From the third block on, the wiped bonus of the first and block 1 are
    // left out.
    QTest::newRow("third block falling") << 4 << none << "100"
                                         << (zeroRuns + QStringList{"2", "100", "100"});
    // Every tally a different number, so that a line showing another line's
    // tally or points per item shows up.
    QTest::newRow("every kind of run")
        << 52 << QList<int>{1, 2, 3, 4, 5, 6} << "26000"
        << QStringList{"1", "2000", "2", "2000", "3", "6000", "4", "4000",
                       "5", "10000", "6", "1500", "50", "2500", "26000"};
    // A tally holds at most 32767; its points go far past what 16 bits hold.
    QTest::newRow("a very long game")
        << 70002 << QList<int>{0, 0, 0, 0, 32767, 0} << "69034000"
        << QStringList{"0", "0", "0", "0", "0", "0", "0", "0",
                       "32767", "65534000", "0", "0", "70000", "3500000", "69034000"};
}

void TestSubTotalsWindow::figuresAtOpening() {
    QFETCH(int, curShape);
    QFETCH(QList<int>, tallies);
    QFETCH(QString, score);
    QFETCH(QStringList, figures);

    huestack::GameState game;
    game.CurShape = curShape;
    for (const huestack::RunKind kind : huestack::kRunKinds) {
        const int tally = tallies[static_cast<int>(huestack::IndexOf(kind))];
        game.MatchTallies[kind] = static_cast<std::int16_t>(tally);
    }
    game.lblScore.SetText(score.toStdString());

    QWidget mainWindow;
    auto* window = new BreakDown(game, &mainWindow);
    QCOMPARE(Figures(window), figures);
}

void TestSubTotalsWindow::pointsAddUpToTheTotalAfterAFinishedGame_data() {
    QTest::addColumn<bool>("demo");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("fast demo") << true << quint64{7};
    QTest::newRow("another fast demo") << true << quint64{2024};
    QTest::newRow("player dropping every block") << false << quint64{11};
}

void TestSubTotalsWindow::pointsAddUpToTheTotalAfterAFinishedGame() {
    QFETCH(bool, demo);
    QFETCH(quint64, seed);

    PlayedGame played(seed);
    DroplingMain& game = played.game;
    if (demo) {
        game.StartGame(huestack::GameMode::FastDemo);
        for (int tick = 0; tick < 2'000'000 && game.State().Timer2.Enabled; ++tick) game.Timer2_Timer();
        QVERIFY2(!game.State().Timer2.Enabled, "the demo never ended");
    } else {
        game.StartGame(huestack::GameMode::Player);
        for (int tick = 0; tick < 100'000 && game.State().Timer1.Enabled; ++tick) {
            game.Command1_KeyPress(huestack::kKeyDrop);
            game.Timer1_Timer();
        }
        QVERIFY2(!game.State().Timer1.Enabled, "the game never ended");
    }
    const MatchTalliesType& t = game.State().MatchTallies;
    QVERIFY2(!(t == MatchTalliesType{}),
             "the game removed no run, so the points column proves little");

    QWidget mainWindow;
    auto* window = new BreakDown(game.State(), &mainWindow);
    qint64 sum = 0;
    for (std::size_t i = 0; i + 1 < kPointsNames.size(); ++i) {
        bool ok = false;
        sum += LabelOf(window, kPointsNames[i])->text().toLongLong(&ok);
        QVERIFY(ok);
    }
    const QString total = LabelOf(window, "lblTotalScore")->text();
    QCOMPARE(total, QString::fromStdString(game.State().lblScore.Text()));
    QCOMPARE(QString::number(sum), total);
}

void TestSubTotalsWindow::figuresDoNotFollowTheGameWhileOpen() {
    PlayedGame played(5);
    DroplingMain& game = played.game;
    game.StartGame(huestack::GameMode::Player);
    for (int i = 0; i < 40; ++i) {
        game.Command1_KeyPress(huestack::kKeyDrop);
        game.Timer1_Timer();
    }

    QWidget mainWindow;
    QPointer<QWidget> window = new BreakDown(game.State(), &mainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList atOpening = Figures(window);
    QCOMPARE(atOpening.last(), QString::fromStdString(game.State().lblScore.Text()));

    const std::string scoreAtOpening = game.State().lblScore.Text();
    for (int i = 0; i < 20 && game.State().Timer1.Enabled; ++i) {
        game.Command1_KeyPress(huestack::kKeyDrop);
        game.Timer1_Timer();
        QCoreApplication::processEvents();
    }
    QVERIFY(game.State().lblScore.Text() != scoreAtOpening);
    QCOMPARE(Figures(window), atOpening);

    // Closed and opened again, it takes the figures of that moment.
    window->close();
    QTRY_VERIFY(WindowGone(window));
    auto* reopened = new BreakDown(game.State(), &mainWindow);
    QCOMPARE(Figures(reopened).last(), QString::fromStdString(game.State().lblScore.Text()));
    QVERIFY(Figures(reopened) != atOpening);
}

void TestSubTotalsWindow::windowLooksAsDesigned() {
    IdleGame idle;
    QWidget mainWindow;
    auto* window = new BreakDown(idle.game.State(), &mainWindow);

    QCOMPARE(window->windowTitle(), QString("Sub Totals"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), &mainWindow);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FRAME(*window, {.movable = true, .taskbarEntry = true});
    QVERIFY(!window->windowIcon().isNull());

    // A client area of 5220 x 3270 twips; the window at left 2130, top 2010.
    QCOMPARE(window->size(), QSize(348, 218));
    QCOMPARE(window->pos(), QPoint(142, 134));
    QCOMPARE(window->minimumSize(), QSize(348, 218));
    QCOMPARE(window->maximumSize(), QSize(348, 218));
}

void TestSubTotalsWindow::labelsStandWhereTheLayoutPutsThem() {
    IdleGame idle;
    QWidget mainWindow;
    auto* window = new BreakDown(idle.game.State(), &mainWindow);

    struct Row {
        const char* textName;
        const char* text;
        int textLeft;
        int designedWidth;  // twips
        int top;            // twips
        const char* countName;
        const char* equalsName;
        const char* pointsName;
    };
    const Row rows[] = {
        {"Label1", "4 in a row diagonal : ", 360, 2055, 240, "lblDiag4", "Label9", "lblDiag4P"},
        {"Label2", "3 in a row diagonal : ", 360, 2055, 600, "lblDiag3", "Label14", "lblDiag3P"},
        {"Label3", "4 in a row horizontal : ", 240, 2190, 960, "lblHoriz4", "Label13", "lblHoriz4P"},
        {"Label4", "3 in a row horizontal : ", 240, 2190, 1320, "lblHoriz3", "Label12", "lblHoriz3P"},
        {"Label5", "4 in a row vertical : ", 480, 1965, 1680, "lblVert4", "Label11", "lblVert4P"},
        {"Label6", "3 in a row vertical : ", 480, 1965, 2040, "lblVert3", "Label10", "lblVert3P"},
        {"Label20", "Total blocks dropped :", 120, 2235, 2400, "lblDropped", "Label22", "lblDroppedP"},
        {"Label7", "Total Score :", 1080, 1290, 2760, nullptr, "Label24", "lblTotalScore"},
    };

    auto checkFont = [](QLabel* label, double points) {
        QCOMPARE(label->font().family(), QString("Times New Roman"));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSizeF(), points);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    };

    for (const Row& row : rows) {
        const int top = row.top / 15;
        QLabel* text = LabelOf(window, row.textName);
        QCOMPARE(text->text(), QString(row.text));
        checkFont(text, 12.0);
        QCOMPARE(text->pos(), QPoint(row.textLeft / 15, top));
        // Sized to its text: with the stand-in font it comes out close to the
        // width the window was designed with.
        QVERIFY2(qAbs(text->width() - row.designedWidth / 15) <= row.designedWidth / 15 / 12,
                 qPrintable(QString("%1 is %2 wide").arg(row.textName).arg(text->width())));
        QVERIFY2(qAbs(text->height() - 285 / 15) <= 2,
                 qPrintable(QString("%1 is %2 high").arg(row.textName).arg(text->height())));

        if (row.countName != nullptr) {
            QLabel* count = LabelOf(window, row.countName);
            checkFont(count, 12.0);
            QCOMPARE(count->geometry(), QRect(168, top, 46, 19));
            QCOMPARE(count->alignment(), Qt::AlignHCenter | Qt::AlignTop);
            QCOMPARE(count->frameShape(), QFrame::NoFrame);
        }
        QLabel* equals = LabelOf(window, row.equalsName);
        QCOMPARE(equals->text(), QString("="));
        checkFont(equals, 15.75);
        QCOMPARE(equals->geometry(), QRect(224, top, 12, 24));

        QLabel* points = LabelOf(window, row.pointsName);
        checkFont(points, 12.0);
        QCOMPARE(points->geometry(), QRect(248, top, 86, 19));
        QCOMPARE(points->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(points->frameShape(), QFrame::NoFrame);
    }
    QCOMPARE(window->findChildren<QLabel*>().size(), 8 + 7 + 8 + 8);
}

void TestSubTotalsWindow::clickOutsideTheLabelsCloses() {
    IdleGame idle;
    QWidget mainWindow;
    // Free places: the top margin, the left margin beside a text, the gap
    // between two lines, the right margin and the bottom.
    const QPoint places[] = {{2, 2}, {12, 20}, {100, 37}, {344, 100}, {100, 216}};
    for (const QPoint& place : places) {
        QPointer<QWidget> window = new BreakDown(idle.game.State(), &mainWindow);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->childAt(place), nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, place);
        QTRY_VERIFY2(WindowGone(window), qPrintable(QString("click at %1,%2").arg(place.x()).arg(place.y())));
    }
}

void TestSubTotalsWindow::clickOnALabelKeepsItOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a text") << "Label3";
    QTest::newRow("a count") << "lblVert3";
    QTest::newRow("an equals sign") << "Label24";
    QTest::newRow("the total") << "lblTotalScore";
}

void TestSubTotalsWindow::clickOnALabelKeepsItOpen() {
    QFETCH(QString, name);
    IdleGame idle;
    QWidget mainWindow;
    QPointer<QWidget> window = new BreakDown(idle.game.State(), &mainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QLabel* label = LabelOf(window, qPrintable(name));
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());
    delete window;
}

void TestSubTotalsWindow::escapeClosesAndOtherKeysDoNothing() {
    IdleGame idle;
    QWidget mainWindow;
    QPointer<QWidget> window = new BreakDown(idle.game.State(), &mainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    for (Qt::Key key : {Qt::Key_5, Qt::Key_Space, Qt::Key_A, Qt::Key_Return, Qt::Key_Enter,
                        Qt::Key_0}) {
        QTest::keyClick(window, key);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());

    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(WindowGone(window));
}

QTEST_MAIN(TestSubTotalsWindow)
#include "test_sub_totals_window.moc"
