// The name box of the real dialogs: what the player types reaches the score
// record composed, so that a letter typed as a base letter and a combining
// accent is stored as the code page's own letter, not as a letter and '?'.
// A letter the table cannot hold never enters the field, however it comes,
// and a line under the field names it: the name stored is the name shown.
// And the box takes only the keys pressed once it is up: a drop key still
// held, or typed in the game's last moment, leaves "Anonymous" as it is.

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <vector>

#include "scores/high_score_record.h"
#include "ui/windows/keys_once_shown.h"
#include "ui/windows/name_filter.h"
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

// How a name reaches the field.
enum class Entry {
    Typed,      // a key for each character, as a keyboard layout that has it sends it
    Pasted,     // from the clipboard
    Committed,  // by an input method, at once (a dead key's letter, a word of Japanese)
};

// Puts `text` into the field the way `entry` says.
void Enter(QLineEdit& field, const QString& text, Entry entry) {
    static unsigned long clock = 100000;
    switch (entry) {
        case Entry::Typed:
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A character beyond the first plane comes as one key.
                const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                const QString character = text.mid(i, length);
                i += length - 1;
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, character);
                    event.setTimestamp(clock += 10);
                    QApplication::sendEvent(&field, &event);
                }
            }
            break;
        case Entry::Pasted:
            QApplication::clipboard()->setText(text);
            field.paste();
            break;
        case Entry::Committed: {
            QInputMethodEvent preedit(text, {});
            QApplication::sendEvent(&field, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(&field, &commit);
            break;
        }
    }
}

// What the name box showed and gave back.
struct NameBoxRun {
    QString field;
    QString hint;  // empty when the hint was not shown
    std::string answer;
};

// Opens the real name box, clears it, enters `text` and presses OK.
NameBoxRun RunNameBox(const QString& text, Entry entry) {
    QWidget owner;
    owner.show();
    huestack::ui::QtDialogs dialogs(&owner);
    NameBoxRun run;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            QTimer::singleShot(0, answer);
            return;
        }
        auto* field = box->findChild<QLineEdit*>();
        field->selectAll();
        field->del();
        Enter(*field, text, entry);
        run.field = field->text();
        auto* hint = box->findChild<QLabel*>("storableNameHint");
        if (hint != nullptr && hint->isVisibleTo(box)) run.hint = hint->text();
        box->accept();
    };
    QTimer::singleShot(0, answer);
    run.answer = dialogs.AskText("Name?", "Game Over", "Anonymous");
    return run;
}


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
Q_DECLARE_METATYPE(Entry)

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
        // No letter of the code page composes with it: the mark is left out.
        QTest::newRow("q and combining acute") << QString::fromUtf8("q\u0301") << QByteArray("q ");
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

    void OnlyWhatTheTableHoldsEntersTheField_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");       // the field once entered
        QTest::addColumn<QByteArray>("stored");   // the first bytes of PlayerName
        QTest::addColumn<QStringList>("refused");  // as the hint names them; none: no hint
        const QStringList none;
        QTest::newRow("Latin-1 letters, typed")
            << Entry::Typed << QString::fromUtf8("Zoë Ångström") << QString::fromUtf8("Zoë Ångström")
            << QByteArray("Zo\xeb \xc5ngstr\xf6m ") << none;
        QTest::newRow("Turkish, typed")
            << Entry::Typed << QString::fromUtf8("Şükrü Iğdır") << QString::fromUtf8("ükrü Idr")
            << QByteArray("\xfckr\xfc Idr ") << QStringList{"Ş", "ğ", "ı"};
        QTest::newRow("Turkish, pasted")
            << Entry::Pasted << QString::fromUtf8("Şükrü Iğdır") << QString::fromUtf8("ükrü Idr")
            << QByteArray("\xfckr\xfc Idr ") << QStringList{"Ş", "ğ", "ı"};
        QTest::newRow("Arabic, from an input method")
            << Entry::Committed << QString::fromUtf8("علي") << QString() << QByteArray("   ")
            << QStringList{"ع", "ل", "ي"};
        QTest::newRow("Japanese, from an input method, beside Latin letters")
            << Entry::Committed << QString::fromUtf8("Ken 山田") << QString::fromUtf8("Ken ")
            << QByteArray("Ken  ") << QStringList{"山", "田"};
        QTest::newRow("an emoji, typed")
            << Entry::Typed << QString::fromUtf8("Ann😀") << QString("Ann") << QByteArray("Ann ")
            << QStringList{"😀"};
        QTest::newRow("an emoji, pasted")
            << Entry::Pasted << QString::fromUtf8("😀Ann😀") << QString("Ann") << QByteArray("Ann ")
            << QStringList{"😀"};
        // Typed as a base letter and then the accent: the two are one letter
        // of the code page.
        QTest::newRow("a combining accent that composes, typed")
            << Entry::Typed << QString::fromUtf8("Rene\u0301") << QString::fromUtf8("René")
            << QByteArray("Ren\xe9 ") << none;
        QTest::newRow("a combining accent that composes into nothing the table holds")
            << Entry::Typed << QString::fromUtf8("Jo\u0323") << QString("Jo") << QByteArray("Jo ")
            << QStringList{QString::fromUtf8("◌\u0323")};
        QTest::newRow("a dead key's letter, from the input method")
            << Entry::Committed << QString::fromUtf8("ñ") << QString::fromUtf8("ñ") << QByteArray("\xf1 ")
            << none;
        QTest::newRow("the code page's own letters beyond Latin-1")
            << Entry::Pasted << QString::fromUtf8("€ Šœ Ÿ") << QString::fromUtf8("€ Šœ Ÿ")
            << QByteArray("\x80 \x8a\x9c \x9f ") << none;
        QTest::newRow("a control character, pasted")
            << Entry::Pasted << QString::fromUtf8("Ann\x1b[31m") << QString("Ann[31m") << QByteArray("Ann[31m ")
            << QStringList{"U+001B"};
    }

    void OnlyWhatTheTableHoldsEntersTheField() {
        QFETCH(Entry, entry);
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, refused);
        const NameBoxRun run = RunNameBox(entered, entry);
        QCOMPARE(run.field, shown);
        if (refused.isEmpty()) {
            QCOMPARE(run.hint, QString());
        } else {
            QVERIFY2(run.hint.startsWith("Left out"), qPrintable(run.hint));
            QVERIFY2(run.hint.endsWith(refused.join(' ')), qPrintable(run.hint));
        }
        QCOMPARE(QString::fromStdString(run.answer), shown);
        huestack::HighScoreRecord record;
        record.SetPlayerName(run.answer);
        QCOMPARE(QByteArray(record.PlayerName.data(), stored.size()), stored);
        // What the table gives back is what the field showed.
        QCOMPARE(QString::fromStdString(record.PlayerNameText()).left(shown.size()), shown);
    }

    // The field holds 25 characters, as the table does, and says so when a
    // name would go past them; a letter typed in the middle of a full name
    // is refused, not the name's end cut off.
    void ANameLongerThanTheTableHoldsIsToldAndKeepsItsStart() {
        const QString forty = QString("abcdefghij").repeated(4);
        for (const Entry entry : {Entry::Typed, Entry::Pasted}) {
            const NameBoxRun run = RunNameBox(forty, entry);
            QCOMPARE(run.field, forty.left(25));
            QVERIFY2(run.hint.contains("holds 25 characters"), qPrintable(run.hint));
            QCOMPARE(QString::fromStdString(run.answer), forty.left(25));
        }
        QString text = forty.left(25);
        int cursor = 3;
        text.insert(cursor++, u'X');
        bool told = false;
        huestack::ui::StorableNameValidator validator([&](const QStringList&, bool cut) { told = cut; });
        validator.validate(text, cursor);
        QCOMPARE(text, forty.left(25));
        QCOMPARE(cursor, 3);
        QVERIFY(told);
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
