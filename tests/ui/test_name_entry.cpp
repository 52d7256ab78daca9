// The name box of the real dialogs: what the player types reaches the score
// record composed, so that a letter typed as a base letter and a combining
// accent is stored as the code page's own letter, not as a letter and '?'.

#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <QtTest>

#include "scores/high_score_record.h"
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

}  // namespace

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
};

QTEST_MAIN(TestNameEntry)
#include "test_name_entry.moc"
