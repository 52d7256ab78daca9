// The name box of the real dialogs: what the player types reaches the score
// record composed, so that a letter typed as a base letter and a combining
// accent is stored as the code page's own letter, not as a letter and '?'.
// And the box takes only the keys pressed once it is up: a drop key still
// held, or typed in the game's last moment, leaves "Anonymous" as it is.

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <vector>

#include "scores/high_score_record.h"
#include "ui/windows/keys_once_shown.h"
#include "ui/windows/qt_dialogs.h"

namespace {

// Types `text` into the next input box and presses OK.
void AnswerNextBox(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // Not open yet: try again on the next pass of the event loop.
            AnswerNextBox(text);
            return;
        }
        box->setTextValue(text);
        box->accept();
    });
}

// One key event as a keyboard makes it; `time` in the clock of the events'
// timestamps.
struct Key {
    QEvent::Type type;
    Qt::Key key;
    bool repeat;
    unsigned time = 0;
    // Handed on by a screen reader's bridge, which holds a key back for the
    // reader and then sends a copy that carries no time.
    bool copied = false;
};

Key Press(Qt::Key key, unsigned time = 0) { return {QEvent::KeyPress, key, false, time}; }
Key Repeat(Qt::Key key, unsigned time = 0) { return {QEvent::KeyPress, key, true, time}; }
Key Release(Qt::Key key, unsigned time = 0) { return {QEvent::KeyRelease, key, false, time}; }
Key Copied(Key key) {
    key.copied = true;
    return key;
}

// A key given no time of its own comes a few milliseconds after the last.
void Send(QObject& to, const Key& key) {
    static unsigned clock = 0;
    clock = key.time != 0 ? key.time : clock + 7;
    const QString text = key.key == Qt::Key_Return ? QString("\r") : QString(QChar(key.key)).toLower();
    QKeyEvent event(key.type, key.key, Qt::NoModifier, text, key.repeat);
    event.setTimestamp(key.copied ? 0 : clock);
    QApplication::sendEvent(&to, &event);
}

// Once the next input box is up, sends it `keys` as the keyboard would (to
// the widget with the focus), then presses OK unless the keys closed it.
void KeysToNextBox(std::vector<Key> keys) {
    QTimer::singleShot(0, [keys] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            KeysToNextBox(keys);
            return;
        }
        QPointer<QInputDialog> open(box);
        for (const Key& key : keys) {
            if (!open) return;
            QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
            Send(*focus, key);
        }
        if (open) box->accept();
    });
}

using Keys = std::vector<Key>;

// What Qt's bridge to a screen reader does with a key: it takes the key at
// the window it comes to, lets the reader see it, and hands the window a copy
// that carries no time. (The bridge does so once the reader answers; here at
// once.) Made before a box's KeysOnceShown, it sees each key after the box's
// filter, as the program's bridge, made at start, does.
class ReaderBridge final : public QObject {
public:
    ReaderBridge() { qApp->installEventFilter(this); }
    ~ReaderBridge() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType()) return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->timestamp() == 0) return false;  // its own copy
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        copy.setTimestamp(0);
        QCoreApplication::sendEvent(watched, &copy);
        ++handedOn;
        return true;
    }

    int handedOn = 0;
};

}  // namespace

Q_DECLARE_METATYPE(Keys)

class TestNameEntry : public QObject {
    Q_OBJECT

private slots:
    void TypedNamesAreStoredComposed_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");  // the first bytes of PlayerName
        QTest::newRow("a and combining acute") << QString::fromUtf8("a\u0301") << QByteArray("\xe1 ");
        QTest::newRow("Zoe with combining diaeresis")
            << QString::fromUtf8("Zoe\u0308") << QByteArray("Zo\xeb ");
        QTest::newRow("S with combining caron") << QString::fromUtf8("S\u030C") << QByteArray("\x8a ");
        QTest::newRow("already composed") << QString::fromUtf8("\u00e9t\u00e9") << QByteArray("\xe9t\xe9 ");
        // No letter of the code page composes with it: still one '?' for the mark.
        QTest::newRow("q and combining acute") << QString::fromUtf8("q\u0301") << QByteArray("q? ");
    }

    void TypedNamesAreStoredComposed() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QWidget owner;
        owner.show();
        huestack::ui::QtDialogs dialogs(&owner);
        AnswerNextBox(typed);
        const std::string answer = dialogs.AskText("Name?", "Game Over", "Anonymous");
        huestack::HighScoreRecord record;
        record.SetPlayerName(answer);
        QCOMPARE(QByteArray(record.PlayerName.data(), stored.size()), stored);
    }

    // The real box, as the end of a game opens it: the repeats of a drop key
    // held from before it opened reach it at once, before the player has
    // seen it.
    void TheBoxTakesOnlyKeysPressedOnceUp_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("name");
        QTest::newRow("a drop key held from before, then OK")
            << Keys{Repeat(Qt::Key_5), Repeat(Qt::Key_5), Repeat(Qt::Key_5)} << "Anonymous";
        QTest::newRow("the space bar held from before, then let go")
            << Keys{Repeat(Qt::Key_Space), Repeat(Qt::Key_Space), Release(Qt::Key_Space)} << "Anonymous";
        QTest::newRow("a held Return does not answer the box")
            << Keys{Repeat(Qt::Key_Return), Repeat(Qt::Key_Return), Press(Qt::Key_Z), Release(Qt::Key_Z)}
            << "z";
        QTest::newRow("a name typed once the box is up")
            << Keys{Press(Qt::Key_Z), Release(Qt::Key_Z), Press(Qt::Key_E), Release(Qt::Key_E),
                    Press(Qt::Key_D), Release(Qt::Key_D)}
            << "zed";
        QTest::newRow("a held drop key let go, then a name typed")
            << Keys{Repeat(Qt::Key_5), Repeat(Qt::Key_5), Release(Qt::Key_5), Press(Qt::Key_Z),
                    Release(Qt::Key_Z)}
            << "z";
        QTest::newRow("a key pressed once up and held repeats in the box")
            << Keys{Press(Qt::Key_A), Repeat(Qt::Key_A), Repeat(Qt::Key_A), Release(Qt::Key_A)} << "aaa";
        QTest::newRow("the held key pressed anew once let go")
            << Keys{Repeat(Qt::Key_5), Release(Qt::Key_5), Press(Qt::Key_5), Release(Qt::Key_5)} << "5";
    }

    void TheBoxTakesOnlyKeysPressedOnceUp() {
        QFETCH(Keys, keys);
        QFETCH(QString, name);
        QWidget owner;
        owner.show();
        huestack::ui::QtDialogs dialogs(&owner);
        KeysToNextBox(keys);
        const std::string answer = dialogs.AskText("Name?", "Game Over", "Anonymous");
        QCOMPARE(QString::fromStdString(answer), name);
    }

    // With the X server's clock, keys stamped up to the moment the box was
    // shown are the player's last moves in the well, typed or held.
    void KeysStampedBeforeTheBoxWasShownAreKeptOut_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("typed before, queued behind the game over")
            << Keys{Press(Qt::Key_4, 990), Release(Qt::Key_4, 995), Press(Qt::Key_5, 1000)} << "";
        QTest::newRow("typed after")
            << Keys{Press(Qt::Key_4, 1001), Release(Qt::Key_4, 1010), Press(Qt::Key_5, 1020)} << "45";
        QTest::newRow("pressed before, let go and pressed again after")
            << Keys{Press(Qt::Key_5, 990), Release(Qt::Key_5, 1005), Press(Qt::Key_5, 1030)} << "5";
        QTest::newRow("pressed before, repeating after")
            << Keys{Press(Qt::Key_5, 990), Repeat(Qt::Key_5, 1020), Repeat(Qt::Key_5, 1060)} << "";
        // As an X server repeats a held key, and Qt passes it on unmarked.
        QTest::newRow("pressed before, repeating after as a release and a press of one moment")
            << Keys{Press(Qt::Key_5, 990), Release(Qt::Key_5, 1020), Press(Qt::Key_5, 1020),
                    Release(Qt::Key_5, 1060), Press(Qt::Key_5, 1060)}
            << "";
        QTest::newRow("pressed after and held, repeating as a release and a press of one moment")
            << Keys{Press(Qt::Key_A, 1010), Release(Qt::Key_A, 1050), Press(Qt::Key_A, 1050),
                    Release(Qt::Key_A, 1090), Press(Qt::Key_A, 1090), Release(Qt::Key_A, 1100)}
            << "aaa";
        // A screen reader turned on while the box was up sees the keys before
        // the box does and hands them on without their time: the repeats of a
        // key held from before still stay out.
        QTest::newRow("held from before, its repeats handed on by a screen reader")
            << Keys{Copied(Repeat(Qt::Key_5)), Copied(Repeat(Qt::Key_5)), Copied(Press(Qt::Key_A))} << "a";
        // The server's milliseconds wrap after about 49 days.
        QTest::newRow("after, across the wrap of the clock")
            << Keys{Press(Qt::Key_7, 5)} << "7";
    }

    void KeysStampedBeforeTheBoxWasShownAreKeptOut() {
        QFETCH(Keys, keys);
        QFETCH(QString, text);
        const bool acrossTheWrap = QString(QTest::currentDataTag()).contains("wrap");
        QWidget box;
        auto* edit = new QLineEdit(&box);
        auto* keep = new huestack::ui::KeysOnceShown(box);
        box.show();
        // Before it is open, nothing reaches the box.
        Send(*edit, Press(Qt::Key_9, 2000));
        keep->Open(acrossTheWrap ? 0xFFFFFFF0u : 1000u);
        for (const Key& key : keys) Send(*edit, key);
        QCOMPARE(edit->text(), text);
    }

    // With a screen reader on, the keys the box takes reach it as the
    // reader's bridge hands them on; those pressed before it was up stay out
    // all the same, and never reach the bridge.
    void KeysHandedOnByAScreenReaderKeepTheirMoment() {
        ReaderBridge bridge;
        QWidget box;
        auto* edit = new QLineEdit(&box);
        auto* keep = new huestack::ui::KeysOnceShown(box);
        box.show();
        edit->setFocus();
        keep->Open(1000u);
        for (const Key& key : Keys{Press(Qt::Key_4, 990), Release(Qt::Key_4, 995), Press(Qt::Key_5, 1000),
                                   Press(Qt::Key_A, 1010), Release(Qt::Key_A, 1020), Press(Qt::Key_B, 1030),
                                   Release(Qt::Key_B, 1040), Release(Qt::Key_5, 1050)}) {
            Send(*box.windowHandle(), key);
        }
        QCOMPARE(edit->text(), "ab");
        QCOMPARE(bridge.handedOn, 4);
    }

    void KeysOfOtherWindowsAreLeftAlone() {
        QWidget box;
        new huestack::ui::KeysOnceShown(box);
        QLineEdit elsewhere;
        elsewhere.show();
        Send(elsewhere, Repeat(Qt::Key_5));
        Send(elsewhere, Press(Qt::Key_4));
        QCOMPARE(elsewhere.text(), "54");
    }
};

QTEST_MAIN(TestNameEntry)
#include "test_name_entry.moc"
