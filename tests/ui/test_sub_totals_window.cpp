// The Sub Totals window: its figures, taken once when it opens, its layout,
// and how it closes.

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ai/placement_chooser.h"
#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "game/run_kinds.h"
#include "tests/support/counting_ports.h"
#include "tests/support/qtest_dialogs.h"
#include "tests/support/window_frame.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/sub_totals_window.h"

using huestack::DroplingMain;
using huestack::MatchTalliesType;
using huestack::RunKindRow;
using huestack::SeededRandom;
using huestack::ui::BreakDown;

namespace {

// The kinds of run as the player reads them in the window, one line each
// from the top: what the game's table of kinds must say. The rest of these
// tests take the kinds from that table, so a kind added there is covered
// by them, and fails here until its line is written down.
struct ReadLine {
    const char* name;
    const char* caption;  // its trailing blank is part of the text
    int pointsPerRun;
};
constexpr ReadLine kLinesAsRead[] = {
    {"Diag4", "4 in a row diagonal : ", 2000},    {"Diag3", "3 in a row diagonal : ", 1000},
    {"Horiz4", "4 in a row horizontal : ", 2000}, {"Horiz3", "3 in a row horizontal : ", 1000},
    {"Vert4", "4 in a row vertical : ", 2000},    {"Vert3", "3 in a row vertical : ", 250},
};

QString CountName(const RunKindRow& row) { return "lbl" + QString::fromUtf8(row.name.data(), row.name.size()); }
QString PointsName(const RunKindRow& row) { return CountName(row) + "P"; }

// The figures in the order the window lists them: a line for every kind of
// run, then the dropped blocks, each as count then points, and the total last.
QStringList FigureNames() {
    QStringList names;
    for (const RunKindRow& row : huestack::kRunKindRows) names << CountName(row) << PointsName(row);
    return names << "lblDropped" << "lblDroppedP" << "lblTotalScore";
}

// The points column: every kind's points, the dropped blocks' and the total.
QStringList PointsNames() {
    QStringList names;
    for (const RunKindRow& row : huestack::kRunKindRows) names << PointsName(row);
    return names << "lblDroppedP" << "lblTotalScore";
}

QLabel* LabelOf(QWidget* window, const QString& name) {
    auto* label = window->findChild<QLabel*>(name);
    if (label == nullptr) qFatal("no label %s", qPrintable(name));
    return label;
}

QStringList Figures(QWidget* window) {
    QStringList figures;
    for (const QString& name : FigureNames()) figures << LabelOf(window, name)->text();
    return figures;
}

// A tally for every kind, in the table's order.
using Tallies = QList<int>;
Tallies EveryKind(int tally) { return Tallies(static_cast<qsizetype>(huestack::kRunKindCount), tally); }
// Every kind a tally of its own, 1 for the first, 2 for the next ..., so
// that a line showing another line's tally or points per run shows up.
Tallies EachKindItsOwn() {
    Tallies tallies;
    for (std::size_t k = 0; k < huestack::kRunKindCount; ++k) tallies << static_cast<int>(k + 1);
    return tallies;
}
// What the window shows for those tallies, a count and its points for every
// kind, and the sum of the points.
QStringList RunFigures(const Tallies& tallies, qint64& points) {
    QStringList figures;
    points = 0;
    for (std::size_t k = 0; k < huestack::kRunKindCount; ++k) {
        const qint64 worth = qint64{tallies[static_cast<qsizetype>(k)]} * huestack::kRunKindRows[k].points;
        figures << QString::number(tallies[static_cast<qsizetype>(k)]) << QString::number(worth);
        points += worth;
    }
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

// The window as drawn, read back: the lettering is dark on a light ground,
// and a line of text is a band of rows with ink in them. Within a band, ink
// columns closer than a few pixels belong to one piece (a word, a number).
struct InkSpan {
    int left;
    int right;
};
struct InkLine {
    int top;
    int bottom;
    std::vector<InkSpan> spans;
};

bool IsInk(QRgb pixel) { return qGray(pixel) < 128; }

std::vector<InkLine> InkLines(const QImage& image) {
    constexpr int kGapBetweenPieces = 8;  // pixels; wider than a space
    std::vector<InkLine> lines;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) ink = IsInk(image.pixel(x, y));
        if (!ink) continue;
        if (!lines.empty() && lines.back().bottom == y - 1) {
            lines.back().bottom = y;
        } else {
            lines.push_back({y, y, {}});
        }
    }
    for (InkLine& line : lines) {
        int lastInk = -kGapBetweenPieces - 1;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = line.top; y <= line.bottom && !ink; ++y) ink = IsInk(image.pixel(x, y));
            if (!ink) continue;
            if (x - lastInk > kGapBetweenPieces) {
                line.spans.push_back({x, x});
            } else {
                line.spans.back().right = x;
            }
            lastInk = x;
        }
    }
    return lines;
}

}  // namespace

class TestSubTotalsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void theKindsAreTheLinesThePlayerReads();
    void figuresAtOpening_data();
    void figuresAtOpening();
    void pointsAddUpToTheTotalAfterAFinishedGame_data();
    void pointsAddUpToTheTotalAfterAFinishedGame();
    void figuresDoNotFollowTheGameWhileOpen();
    void windowLooksAsDesigned();
    void eachLineShowsItsCountAndPointsBesideItsCaption();
    void labelsWearTheWindowsFonts();
    void clickOutsideTheLabelsCloses();
    void clickOnALabelKeepsItOpen_data();
    void clickOnALabelKeepsItOpen();
    void escapeClosesAndOtherKeysDoNothing();
};

void TestSubTotalsWindow::theKindsAreTheLinesThePlayerReads() {
    QCOMPARE(huestack::kRunKindCount, std::size(kLinesAsRead));
    for (std::size_t k = 0; k < huestack::kRunKindCount; ++k) {
        const RunKindRow& row = huestack::kRunKindRows[k];
        const ReadLine& line = kLinesAsRead[k];
        QCOMPARE(QString::fromUtf8(row.name.data(), row.name.size()), QString(line.name));
        QCOMPARE(QString::fromUtf8(row.caption.data(), row.caption.size()), QString(line.caption));
        QCOMPARE(row.points, line.pointsPerRun);
    }
}

void TestSubTotalsWindow::figuresAtOpening_data() {
    QTest::addColumn<int>("curShape");
    QTest::addColumn<Tallies>("tallies");  // in the order of the table of kinds
    QTest::addColumn<QStringList>("dropped");  // count, points
    QTest::addColumn<QString>("score");

    QTest::newRow("before any game") << 0 << EveryKind(0) << QStringList{"0", "0"} << "0";
    // The first block of a game is block 2: the count is shown as it stands.
    QTest::newRow("first block falling") << 2 << EveryKind(0) << QStringList{"2", "100"} << "0";
    QTest::newRow("second block falling") << 3 << EveryKind(0) << QStringList{"3", "150"} << "50";
    // From the third block on, the wiped bonus of the first and block 1 are
    // left out.
    QTest::newRow("third block falling") << 4 << EveryKind(0) << QStringList{"2", "100"} << "100";
    QTest::newRow("every kind of run") << 52 << EachKindItsOwn() << QStringList{"50", "2500"} << "";
    // A tally holds at most 32767; its points go far past what 16 bits hold.
    QTest::newRow("a very long game") << 70002 << EveryKind(MatchTalliesType::kMost)
                                      << QStringList{"70000", "3500000"} << "";
}

void TestSubTotalsWindow::figuresAtOpening() {
    QFETCH(int, curShape);
    QFETCH(Tallies, tallies);
    QFETCH(QStringList, dropped);
    QFETCH(QString, score);
    QCOMPARE(tallies.size(), static_cast<qsizetype>(huestack::kRunKindCount));

    qint64 runPoints = 0;
    QStringList figures = RunFigures(tallies, runPoints) + dropped;
    // A game's score when the row gives none: its runs and blocks.
    if (score.isEmpty()) score = QString::number(runPoints + dropped[1].toLongLong());
    figures << score;

    huestack::GameState game;
    game.CurShape = curShape;
    for (const huestack::RunKind kind : huestack::kRunKinds) {
        game.MatchTallies[kind] = static_cast<std::int16_t>(tallies[static_cast<qsizetype>(huestack::IndexOf(kind))]);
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
    const QStringList points = PointsNames();
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        bool ok = false;
        sum += LabelOf(window, points[i])->text().toLongLong(&ok);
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

void TestSubTotalsWindow::eachLineShowsItsCountAndPointsBesideItsCaption() {
    // Every tally a different number, so that a count shown on another
    // kind's line shows up.
    const Tallies tallies = EachKindItsOwn();
    huestack::GameState game;
    game.CurShape = 52;
    for (const huestack::RunKind kind : huestack::kRunKinds) {
        game.MatchTallies[kind] = static_cast<std::int16_t>(tallies[static_cast<qsizetype>(huestack::IndexOf(kind))]);
    }
    game.lblScore.SetText("26000");

    QWidget mainWindow;
    QPointer<QWidget> window = new BreakDown(game, &mainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage screen = window->grab().toImage();
    QCOMPARE(screen.size(), window->size() * window->devicePixelRatio());
    const std::vector<InkLine> lines = InkLines(screen);

    // What the player reads, line by line from the top: the caption, the
    // count, "=", the points.
    struct Shown {
        QString caption;
        QString count;  // none on the total's line
        QString points;
    };
    std::vector<Shown> expected;
    qint64 runPoints = 0;
    const QStringList runFigures = RunFigures(tallies, runPoints);
    for (std::size_t k = 0; k < huestack::kRunKindCount; ++k) {
        const std::string_view caption = huestack::kRunKindRows[k].caption;
        expected.push_back({QString::fromUtf8(caption.data(), caption.size()),
                            runFigures[static_cast<qsizetype>(2 * k)], runFigures[static_cast<qsizetype>(2 * k + 1)]});
    }
    expected.push_back({"Total blocks dropped :", "50", "2500"});
    expected.push_back({"Total Score :", {}, "26000"});
    QCOMPARE(lines.size(), expected.size());

    // The drawn pieces of each line, from the left, by the label each is
    // drawn in.
    std::vector<int> countCentres;
    std::vector<int> equalsCentres;
    std::vector<int> pointsCentres;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const InkLine& line = lines[k];
        const Shown& want = expected[k];
        const QString where = QString("line %1 (rows %2 to %3)").arg(k).arg(line.top).arg(line.bottom);
        QStringList read;
        std::vector<int> centres;
        const QLabel* previous = nullptr;
        for (const InkSpan& span : line.spans) {
            const QPoint middle((span.left + span.right) / 2, (line.top + line.bottom) / 2);
            const QPoint place = middle / window->devicePixelRatio();
            const auto* label = qobject_cast<const QLabel*>(window->childAt(place));
            QVERIFY2(label != nullptr, qPrintable(where + ": ink outside every label"));
            // A caption's words are drawn apart; they are one label.
            if (label == previous) continue;
            previous = label;
            read << label->text();
            centres.push_back(middle.x());
        }
        QStringList wanted{want.caption};
        if (!want.count.isNull()) wanted << want.count;
        wanted << "=" << want.points;
        QVERIFY2(read == wanted, qPrintable(where + " reads " + read.join(" | ")));

        // The counts, the equals signs and the points each stand centred in
        // a column of their own, whatever their width.
        if (!want.count.isNull()) countCentres.push_back(centres[1]);
        equalsCentres.push_back(centres[centres.size() - 2]);
        pointsCentres.push_back(centres.back());
        if (k > 0) QVERIFY2(line.top > lines[k - 1].bottom, qPrintable(where + " overlaps the line above"));
    }
    for (const std::vector<int>* column : {&countCentres, &equalsCentres, &pointsCentres}) {
        const auto [low, high] = std::minmax_element(column->begin(), column->end());
        QVERIFY2(*high - *low <= 2,
                 qPrintable(QString("a column wanders from x %1 to %2").arg(*low).arg(*high)));
    }
    QVERIFY(countCentres.front() < equalsCentres.front());
    QVERIFY(equalsCentres.front() < pointsCentres.front());
}

void TestSubTotalsWindow::labelsWearTheWindowsFonts() {
    IdleGame idle;
    QWidget mainWindow;
    auto* window = new BreakDown(idle.game.State(), &mainWindow);
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel* label : labels) {
        const QString name = label->objectName();
        QCOMPARE(label->font().family(), QString("Times New Roman"));
        QVERIFY2(label->font().bold(), qPrintable(name));
        QCOMPARE(label->font().pointSizeF(), label->text() == "=" ? 15.75 : 12.0);
        QVERIFY2(label->autoFillBackground(), qPrintable(name));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
    }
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

    QLabel* label = LabelOf(window, name);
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
