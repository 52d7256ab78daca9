// The keys a player reaches for beside the digits, through the real main
// window: the number pad with Num Lock off, and the arrows. They reach the
// game as the digits' own codes, and every other key reaches it as before.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

#include "test_main_window_fixture.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/key_button.h"

using huestack::ui::DroplingMainWindow;
using huestack::ui::KeyButton;
using test::Rig;

namespace {

constexpr int kNothing = -1;
constexpr auto kPad = Qt::KeypadModifier;

// Presses and releases one key as the window system gives it: its key, its
// modifiers and its text. Returns the code the game got, or kNothing.
int CodeFor(DroplingMainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers,
            const QString& text) {
    auto* button = qobject_cast<KeyButton*>(window.Command1());
    if (button == nullptr) qFatal("Command1 is not the key button");
    QSignalSpy codes(button, &KeyButton::KeyPress);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    if (codes.count() > 1) qFatal("one key gave %lld codes", static_cast<long long>(codes.count()));
    return codes.isEmpty() ? kNothing : codes.takeFirst().at(0).toInt();
}

// A few blocks landed and one falling, in a player's game: what a stray
// New Game would throw away.
void PlayAFewBlocks(DroplingMainWindow& window) {
    window.mnuStart_Click();
    for (int block = 0; block < 3; ++block) {
        QTest::keyClick(window.Command1(), Qt::Key_5);
        window.Timer1_Timer();
    }
}

using AltKeys = std::function<void(DroplingMainWindow&)>;

}  // namespace

Q_DECLARE_METATYPE(AltKeys)

class ExtraKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void eachKeyReachesTheGameAsItsCode_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");

        // Num Lock on: the pad types its digits, as it always did.
        for (int digit = 0; digit <= 9; ++digit) {
            const QString text = QString::number(digit);
            QTest::addRow("pad %d, Num Lock on", digit)
                << int(Qt::Key_0 + digit) << int(kPad) << text << int('0' + digit);
        }
        // Num Lock off: the same keys send their second meanings, no text.
        const std::pair<Qt::Key, char> padOff[] = {
            {Qt::Key_Insert, '0'}, {Qt::Key_End, '1'},   {Qt::Key_Down, '2'},
            {Qt::Key_PageDown, '3'}, {Qt::Key_Left, '4'}, {Qt::Key_Clear, '5'},
            {Qt::Key_Right, '6'},  {Qt::Key_Home, '7'},  {Qt::Key_Up, '8'},
            {Qt::Key_PageUp, '9'}};
        for (const auto& [key, digit] : padOff) {
            QTest::addRow("pad %c, Num Lock off", digit) << int(key) << int(kPad) << QString() << int(digit);
        }
        // The arrows beside the pad.
        QTest::newRow("Left arrow") << int(Qt::Key_Left) << 0 << QString() << int('4');
        QTest::newRow("Down arrow") << int(Qt::Key_Down) << 0 << QString() << int('5');
        QTest::newRow("Right arrow") << int(Qt::Key_Right) << 0 << QString() << int('6');
        // The keys of the same block elsewhere on the keyboard stay silent.
        QTest::newRow("Up arrow") << int(Qt::Key_Up) << 0 << QString() << kNothing;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << QString() << kNothing;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << QString() << kNothing;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << QString() << kNothing;
        QTest::newRow("pad Delete") << int(Qt::Key_Delete) << int(kPad) << QString() << kNothing;
        // Chords stay the menus' business.
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << QString() << kNothing;
        QTest::newRow("Ctrl+pad Insert")
            << int(Qt::Key_Insert) << int(Qt::ControlModifier | kPad) << QString() << kNothing;
        // The keys the game has always had keep their codes.
        QTest::newRow("4") << int(Qt::Key_4) << 0 << QString("4") << int('4');
        QTest::newRow("7") << int(Qt::Key_7) << 0 << QString("7") << int('7');
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << QString(" ") << 32;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QString("\x1b") << 27;
        QTest::newRow("a") << int(Qt::Key_A) << 0 << QString("a") << int('a');
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << QString("\r") << 13;
    }

    void eachKeyReachesTheGameAsItsCode() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        Rig rig;
        QCOMPARE(CodeFor(*rig.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers), text), code);
    }

    // Alt alone, or a menu left with Escape, leaves the menu bar without
    // the keyboard: the game's keys that follow reach the game, and space
    // (the drop key) never runs New Game.
    void aLoneAltLeavesTheKeysWithTheGame_data() {
        QTest::addColumn<AltKeys>("alt");
        QTest::newRow("lone Alt") << AltKeys([](DroplingMainWindow& w) {
            QTest::keyClick(w.Command1(), Qt::Key_Alt);
        });
        QTest::newRow("lone Alt twice") << AltKeys([](DroplingMainWindow& w) {
            QTest::keyClick(w.Command1(), Qt::Key_Alt);
            QTest::keyClick(w.Command1(), Qt::Key_Alt);
        });
        // As when the desktop takes the F10 of Alt+F10 for itself.
        QTest::newRow("Alt held, F10 taken") << AltKeys([](DroplingMainWindow& w) {
            QTest::keyPress(w.Command1(), Qt::Key_Alt);
            QTest::keyRelease(w.Command1(), Qt::Key_Alt, Qt::AltModifier);
        });
        QTest::newRow("Options opened with Alt+O, left with Escape") << AltKeys([](DroplingMainWindow& w) {
            QTest::keyClick(w.Command1(), Qt::Key_O, Qt::AltModifier);
            auto* options = w.findChild<QMenu*>("mnuOptions");
            QTRY_VERIFY(options->isVisible());
            QTest::keyClick(options, Qt::Key_Escape);
            QTRY_VERIFY(!options->isVisible());
            // Left would take a menu bar in charge of the keys to New Game.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        });
    }
    void aLoneAltLeavesTheKeysWithTheGame() {
        QFETCH(AltKeys, alt);
        Rig rig({{1, 5}, {3, 1}, {2, 2}, {4, 3}, {5, 1}, {1, 1}});
        DroplingMainWindow& w = *rig.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        PlayAFewBlocks(w);
        QSignalSpy newGame(w.findChild<QAction*>("mnuStart"), &QAction::triggered);
        const huestack::GameState before = rig.Game().State();

        alt(w);
        QCOMPARE(QApplication::focusWidget(), w.Command1());
        // The keys go where the player sees them: to the game.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(newGame.count(), 0);
        QVERIFY(rig.Game().State().CurShape == before.CurShape + 1 ||
                rig.Game().State().TheWell().Shape()[before.CurShape].Top != before.FallingBlock().Top);
        QCOMPARE(rig.Game().State().lblScore.Text(), before.lblScore.Text());
        QCOMPARE(QApplication::focusWidget(), w.Command1());

        // The access letters keep working.
        QTest::keyClick(w.Command1(), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(newGame.count(), 1);
    }

    void theArrowsAndThePadWithoutNumLockPlayTheGame() {
        Rig rig({{1, 5}, {3, 1}});
        DroplingMainWindow& w = *rig.window;
        w.show();
        w.mnuStart_Click();
        const huestack::Block& first = rig.Game().State().TheWell().Shape()[2];
        QTest::keyClick(w.Command1(), Qt::Key_Left);
        QCOMPARE(first.Left, 0);
        QTest::keyClick(w.Command1(), Qt::Key_Right, kPad);  // pad 6, Num Lock off
        QCOMPARE(first.Left, 720);
        QTest::keyClick(w.Command1(), Qt::Key_Right);
        QCOMPARE(first.Left, 1440);
        QTest::keyClick(w.Command1(), Qt::Key_Down);  // drops, as 5 does
        QCOMPARE(first.Top, 15 * 360);
        QCOMPARE(rig.Game().State().CurShape, 2);

        // Pad 0 with Num Lock off pauses and goes on, as 0 does.
        QVERIFY(w.Timer1().isActive());
        QTest::keyClick(w.Command1(), Qt::Key_Insert, kPad);
        QVERIFY(!w.Timer1().isActive());
        QTest::keyClick(w.Command1(), Qt::Key_Insert, kPad);
        QVERIFY(w.Timer1().isActive());

        // Pad 5 with Num Lock off drops the next block.
        w.Timer1_Timer();
        QCOMPARE(rig.Game().State().CurShape, 3);
        QTest::keyClick(w.Command1(), Qt::Key_Clear, kPad);
        QCOMPARE(rig.Game().State().TheWell().Shape()[3].Top, 15 * 360);
    }
};

QTEST_MAIN(ExtraKeysTest)
#include "test_extra_keys.moc"
