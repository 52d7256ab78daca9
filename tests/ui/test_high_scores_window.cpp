// The High Scores window: what it draws from the score file, where, how it
// clears the table and how it closes.

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "scores/high_score_book.h"
#include "tests/support/adjusted_state.h"
#include "tests/support/counting_ports.h"
#include "tests/support/drawn_well.h"
#include "tests/support/qtest_dialogs.h"
#include "tests/support/scripted_spawns.h"
#include "tests/support/window_frame.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/high_scores_window.h"

using huestack::DroplingMain;
using huestack::HighScoreBook;
using huestack::HighScoreFile;
using huestack::HighScoreRecord;
using huestack::ui::Dropling2;

namespace {

using ScriptedDialogs = huestack::testing::TestDialogs;

// Scores are given in any order the test likes; no rank is set here, so the ranks seen later come
// from opening the window.
HighScoreRecord Entry(std::string_view name, std::int32_t score, std::int16_t level) {
    HighScoreRecord record;
    record.SetPlayerName(name);
    record.Score = score;
    record.Level = level;
    return record;
}

// Binary mode keeps the bytes as they are on disk, so two calls can be compared exactly. A file
// that cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pads with spaces to 25 characters, as the window draws the Name column; a longer name would stay
// whole. It reads Latin-1, so a UTF-8 name has to be padded by the test itself.
QString Padded(const char* name) { return QString::fromLatin1(name).leftJustified(25, u' '); }

// Leaves out the x positions, so that a drawn row can be compared with a plain list of strings.
QStringList Texts(const Dropling2::Row& row) {
    QStringList texts;
    for (const Dropling2::PlacedText& placed : row) texts << placed.text;
    return texts;
}

// A window that deletes itself on close is only queued for deletion, and no event loop runs
// between the steps of a test. The queued deletions are therefore carried out here before the
// pointer is looked at; without that a closed window would still seem alive.
bool WindowGone(const QPointer<Dropling2>& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

// A game, the book over a file in a folder of the test's own, and the boxes.
struct Table {
    // Declared first so that it is destroyed last: the folder is removed only after the book over
    // the file in it has gone. The book in turn needs path and dialogs built before it.
    QTemporaryDir folder;
    std::string path = folder.filePath(QStringLiteral("scores/DroplingHighScore.dat")).toStdString();
    ScriptedDialogs dialogs;
    HighScoreBook book{path, dialogs};
    // The best scores the windows reported, in order.
    std::vector<std::int32_t> reported;

    // Writes straight to the file, in the order given, and not through the book. Any sorting a
    // test finds there afterwards was done by opening the window.
    explicit Table(const std::vector<HighScoreRecord>& records) {
        HighScoreFile(path).Replace(records);
    }
    // The caller has to see to the window's end: tests that leave it open hold it in a unique_ptr
    // or delete it, while tests that close it watch the QPointer turn null. The callback keeps a
    // pointer to this Table, so the Table must outlive its windows; the tests declare it first.
    QPointer<Dropling2> Open() {
        return new Dropling2(book, dialogs, [this](std::int32_t best) { reported.push_back(best); },
                             nullptr);
    }
};

// Out of order on purpose, with a tie: Ann and Cal both have 300, and Ann comes first here as well
// as in the expected ranking.
const std::vector<HighScoreRecord> kAnnBobCalDee = {Entry("Ann", 300, 3), Entry("Bob", 900, 7),
                                                    Entry("Cal", 300, 2), Entry("Dee", 500, 4)};

}  // namespace

// Each test builds a Table with its own temporary folder, so no score file passes from one test to
// the next.
class TestHighScoresWindow : public QObject {
    Q_OBJECT

private slots:
    // Done once before any window exists, because the column positions, line heights and wrapping
    // checked below are all measured in the table's font.
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void drawsTheRankedTableAndSortsTheFile();
    void itemsStandAtTheirTabColumns();
    void aNameThatRunsPastTheScoreColumnPushesTheScoreDown();
    void namesAreShownAsPlainText();
    void windowLooksAsDesigned();
    void drawingSurvivesARepaint();
    void clearScoresAnsweredNoChangesNothing();
    void clearScoresAnsweredYesLeavesTheBlankRecordAndCloses();
    void escapeClickAndBackClose();
    void otherKeysDoNothing();
    void anUnreadableFileIsReportedAndTheWindowStillOpens();
    void aGameThatMakesTheTopTenShowsItsEntry();
    void aScreenReaderReadsTheEntriesAsATableUnderItsHeader();
    void aScreenReaderReadsAnUnreadableTableAsEmpty();
};

// Six rows are the header, an empty row and the four entries, which is why entry n (counted from
// 1) is found at rows[n + 1] throughout these tests.
void TestHighScoresWindow::drawsTheRankedTableAndSortsTheFile() {
    Table table(kAnnBobCalDee);
    std::unique_ptr<Dropling2> window(table.Open());

    const auto& rows = window->Rows();
    QCOMPARE(rows.size(), std::size_t{6});
    QCOMPARE(Texts(rows[0]), (QStringList{"#", "Name", "Score", "Level"}));
    QVERIFY(rows[1].empty());
    QCOMPARE(Texts(rows[2]), (QStringList{" 1 ", Padded("Bob"), " 900 ", " 7 "}));
    QCOMPARE(Texts(rows[3]), (QStringList{" 2 ", Padded("Dee"), " 500 ", " 4 "}));
    QCOMPARE(Texts(rows[4]), (QStringList{" 3 ", Padded("Ann"), " 300 ", " 3 "}));
    QCOMPARE(Texts(rows[5]), (QStringList{" 4 ", Padded("Cal"), " 300 ", " 2 "}));
    QCOMPARE(table.reported, std::vector<std::int32_t>{900});

    // Picks Bob 900, Dee 500, Ann 300 and Cal 300 out of the unsorted list by index.
    std::vector<HighScoreRecord> sorted = {kAnnBobCalDee[1], kAnnBobCalDee[3], kAnnBobCalDee[0],
                                           kAnnBobCalDee[2]};
    // The table read back has ten records, so four entries leave six to fill. The fillers have
    // score 0 but the name and level of Ann, the first record of the unsorted list. They are not
    // drawn: the window above has rows for the four real entries only.
    sorted.insert(sorted.end(), 6, Entry("Ann", 0, 3));
    QVERIFY(HighScoreFile(table.path).Read().records == sorted);
    QVERIFY(table.dialogs.Messages().empty());
}

// Column numbers given to TabColumnX count from 1 while positions count from 0, so column 48 lies
// at 47 average character widths. With an average of 6 pixels Level would start at 282, leaving 46
// of the table's 328 pixels for its text.
void TestHighScoresWindow::itemsStandAtTheirTabColumns() {
    Table table(kAnnBobCalDee);
    std::unique_ptr<Dropling2> window(table.Open());
    const int average = window->AverageCharWidth();
    QVERIFY(average > 0);
    // The header and the first entry must share the same columns. Row 1 between them is empty and
    // has no items to measure.
    for (std::size_t r : {std::size_t{0}, std::size_t{2}}) {
        const auto& row = window->Rows()[r];
        QCOMPARE(row.size(), std::size_t{4});
        QCOMPARE(row[0].x, 0);
        QCOMPARE(row[1].x, 5 * average);
        QCOMPARE(row[2].x, 35 * average);
        QCOMPARE(row[3].x, 47 * average);
    }
    // The last column, header included, fits in the window as designed.
    const QFontMetrics metrics(window->TableFont());
    QVERIFY(window->TabColumnX(48) + metrics.horizontalAdvance(QStringLiteral("Level")) <=
            window->TableRect().width());
    // 32767 is the largest level the 16-bit field can hold, measured with the spaces drawn around
    // it.
    QVERIFY(window->TabColumnX(48) + metrics.horizontalAdvance(QStringLiteral(" 32767 ")) <=
            window->TableRect().width());
}

// The name is 25 characters long, so padding adds nothing to it, and its wide letters alone carry
// it past the start of the Score column.
void TestHighScoresWindow::aNameThatRunsPastTheScoreColumnPushesTheScoreDown() {
    Table table({Entry("WWWWWWWWWWWWWWWWWWWWWWWWW", 800, 2)});
    std::unique_ptr<Dropling2> window(table.Open());
    const QFontMetrics metrics(window->TableFont());
    // Checks that the case really arises with the font in use. From Name at 5 averages to Score at
    // 35 there is room for 30, so 25 letters run over only if a W is wider than 1.2 averages. With
    // a narrower font the rows below would prove nothing.
    QVERIFY2(5 * metrics.averageCharWidth() + metrics.horizontalAdvance(QString(25, u'W')) >
                 window->TabColumnX(36),
             "the font is too narrow for this case");

    const auto& rows = window->Rows();
    QCOMPARE(rows.size(), std::size_t{4});
    QCOMPARE(Texts(rows[2]), (QStringList{" 1 ", QString(25, u'W')}));
    // Score and level move to the next row together but keep their own columns, so they still
    // stand under their headers.
    QCOMPARE(Texts(rows[3]), (QStringList{" 800 ", " 2 "}));
    QCOMPARE(rows[3][0].x, window->TabColumnX(36));
    QCOMPARE(rows[3][1].x, window->TabColumnX(48));
}

// Markup in a name must come out letter for letter. The second name is UTF-8 and its padding
// counts characters, not bytes: three characters in four bytes get 22 spaces.
void TestHighScoresWindow::namesAreShownAsPlainText() {
    Table table({Entry("<b>x</b>", 100, 1), Entry("Zo\xC3\xAB", 50, 1)});
    std::unique_ptr<Dropling2> window(table.Open());
    QCOMPARE(window->Rows()[2][1].text, Padded("<b>x</b>"));
    QCOMPARE(window->Rows()[3][1].text, QString::fromUtf8("Zo\xC3\xAB").leftJustified(25, u' '));
}

void TestHighScoresWindow::windowLooksAsDesigned() {
    Table table(kAnnBobCalDee);
    std::unique_ptr<Dropling2> window(table.Open());

    QCOMPARE(window->windowTitle(), QStringLiteral("High Scores"));
    // Design sizes are in fifteenths of a pixel: 4920 by 3195 becomes 328 by 213 pixels, and the
    // position below becomes 150, 148.
    QCOMPARE(window->TableRect().size(), QSize(4920 / 15, 3195 / 15));
    // QRect::bottom() is the last row inside the rectangle, hence the minus one: the table reaches
    // exactly to the window's lower edge.
    QCOMPARE(window->TableRect().bottom(), window->height() - 1);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->pos(), QPoint(2250 / 15, 2220 / 15));
    // The tests that close the window rely on this attribute: it makes a closed window delete
    // itself, which is what WindowGone looks for.
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));

    // Off the taskbar and fixed in place, but a plain window that the main
    // window can go over.
    EXPECT_FRAME(*window, {.movable = false, .taskbarEntry = false});

    const QFont& font = window->TableFont();
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(font.pointSizeF(), 9.75);
    QVERIFY(font.bold());

    auto* mnuFile = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QVERIFY(mnuFile != nullptr);
    QCOMPARE(mnuFile->title(), QStringLiteral("&File"));
    QStringList items;
    for (QAction* action : mnuFile->actions()) {
        items << action->text();
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(items, (QStringList{"Clear Scores", "Back"}));
}

// Hiding, showing and repainting must give the same picture pixel for pixel, so painting may
// depend only on what the window holds and must not add to or use up anything.
void TestHighScoresWindow::drawingSurvivesARepaint() {
    Table table(kAnnBobCalDee);
    std::unique_ptr<Dropling2> window(table.Open());
    window->show();
    const QImage first = window->grab().toImage();
    window->hide();
    window->show();
    window->repaint();
    const QImage again = window->grab().toImage();
    QCOMPARE(again, first);

    // Something is written in the line of the first entry, and nothing below
    // the last one.
    const QRect table_ = window->TableRect();
    // Takes the bottom right pixel as the background and looks for any pixel that differs. The
    // limits are in window coordinates and are scaled to image pixels, since a grab on a
    // high-density screen has more pixels than the window has units. The bottom limit itself is
    // not searched.
    const auto inkIn = [&](int top, int bottom) {
        const QRgb ground = first.pixel(first.width() - 1, first.height() - 1);
        const qreal scale = first.devicePixelRatio();
        for (int y = int(top * scale); y < int(bottom * scale); ++y)
            for (int x = 0; x < first.width(); ++x)
                if (first.pixel(x, y) != ground) return true;
        return false;
    };
    const int line = window->LineHeight();
    // The first entry is the third row, so it lies between 2 and 3 line heights below the table's
    // top. The six rows end at 6 line heights, and from there on nothing may be drawn.
    QVERIFY(inkIn(table_.top() + 2 * line, table_.top() + 3 * line));
    QVERIFY(!inkIn(table_.top() + 6 * line, table_.bottom()));
}

void TestHighScoresWindow::clearScoresAnsweredNoChangesNothing() {
    Table table(kAnnBobCalDee);
    QPointer<Dropling2> window = table.Open();
    // Read after the window has opened, because opening already rewrites the file in sorted order;
    // bytes taken earlier would differ whatever the answer.
    const std::string sorted = FileBytes(table.path);
    table.dialogs.yesNoAnswers = {false};

    window->findChild<QAction*>(QStringLiteral("mnuClearScores"))->trigger();

    QCOMPARE(table.dialogs.Questions().size(), std::size_t{1});
    QCOMPARE(table.dialogs.Questions()[0].text, "Are you sure you want to clear all the scores?");
    QCOMPARE(table.dialogs.Questions()[0].title, "Clear Scores");
    QVERIFY(!WindowGone(window));
    QCOMPARE(FileBytes(table.path), sorted);
    // Still the single report made on opening: answering No must not tell the main window anything
    // new.
    QCOMPARE(table.reported, std::vector<std::int32_t>{900});
    // The window was never closed, so it does not delete itself.
    delete window;
}

void TestHighScoresWindow::clearScoresAnsweredYesLeavesTheBlankRecordAndCloses() {
    Table table(kAnnBobCalDee);
    QPointer<Dropling2> window = table.Open();
    window->show();
    table.dialogs.yesNoAnswers = {true};

    window->findChild<QAction*>(QStringLiteral("mnuClearScores"))->trigger();

    // 900 comes from opening and 0 from clearing, in that order, so the last value reported is the
    // one to show.
    QCOMPARE(table.reported, (std::vector<std::int32_t>{900, 0}));
    const std::string blank = [] {
        const auto bytes = HighScoreRecord::Blank().Encode();
        return std::string(bytes.begin(), bytes.end());
    }();
    // Comparing raw bytes shows that the file holds exactly one encoded blank record and nothing
    // after it.
    QCOMPARE(FileBytes(table.path), blank);
    QVERIFY(WindowGone(window));
}

// Each way of closing destroys the window, so each needs a freshly opened one. The click goes to
// the middle of the table, away from the menu bar.
void TestHighScoresWindow::escapeClickAndBackClose() {
    Table table(kAnnBobCalDee);
    QPointer<Dropling2> window = table.Open();
    window->show();
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QVERIFY(WindowGone(window));

    window = table.Open();
    window->show();
    QTest::mouseClick(window.data(), Qt::LeftButton, {}, window->TableRect().center());
    QVERIFY(WindowGone(window));

    window = table.Open();
    window->show();
    window->findChild<QAction*>(QStringLiteral("mnuBack"))->trigger();
    QVERIFY(WindowGone(window));
}

void TestHighScoresWindow::otherKeysDoNothing() {
    Table table(kAnnBobCalDee);
    QPointer<Dropling2> window = table.Open();
    window->show();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_0}) {
        QTest::keyClick(window.data(), key);
    }
    // WindowGone carries out waiting deletions first, so a key that had closed the window would be
    // caught here; only then is it right to use the pointer again.
    QVERIFY(!WindowGone(window));
    QVERIFY(window->isVisible());
    delete window;
}

void TestHighScoresWindow::anUnreadableFileIsReportedAndTheWindowStillOpens() {
    Table table(kAnnBobCalDee);
    QVERIFY(QFile::remove(QString::fromStdString(table.path)));
    // A folder under the file's own name makes reading fail without relying on file permissions,
    // which a privileged user running the tests would pass over.
    QVERIFY(QDir().mkpath(QString::fromStdString(table.path)));

    // Opened twice, as from the menu after the box at start: the box is
    // told once, and the window says why each time in place of the table.
    for (int open = 1; open <= 2; ++open) {
        // The first window is destroyed at the end of its pass, so the message count staying at 1
        // in the second pass cannot rest on anything the first window remembered.
        std::unique_ptr<Dropling2> window(table.Open());

        QCOMPARE(table.dialogs.Messages().size(), std::size_t{1});
        QCOMPARE(table.dialogs.Messages()[0].title, "High Scores");
        QVERIFY(table.dialogs.Messages()[0].text.find(table.path) != std::string::npos);
        // No best score is reported when the table could not be read, which lets the main window
        // keep the one it shows.
        QVERIFY(table.reported.empty());
        QStringList said;
        // The explanation takes the place of the entries, so it starts at row 2 as they do. Its
        // lines are gathered to be compared as one text.
        for (std::size_t row = 2; row < window->Rows().size(); ++row) said << Texts(window->Rows()[row]);
        // (A path too long for a line breaks between its folders.)
        QCOMPARE(said.join(QString()).remove(u' '),
                 QString::fromStdString(table.dialogs.Messages()[0].text).remove(u' '));
        const QFontMetrics metrics(window->TableFont());
        for (const QString& line : said) QVERIFY2(metrics.horizontalAdvance(line) <= window->width(), qPrintable(line));
    }
}

void TestHighScoresWindow::aGameThatMakesTheTopTenShowsItsEntry() {
    Table table(kAnnBobCalDee);
    // The game-over steps with a real window behind the window port.
    huestack::testing::CountingWindows windows;
    QPointer<Dropling2> window;
    // The game only asks its window port for the high scores; opening the real window here lets it
    // load the file the game has just written to.
    windows.onHighScores = [&] { window = table.Open(); };
    huestack::ScriptedSpawns spawns({{2, 4}});
    huestack::testing::CountingProgram program;
    huestack::testing::CountingPlayer player;
    DroplingMain game({.random = spawns,
                       .dialogs = table.dialogs,
                       .windows = windows,
                       .program = program,
                       .highScores = table.book,
                       .placement = player});

    game.Form_Load();
    game.StartGame(huestack::GameMode::Player);
    // Row 1 under the next block is taken: the tick after it ends the game.
    huestack::testing::Adjust(game, [](huestack::GameState& s) {
        // The taken cell is put in before NextShape brings the block in above it, so that the
        // block has nowhere to go on the following tick.
        huestack::testing::LoadWell(s, {"..R.", "....", "....", "....", "....", "....", "....", "....",
                                        "....", "....", "....", "....", "....", "....", "...."});
    });
    game.NextShape();
    huestack::testing::Adjust(game, [](huestack::GameState& s) {
        // Set just before the final tick. 600 lies between Bob's 900 and Dee's 500, so the new
        // entry must take rank 2.
        s.lblScore.SetText("600");
        s.lblLevel.SetText("2");
    });
    table.dialogs.textAnswers = {"Eve"};

    game.Timer1_Timer();

    QCOMPARE(table.dialogs.Questions().size(), std::size_t{1});
    QVERIFY(table.dialogs.Questions()[0].text.starts_with("Congradulations!"));
    QVERIFY(window != nullptr);
    const auto& rows = window->Rows();
    // Header, empty row and five entries: the four from the file and the new one.
    QCOMPARE(rows.size(), std::size_t{7});
    QCOMPARE(Texts(rows[2]), (QStringList{" 1 ", Padded("Bob"), " 900 ", " 7 "}));
    QCOMPARE(Texts(rows[3]), (QStringList{" 2 ", Padded("Eve"), " 600 ", " 2 "}));
    // The report is the best of the table, not the score of the game just played.
    QCOMPARE(table.reported, std::vector<std::int32_t>{900});
    delete window;
}

namespace {

// The table a screen reader finds in the window: the window's last child.
QAccessibleInterface* ReadersTable(Dropling2& window) {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    if (frame == nullptr || frame->childCount() == 0) return nullptr;
    QAccessibleInterface* table = frame->child(frame->childCount() - 1);
    return table != nullptr && table->role() == QAccessible::Table ? table : nullptr;
}

// Row `row` of the table as a reader reads it: each cell's text.
QStringList ReadersRow(QAccessibleTableInterface& table, int row) {
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c) texts << table.cellAt(row, c)->text(QAccessible::Name);
    return texts;
}

}  // namespace

// Follows what an assistive tool does: from the window to the table, through its cells to their
// headers, and back from a point on the screen to a cell.
void TestHighScoresWindow::aScreenReaderReadsTheEntriesAsATableUnderItsHeader() {
    // A name from an older file with a tab in it reads as the screen shows it.
    Table table({Entry("Ann", 300, 3), Entry("Bob", 900, 7), Entry("Zo\xC3\xAB", 500, 4), Entry("Tab\tby", 100, 1)});
    std::unique_ptr<Dropling2> window(table.Open());
    window->show();

    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), "High Scores");
    QAccessibleInterface* readers = ReadersTable(*window);
    QVERIFY(readers != nullptr);
    QCOMPARE(readers->parent(), frame);
    QCOMPARE(frame->indexOfChild(readers), frame->childCount() - 1);
    QCOMPARE(readers->text(QAccessible::Description), "4 entries.");
    QAccessibleTableInterface* grid = readers->tableInterface();
    QVERIFY(grid != nullptr);
    // Only entries count as rows; the header is reached through the cells instead.
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->columnCount(), 4);

    // Each cell under its column's header; the padding of the columns is no
    // part of what is read.
    const QStringList headers{"#", "Name", "Score", "Level"};
    // Tab's 100 is the lowest score, so its row is 5, after header, empty row and three entries.
    // The expected name is taken from the drawn one, so the check below that it has no tab is what
    // keeps this from merely agreeing with itself.
    const QString shownTab = window->Rows()[5][1].text.trimmed();
    const std::vector<QStringList> expected{{"1", "Bob", "900", "7"},
                                            {"2", QString::fromUtf8("Zo\xC3\xAB"), "500", "4"},
                                            {"3", "Ann", "300", "3"},
                                            {"4", shownTab, "100", "1"}};
    QVERIFY(!shownTab.contains(u'\t'));
    for (int r = 0; r < grid->rowCount(); ++r) {
        QCOMPARE(ReadersRow(*grid, r), expected[static_cast<std::size_t>(r)]);
        for (int c = 0; c < grid->columnCount(); ++c) {
            QAccessibleInterface* cell = grid->cellAt(r, c);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->parent(), readers);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QVERIFY(place != nullptr);
            QCOMPARE(place->rowIndex(), r);
            QCOMPARE(place->columnIndex(), c);
            const QList<QAccessibleInterface*> header = place->columnHeaderCells();
            QCOMPARE(header.size(), 1);
            QCOMPARE(header[0]->role(), QAccessible::ColumnHeader);
            QCOMPARE(header[0]->text(QAccessible::Name), headers[c]);
            // Where the cell's text is drawn: a reader's pointer review finds it there.
            QVERIFY(window->geometry().contains(cell->rect().center()));
            // Both rect() and childAt() work in screen coordinates, so the centre of a cell can be
            // passed straight back and must lead to that same cell.
            QCOMPARE(readers->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        }
    }
    // The cells go with the window; a reader holding on to one finds it gone.
    QAccessibleInterface* cell = grid->cellAt(0, 1);
    // The id has to be taken while the window lives. Once the window is reset the cell pointer may
    // no longer be used, and only the id can still be asked about.
    const QAccessible::Id cellId = QAccessible::uniqueId(cell);
    window.reset();
    QCOMPARE(QAccessible::accessibleInterface(cellId), nullptr);
}

void TestHighScoresWindow::aScreenReaderReadsAnUnreadableTableAsEmpty() {
    Table table(kAnnBobCalDee);
    QVERIFY(QFile::remove(QString::fromStdString(table.path)));
    QVERIFY(QDir().mkpath(QString::fromStdString(table.path)));
    std::unique_ptr<Dropling2> window(table.Open());

    QAccessibleInterface* readers = ReadersTable(*window);
    QVERIFY(readers != nullptr);
    // The window draws the reason for the failure where the entries would be, but those lines must
    // not be offered to a reader as rows of scores.
    QCOMPARE(readers->tableInterface()->rowCount(), 0);
    QCOMPARE(readers->text(QAccessible::Description), "No entries.");
    QCOMPARE(readers->childCount(), 4);  // the headers alone
    // With no rows even the first position is out of range, and the answer is null instead of an
    // empty cell.
    QCOMPARE(readers->tableInterface()->cellAt(0, 0), nullptr);
}

QTEST_MAIN(TestHighScoresWindow)
#include "test_high_scores_window.moc"
