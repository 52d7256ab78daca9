// The game's real message and input boxes as the player sees them: plain
// text buttons, and the text at the box's left edge, with no room kept for
// an icon that the boxes do not have; a panel names them by their titles; none
// can be resized. The test runs them under a style that
// puts a picture on every standard button, as Qt's generic desktop theme
// does on X11.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ui/desktop/icon_names.h"
#include "ui/windows/qt_dialogs.h"

namespace {

class PicturesOnDialogButtons final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (pixmap >= SP_DialogOkButton && pixmap <= SP_DialogNoButton) {
            QPixmap ball(16, 16);
            ball.fill(Qt::red);
            return QIcon(ball);
        }
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
};

// What a box showed while it was open.
struct SeenBox {
    QString title;
    QString iconName;
    QString text;
    QStringList buttons;
    QStringList buttonsWithIcons;
    int textLeft = -1;
    int buttonsLeft = -1;
    bool fixedSize = false;
};

// Looks at the next box once it is open and shown, then closes it.
void LookAtNextBox(SeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            LookAtNextBox(seen);
            return;
        }
        seen.title = box->windowTitle();
        seen.iconName = box->windowIconText();
        seen.fixedSize = box->minimumSize() == box->maximumSize();
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            seen.buttons << button->text();
            if (!button->icon().isNull()) seen.buttonsWithIcons << button->text();
        }
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            seen.text = message->text();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == message->text()) {
                    seen.textLeft = label->mapTo(box, QPoint(0, 0)).x();
                }
            }
        } else if (auto* input = qobject_cast<QInputDialog*>(box)) {
            seen.text = input->labelText();
        }
        if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
            seen.buttonsLeft = buttons->mapTo(box, QPoint(0, 0)).x();
        }
        box->reject();
    });
}

using Ask = std::function<void(huestack::ui::QtDialogs&)>;

}  // namespace

Q_DECLARE_METATYPE(Ask)

class TestBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setStyle(new PicturesOnDialogButtons);
        // As the main window keeps it for every window of the game.
        huestack::ui::KeepIconNamesAsTitles();
    }

    void boxesHavePlainButtonsAndTextFromTheLeftEdge_data() {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("message");
        QTest::newRow("about box")
            << Ask([](auto& boxes) { boxes.ShowMessage("Huestack, a falling-block game.", "About the Game"); })
            << "About the Game" << "Huestack, a falling-block game." << QStringList{"OK"} << true;
        QTest::newRow("game over")
            << Ask([](auto& boxes) { boxes.ShowMessage("Better luck next time...", "Game Over"); })
            << "Game Over" << "Better luck next time..." << QStringList{"OK"} << true;
        QTest::newRow("cheat question")
            << Ask([](auto& boxes) { boxes.AskYesNo("Would you like to cheat?", "Huestack Cheater"); })
            << "Huestack Cheater" << "Would you like to cheat?" << QStringList{"&Yes", "&No"} << true;
        QTest::newRow("clear scores question")
            << Ask([](auto& boxes) {
                   boxes.AskYesNo("Are you sure you want to clear all the scores?", "Clear Scores");
               })
            << "Clear Scores" << "Are you sure you want to clear all the scores?"
            << QStringList{"&Yes", "&No"} << true;
        QTest::newRow("name box")
            << Ask([](auto& boxes) { boxes.AskText("Please enter your name...", "Game Over", "Anonymous"); })
            << "Game Over" << "Please enter your name..." << QStringList{"OK", "Cancel"} << false;
    }

    void boxesHavePlainButtonsAndTextFromTheLeftEdge() {
        QFETCH(Ask, ask);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        QFETCH(bool, message);
        QWidget owner;
        owner.show();
        huestack::ui::QtDialogs boxes(&owner);
        SeenBox seen;
        LookAtNextBox(seen);
        ask(boxes);

        QCOMPARE(seen.title, title);
        QCOMPARE(seen.iconName, title);
        QCOMPARE(seen.text, text);
        QStringList shown = seen.buttons;
        shown.sort();
        buttons.sort();
        QCOMPARE(shown, buttons);
        if (message) {
            // The text starts where the row of buttons starts: at the margin.
            QVERIFY(seen.textLeft >= 0);
            QCOMPARE(seen.textLeft, seen.buttonsLeft);
        }
        QCOMPARE(seen.buttonsWithIcons, QStringList{});
        // A box that cannot be resized is one no window manager offers to
        // maximise.
        QVERIFY(seen.fixedSize);
    }

    // The manager's close button on a box is its own No or Cancel: the
    // question is answered, never left open nor taken as Yes.
    void closingABoxAnswersNoOrCancel() {
        QWidget owner;
        owner.show();
        huestack::ui::QtDialogs boxes(&owner);
        // Each box is closed as soon as it is up, as the manager's close does.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible()) box->close();
        });
        closer.start(10);
        QVERIFY(!boxes.AskYesNo("Would you like to cheat?", "Huestack Cheater"));
        QVERIFY(!boxes.AskYesNo("Will you let the computer take a spot in the top 10?", "Game Over"));
        QCOMPARE(boxes.AskText("Please enter your name...", "Game Over", "Anonymous"), std::string());
        boxes.ShowMessage("Better luck next time...", "Game Over");
    }

    // A box asked for while another is up (a game ending behind the about
    // box) goes over that box, where the other's modality lets it be
    // answered; the one under it is answered after.
    void aBoxAskedWhileAnotherIsUpGoesOverIt() {
        QWidget owner;
        owner.show();
        huestack::ui::QtDialogs boxes(&owner);
        QWidget* underneath = nullptr;
        QWidget* over = nullptr;
        QWidget* overParent = nullptr;
        bool answered = true;
        QTimer::singleShot(0, [&] {
            underneath = QApplication::activeModalWidget();
            QTimer::singleShot(0, [&] {
                over = QApplication::activeModalWidget();
                overParent = over->parentWidget();
                qobject_cast<QDialog*>(over)->reject();
            });
            answered = boxes.AskYesNo("Will you let the computer take a spot in the top 10?", "Game Over");
            qobject_cast<QDialog*>(underneath)->accept();
        });
        boxes.ShowMessage("Huestack, a falling-block game.", "About the Game");
        QVERIFY(underneath != nullptr && over != nullptr && over != underneath);
        QCOMPARE(overParent, underneath);
        QVERIFY(!answered);
    }
};

QTEST_MAIN(TestBoxes)
#include "test_boxes.moc"
