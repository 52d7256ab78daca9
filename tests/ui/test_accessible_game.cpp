// What a screen reader is told of the game, asked of Qt's accessibility
// interfaces the way its bridge to the desktop's bus asks them: the windows as
// frames with their titles, the counters with their captions, the well and
// the key control in words, the phase of the game told as it changes, and
// no internal control name anywhere. (tests/e2e/accessibility.sh reads the
// same over the real bus.)

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

#include "game/colours.h"
#include "game/dropling_main.h"
#include "test_main_window_fixture.h"
#include "tests/support/adjusted_state.h"
#include "tests/support/drawn_well.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/game_for_readers.h"
#include "ui/windows/sub_totals_window.h"
#include "ui/windows/well_view.h"

using huestack::GameState;
using huestack::testing::DrawnWell;
using huestack::ui::DroplingMainWindow;
using huestack::ui::GamePhase;
using test::Rig;

namespace {

// The names the program gives its controls: none is a word for a player.
const QRegularExpression kInternalName(
    QStringLiteral(R"(\b(?:Command\d+|Label\d+|lbl[A-Z0-9]\w*|mnu[A-Z]\w*|Shape\d*|Image\d+|Timer\d+)"
                   R"(|Dropling(?:Main|\d+)|BreakDown|client|qt_\w+)\b)"));

// Every text a reader can get from `iface` and everything under it that
// names one of the controls by its internal name.
void CollectLeaks(QAccessibleInterface* iface, QStringList& leaks, int depth = 0) {
    if (iface == nullptr || depth > 20) return;
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Help}) {
        const QString text = iface->text(t);
        if (kInternalName.match(text).hasMatch()) leaks << QStringLiteral("%1 (role %2)").arg(text).arg(iface->role());
    }
    for (int i = 0; i < iface->childCount(); ++i) CollectLeaks(iface->child(i), leaks, depth + 1);
}

QAccessibleInterface* Reader(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QLabel* Label(DroplingMainWindow& window, const char* name) { return window.findChild<QLabel*>(name); }

// A game's moment: the drawing in the well, and the falling block (column,
// colour index) in row `row`, or none.
struct Falling {
    int column;
    int colour;
    int row = 0;
};

GameState Moment(const DrawnWell& drawing, std::optional<Falling> falling) {
    GameState game;
    huestack::testing::BuiltWell built = huestack::testing::BuildWell(drawing);
    game.CurShape = built.last;
    if (falling) {
        game.CurShape = built.last + 1;
        built.well.Spawn(game.CurShape, falling->column * huestack::kCellWidth,
                         huestack::kBlockColours[falling->colour]);
        built.well.MoveBlock(game.CurShape, falling->column * huestack::kCellWidth,
                             falling->row * huestack::kCellHeight);
    }
    game.PutWell(std::move(built.well));
    return game;
}

}  // namespace

Q_DECLARE_METATYPE(GameState)

class TestAccessibleGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        huestack::ui::RegisterFontSubstitutes();
    }

    void theWellIsToldAsAPlayerSeesIt_data() {
        QTest::addColumn<GameState>("game");
        QTest::addColumn<QString>("words");
        QTest::newRow("before any game") << GameState{} << "The well is empty.";
        QTest::newRow("the first block falling") << Moment({}, Falling{1, 5})
                                                 << "Red block falling in column 2. The well is empty.";
        QTest::newRow("columns of each height, the falling block's row no matter")
            << Moment({"B...", "GR..", "KRY."}, Falling{3, 6, 9})
            << "White block falling in column 4. Column 1 holds 3 blocks, blue on top; column 2 holds 2 "
               "blocks, red on top; column 3 holds 1 block, yellow on top; column 4 empty.";
        QTest::newRow("a full column, the block above it")
            << Moment({"G...", "K...", "G...", "K...", "G...", "K...", "G...", "K...", "G...", "K...",
                       "G...", "K...", "G...", "K...", "G...", "K..."},
                      Falling{0, 2})
            << "Green block falling in column 1. Column 1 holds 16 blocks, green on top; column 2 empty; "
               "column 3 empty; column 4 empty.";
        // Game over sweeps every block up out of the well, the falling one too.
        GameState over = Moment({"BG..", "YRRW"}, Falling{0, 4});
        huestack::Well swept = over.TheWell();
        swept.ParkBlocks(over.CurShape);
        over.PutWell(std::move(swept));
        QTest::newRow("after game over") << over << "The well is empty.";
    }
    void theWellIsToldAsAPlayerSeesIt() {
        QFETCH(GameState, game);
        QFETCH(QString, words);
        QCOMPARE(huestack::ui::WellWords(game), words);
    }

    void thePhaseFollowsTheGame_data() {
        QTest::addColumn<GameState>("game");
        QTest::addColumn<QString>("words");
        GameState playing = Moment({}, Falling{0, 1});
        playing.Timer1.Enabled = true;
        GameState paused = playing;
        paused.Timer1.Enabled = false;
        GameState fast = playing;
        fast.DemoOn = fast.DemoFast = true;
        GameState slow = fast;
        slow.DemoFast = false;
        GameState over = playing;
        huestack::Well swept = over.TheWell();
        swept.ParkBlocks(over.CurShape);
        over.PutWell(std::move(swept));
        QTest::newRow("no game yet") << GameState{} << "No game";
        QTest::newRow("playing") << playing << "Game playing";
        QTest::newRow("paused") << paused << "Game paused";
        QTest::newRow("fast demo") << fast << "Fast demo playing";
        QTest::newRow("slow demo") << slow << "Slow demo playing";
        QTest::newRow("over") << over << "Game over";
    }
    void thePhaseFollowsTheGame() {
        QFETCH(GameState, game);
        QFETCH(QString, words);
        QCOMPARE(huestack::ui::PhaseWords(huestack::ui::PhaseOf(game)), words);
    }

    // Each counter is read as its caption and its number, labelled by its
    // caption. (Qt tells a reader of each new number on its own.)
    void theCountersAreReadWithTheirCaptions() {
        Rig rig({{0, 1}}, 4321);
        DroplingMainWindow& w = *rig.window;
        struct Counter {
            const char* name;
            const char* caption;
            const char* read;
        };
        for (const Counter& counter : {Counter{"lblScore", "Current Score", "Current Score: 0"},
                                       Counter{"lblLevel", "Level", "Level: 1"},
                                       Counter{"lblHighScore", "High Score", "High Score: 4321"},
                                       Counter{"lbl3InARow", "3 in a Row", "3 in a Row: 0"},
                                       Counter{"lbl4InARow", "4 in a Row", "4 in a Row: 0"}}) {
            QAccessibleInterface* reader = Reader(Label(w, counter.name));
            QCOMPARE(reader->role(), QAccessible::StaticText);
            QCOMPARE(reader->text(QAccessible::Name), counter.read);
            const auto labels = reader->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels[0].first->text(QAccessible::Name), counter.caption);
        }

        huestack::testing::Adjust(rig.Game(), [](GameState& s) { s.lblScore.SetText("750"); });
        w.Refresh();
        QCOMPARE(Reader(Label(w, "lblScore"))->text(QAccessible::Name), "Current Score: 750");
    }

    // The key control is the game's voice where the keyboard is: named by
    // the phase, described by the well; and a reader hears of each change of
    // either once (the news the window tells its reader after each event).
    void theKeysTellThePhaseAsItChanges() {
        // Blue and green in turn into the left column: it fills up, and the
        // game ends, with no run among them.
        Rig rig({{0, 1}, {0, 2}}, 999999);
        DroplingMainWindow& w = *rig.window;
        QPushButton* keys = w.Command1();
        QAccessibleInterface* reader = Reader(keys);
        QCOMPARE(reader->role(), QAccessible::Grouping);
        QCOMPARE(reader->text(QAccessible::Name), "No game");
        QVERIFY(reader->text(QAccessible::Description).startsWith("The well is empty. New Game (Alt+N)"));
        auto* well = w.findChild<huestack::ui::WellView*>();
        const auto controlled = reader->relations(QAccessible::Controlled);
        QCOMPARE(controlled.size(), 1);
        QCOMPARE(controlled[0].first->object(), well);
        QCOMPARE(Reader(well)->role(), QAccessible::Canvas);
        QCOMPARE(Reader(well)->text(QAccessible::Name), "Well");

        using Changes = huestack::ui::ReadersNews::Changes;
        huestack::ui::ReadersNews news(rig.Game().State());
        auto heard = [&news, &rig] { return news.Take(rig.Game().State()); };
        auto same = [](Changes a, Changes b) { return a.phase == b.phase && a.well == b.well; };

        w.mnuStart_Click();
        QCOMPARE(reader->text(QAccessible::Name), "Game playing");
        QCOMPARE(reader->text(QAccessible::Description), "Blue block falling in column 1. The well is empty.");
        QCOMPARE(Reader(well)->text(QAccessible::Description),
                 "Game playing. Blue block falling in column 1. The well is empty.");
        QVERIFY(same(heard(), {.phase = true, .well = true}));

        // The block falls a row: nothing a reader need hear.
        w.Timer1_Timer();
        QVERIFY(same(heard(), {}));
        // Steered, it is told in its new column.
        w.Command1_KeyPress(huestack::kKeyRight);
        QCOMPARE(reader->text(QAccessible::Description), "Blue block falling in column 2. The well is empty.");
        QVERIFY(same(heard(), {.phase = false, .well = true}));

        w.Command1_KeyPress(huestack::kKeyPause);
        QCOMPARE(reader->text(QAccessible::Name), "Game paused");
        QVERIFY(same(heard(), {.phase = true, .well = false}));
        w.Command1_KeyPress(huestack::kKeyPause);
        QCOMPARE(reader->text(QAccessible::Name), "Game playing");
        QVERIFY(same(heard(), {.phase = true, .well = false}));

        w.Command1_KeyPress(huestack::kKeyLeft);
        for (int drops = 0; rig.Game().State().BlockInPlay(); ++drops) {
            QVERIFY2(drops < 40, "the left column did not fill up");
            w.Command1_KeyPress(huestack::kKeyDrop);
            w.Timer1_Timer();
        }
        QCOMPARE(reader->text(QAccessible::Name), "Game over");
        QVERIFY(same(heard(), {.phase = true, .well = true}));
        QCOMPARE(Reader(well)->text(QAccessible::Description), "Game over. The well is empty.");
        QCOMPARE(rig.dialogs.Messages().size(), std::size_t{1});
    }

    // A fast demo's well changes faster than a reader could say it: only its
    // phase is told. A slow demo's blocks are.
    void aFastDemoIsToldOnlyAsItStartsAndEnds() {
        Rig rig({{0, 1}, {0, 2}}, 999999);
        DroplingMainWindow& w = *rig.window;
        using Changes = huestack::ui::ReadersNews::Changes;
        huestack::ui::ReadersNews news(rig.Game().State());
        auto heard = [&news, &rig] { return news.Take(rig.Game().State()); };

        w.mnuFastDemo_Click();
        const Changes started = heard();
        QVERIFY(started.phase && !started.well);
        const QString before = Reader(w.Command1())->text(QAccessible::Description);
        for (int tick = 0; tick < 100; ++tick) {
            w.Timer2_Timer();
            const Changes now = heard();
            QVERIFY(!now.phase && !now.well);
        }
        // What the demo did is there for a reader who asks.
        QVERIFY(Reader(w.Command1())->text(QAccessible::Description) != before);
        QCOMPARE(Reader(w.Command1())->text(QAccessible::Name), "Fast demo playing");

        w.mnuSlowDemo_Click();
        const Changes slow = heard();
        QVERIFY(slow.phase && slow.well);
    }

    // Nothing a reader is told, in any window, names a control by its
    // internal name; each window is a frame named by its title.
    void noInternalNameReachesAReader() {
        Rig rig({{0, 1}}, 0, true);
        DroplingMainWindow& w = *rig.window;
        w.show();
        w.mnuStart_Click();
        w.ShowHighScores();
        w.ShowSubTotals();
        w.ShowHowToPlay();
        QStringList leaks;
        CollectLeaks(Reader(&w), leaks);
        for (QWidget* window : {w.HighScoresWindow(), w.SubTotalsWindow(), w.HowToPlayWindow()}) {
            QVERIFY(window != nullptr);
            QAccessibleInterface* frame = Reader(window);
            QCOMPARE(frame->role(), QAccessible::Window);
            QCOMPARE(frame->text(QAccessible::Name), window->windowTitle());
            CollectLeaks(frame, leaks);
        }
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(u'\n')));
        QCOMPARE(Reader(w.Command1())->text(QAccessible::Name), "Game playing");
    }

    // Sub Totals reads each figure with its line's caption.
    void subTotalsReadsEachFigureWithItsCaption() {
        GameState game = Moment({}, Falling{0, 1});
        game.MatchTallies[huestack::RunKind::Diag4] = 2;
        game.lblScore.SetText("4750");
        huestack::ui::BreakDown window(game, nullptr);
        auto read = [&window](const char* name) {
            return Reader(window.findChild<QLabel*>(name))->text(QAccessible::Name);
        };
        QCOMPARE(read("lblDiag4"), "4 in a row diagonal: 2");
        QCOMPARE(read("lblDiag4P"), "4 in a row diagonal, points: 4000");
        QCOMPARE(read("lblVert3"), "3 in a row vertical: 0");
        QCOMPARE(read("lblTotalScore"), "Total Score: 4750");
        QStringList leaks;
        CollectLeaks(Reader(&window), leaks);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(u'\n')));
    }
};

QTEST_MAIN(TestAccessibleGame)
#include "test_accessible_game.moc"
