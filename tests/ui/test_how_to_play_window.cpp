// The How to Play window: its texts and layout, its yellow ground, and how it
// closes; keys typed into it stay there.

#include <QLabel>
#include <QPointer>
#include <QtTest>

#include "game/random_sources.h"
#include "tests/support/test_window.h"
#include "tests/support/window_frame.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/how_to_play_window.h"

using huestack::ui::Dropling4;

namespace {

// The closing part of the aim text, kept apart so that a test can compare it word for word and
// check the introduction before it more loosely.
constexpr char kObjectOfTheGame[] =
    "The object of the game is to keep the blocks low. You accomplish this by placing 3 or 4 "
    "blocks of the same color together. This will force them to vanish and all blocks above "
    "them will fall.";

const QColor kLightYellow(255, 255, 128);

// Looks a label up by object name, at any depth under the window. A missing label ends the whole
// test program through qFatal, so callers can use the result without checking for null.
QLabel* LabelOf(QWidget* window, const char* name) {
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    if (label == nullptr) qFatal("no label %s", name);
    return label;
}

// Closing deletes the window through a posted event; sending it here makes the deletion happen
// now. Under QTRY_VERIFY this runs again on each try, so a close that comes late is still seen.
bool WindowGone(const QPointer<QWidget>& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

// Stands in for the main window: it must never hear a key typed into the
// help window.
class KeyCountingWindow : public QWidget {
public:
    int keys = 0;

protected:
    // Counts the key press first, then hands it to QWidget for the usual treatment, so the count
    // doesn't depend on what becomes of the event.
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        QWidget::keyPressEvent(event);
    }
};

}  // namespace

class TestHowToPlayWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so that the labels are measured with the substituted fonts.
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void windowLooksAsDesigned();
    void labelsCarryTheAimAndTheKeys();
    void aimFitsAboveTheKeyList();
    void clickInAFreeStripCloses_data();
    void clickInAFreeStripCloses();
    void clickOnTheTextKeepsItOpen_data();
    void clickOnTheTextKeepsItOpen();
    void keysStayInTheWindowAndOnlyEscapeCloses();
    void keysTypedIntoItNeverReachTheGame();
};

void TestHowToPlayWindow::windowLooksAsDesigned() {
    QWidget mainWindow;
    // The main window is the parent and deletes this one when it goes out of scope, so the test
    // needs no delete.
    auto* window = new Dropling4(&mainWindow);

    QCOMPARE(window->windowTitle(), QString("How to Play Huestack"));
    // A widget with a parent is normally placed inside it; this one must be a window of its own
    // all the same.
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), &mainWindow);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FRAME(*window, {.movable = false, .taskbarEntry = true});
    QVERIFY(!window->windowIcon().isNull());

    // A client area of 4185 x 3435 twips; the window at left 2610, top 765.
    QCOMPARE(window->size(), QSize(279, 229));
    // At 15 twips to the pixel, 4185 by 3435 is 279 by 229, and 2610 and 765 give 174 and 51.
    QCOMPARE(window->pos(), QPoint(174, 51));
    QCOMPARE(window->minimumSize(), QSize(279, 229));
    QCOMPARE(window->maximumSize(), QSize(279, 229));

    // The ground is painted yellow everywhere, under the text as well.
    const QImage picture = window->grab().toImage();
    // The points lie in the strips outside the aim's box, which covers x 8 to 272 and y 0 to 224,
    // so its text can't colour them.
    for (const QPoint& place : {QPoint(2, 2), QPoint(276, 120), QPoint(140, 227)}) {
        QCOMPARE(picture.pixelColor(place), kLightYellow);
    }
}

void TestHowToPlayWindow::labelsCarryTheAimAndTheKeys() {
    QWidget mainWindow;
    auto* window = new Dropling4(&mainWindow);

    QLabel* aim = LabelOf(window, "Label1");
    QVERIFY(aim->wordWrap());
    QCOMPARE(aim->geometry(), QRect(8, 0, 265, 225));
    const QString text = aim->text();
    QVERIFY2(text.endsWith(QString(" ") + kObjectOfTheGame), qPrintable(text));
    // Cuts off the known closing part and the one blank before it, which leaves the introduction.
    // This is sound only because the check above has shown that the text ends that way.
    const QString intro = text.left(text.size() - int(qstrlen(kObjectOfTheGame)) - 1);
    QVERIFY2(intro.contains("falling-block") && intro.contains("one player"), qPrintable(intro));

    struct KeyLine {
        const char* name;
        const char* text;
        int top;  // pixels
    };
    // The lines stand 24 pixels apart and begin inside the aim's box, which reaches down to y 224.
    const KeyLine lines[] = {
        {"Label2", "Keys to use are:", 112}, {"Label3", "4 = Left", 136},
        {"Label4", "5 or Spacebar = Drop", 160}, {"Label5", "6 = Right", 184},
        {"Label6", "0 = Pause", 208},
    };
    for (const KeyLine& line : lines) {
        QLabel* label = LabelOf(window, line.name);
        QCOMPARE(label->text(), QString(line.text));
        QCOMPARE(label->pos(), QPoint(8, line.top));
        // Sized to its text: one line of it.
        QCOMPARE(label->size(), label->sizeHint());
        // Less than the 24 pixels between lines, so that one label can't run into the next: the
        // one at 112 ends before 136.
        QVERIFY(label->height() < 24);
        QVERIFY(!label->wordWrap());
    }

    for (QLabel* label : window->findChildren<QLabel*>()) {
        QCOMPARE(label->font().family(), QString("Times New Roman"));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSizeF(), 11.25);
        // A label that filled its own background would cover the yellow ground.
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // The aim and the five key lines; a label beyond these would escape the checks by name above.
    QCOMPARE(window->findChildren<QLabel*>().size(), 6);
}

// The key lines overlap the lower part of the aim's box, so the wrapped aim text has to end above
// the first of them, at y 112.
void TestHowToPlayWindow::aimFitsAboveTheKeyList() {
    QWidget mainWindow;
    auto* window = new Dropling4(&mainWindow);
    QLabel* aim = LabelOf(window, "Label1");
    // Measures the text wrapped to the label's real width, in a box tall enough not to limit it.
    // The label starts at y 0, so the result compares directly with window positions.
    const QRect used = aim->fontMetrics().boundingRect(
        QRect(0, 0, aim->width(), 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
        aim->text());
    QVERIFY2(used.bottom() < LabelOf(window, "Label2")->y(),
             qPrintable(QString("the aim runs down to y %1").arg(used.bottom())));
}

// The points avoid the aim's box: x 3 is left of its edge at 8, x 276 is past its last column at
// 272, and y 227 is below its last row at 224. The second is level with the key line that starts
// at y 160.
void TestHowToPlayWindow::clickInAFreeStripCloses_data() {
    QTest::addColumn<QPoint>("place");
    QTest::newRow("left strip") << QPoint(3, 100);
    QTest::newRow("left strip beside a key") << QPoint(3, 162);
    QTest::newRow("right strip") << QPoint(276, 40);
    QTest::newRow("bottom strip") << QPoint(140, 227);
}

void TestHowToPlayWindow::clickInAFreeStripCloses() {
    QFETCH(QPoint, place);
    QWidget mainWindow;
    QPointer<QWidget> window = new Dropling4(&mainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window, Qt::LeftButton, {}, place);
    // Tries again for a while, because the close and the deletion may need a few turns of the
    // event loop.
    QTRY_VERIFY(WindowGone(window));
}

// The labels' boxes decide, not the letters: the second point is on bare ground but still within
// the aim's box, so a click there must not close the window.
void TestHowToPlayWindow::clickOnTheTextKeepsItOpen_data() {
    QTest::addColumn<QPoint>("place");
    QTest::newRow("on the aim") << QPoint(60, 20);
    QTest::newRow("inside the aim's box, past the text") << QPoint(250, 150);
    QTest::newRow("on a key line") << QPoint(30, 165);
}

void TestHowToPlayWindow::clickOnTheTextKeepsItOpen() {
    QFETCH(QPoint, place);
    QWidget mainWindow;
    QPointer<QWidget> window = new Dropling4(&mainWindow);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window, Qt::LeftButton, {}, place);
    // Carries out a deletion that may be waiting; without this a window already closed could still
    // look alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());
    delete window;
}

// Checks the count on the main window twice, after the ordinary keys and again after Escape, since
// the key that closes the window must not get through either.
void TestHowToPlayWindow::keysStayInTheWindowAndOnlyEscapeCloses() {
    KeyCountingWindow mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QPointer<QWidget> window = new Dropling4(&mainWindow);
    window->show();
    // The focus check below needs an active window; being visible is not enough.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Shown, it takes the keys at once, without a click.
    QTRY_COMPARE(QApplication::focusWidget(), window.data());

    // The game's own keys, the cheat key and a few others.
    for (char key : {'4', '5', '6', '0', ' ', '7', 'a'}) QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());
    QCOMPARE(mainWindow.keys, 0);

    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(WindowGone(window));
    QCOMPARE(mainWindow.keys, 0);
}

// The real main window behind it, with a paused game: any key of the game
// that got through would move, drop or resume the block, or end the program.
void TestHowToPlayWindow::keysTypedIntoItNeverReachTheGame() {
    // A fixed seed gives the same blocks on every run.
    huestack::SeededRandom random(3);
    // Qt's own boxes: a key that got through could only open one of them.
    huestack::testing::TestWindow parts(random, {.qtBoxes = true, .realWindows = true});
    QVERIFY(parts.folder.isValid());
    huestack::ui::DroplingMainWindow& mainWindow = *parts.window;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The game is started, then paused. With the timer off the block can't fall by itself, so a
    // change in it later could only come from a key that got through.
    mainWindow.mnuStart_Click();
    mainWindow.mnuPause_Click();
    huestack::DroplingMain& game = mainWindow.Game();
    QVERIFY(!game.State().Timer1.Enabled);
    // A copy, not a reference, so it keeps the block as it was before the keys.
    const huestack::Block before = game.State().FallingBlock();

    mainWindow.mnuHowToPlay_Click();
    // Asking a second time must not open a second window; the count below has to stay at 1.
    mainWindow.mnuHowToPlay_Click();
    QCOMPARE(mainWindow.findChildren<Dropling4*>().size(), 1);
    QPointer<QWidget> window = mainWindow.HowToPlayWindow();
    QVERIFY(window != nullptr);
    // The keys are sent only once the help window has the focus, as they would be for a player who
    // types right after opening it.
    QTRY_COMPARE(QApplication::focusWidget(), window.data());

    for (char key : {'4', '6', '5', ' ', '0', '7'}) QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(WindowGone(window));

    QCOMPARE(game.State().FallingBlock(), before);
    // Still paused: a pause key that got through would have set the timer going again.
    QVERIFY(!game.State().Timer1.Enabled);
    QVERIFY(!game.State().CheatOn);
    // Escape closed the help window and did not end the program.
    QCOMPARE(parts.program.ends, 0);
}

QTEST_MAIN(TestHowToPlayWindow)
#include "test_how_to_play_window.moc"
