#include "ui/windows/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

#include "ui/windows/keys_once_shown.h"
#include "ui/windows/name_filter.h"

namespace huestack::ui {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The width a box needs for the window manager to show its whole title.
// Managers draw the title in a bold face of their own, often larger than the
// box's, between an icon on the left and the buttons on the right; Qt allows
// the title only its width in the box's face plus 50 pixels, which cut
// "Huestack Cheater" short under openbox and xfwm4.
int TitleWidth(const QWidget& box, const QString& title) {
    QFont face = box.font();
    face.setBold(true);
    if (face.pointSizeF() > 0) {
        face.setPointSizeF(face.pointSizeF() * 1.25);
    } else {
        face.setPixelSize(face.pixelSize() * 5 / 4);
    }
    constexpr int kIconAndButtons = 130;
    return QFontMetrics(face).horizontalAdvance(title) + kIconAndButtons;
}

// Plain text buttons, as the desktop draws them. Qt's generic desktop theme
// puts a picture on every standard button (a ball on Yes and No, an arrow on
// OK, a cross on Cancel) that the boxes of the game never had.
void PlainButtons(QDialog& box) {
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) button->setIcon(QIcon());
}

// A message box keeps an indent before its text for an icon, even when it
// has none; the text goes to the left edge instead, over the buttons. Left
// as Qt made it when the box is not laid out as expected.
void NoRoomForAnIcon(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    QLabel* text = nullptr;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text() && grid->indexOf(label) >= 0) text = label;
    }
    if (text == nullptr) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    for (int i = grid->count() - 1; i >= 0; --i) {
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (column == 0 && grid->itemAt(i)->spacerItem() != nullptr) delete grid->takeAt(i);
    }
    grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
    grid->removeWidget(text);
    grid->addWidget(text, row, 0, rows, column + columns);
}

int RunBox(QWidget* parent, std::string_view text, std::string_view title,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(title), FromUtf8(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    PlainButtons(box);
    NoRoomForAnIcon(box);
    // A message box fixes its own size from its layout's minimum width, so
    // the room for the title goes into the layout as an empty row.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(TitleWidth(box, box.windowTitle()), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

}  // namespace

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

QWidget* QtDialogs::Parent() const {
    // A box asked for while another is up (a game over behind the about
    // box) belongs over that box: under it, it would be blocked by it.
    if (QWidget* box = QApplication::activeModalWidget()) return box;
    // A box asked for by a secondary window belongs over that window.
    if (QWidget* active = QApplication::activeWindow()) return active;
    return owner_.data();
}

void QtDialogs::ShowMessage(std::string_view text, std::string_view title) {
    RunBox(Parent(), text, title, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(std::string_view text, std::string_view title) {
    // Closing the box answers No.
    return RunBox(Parent(), text, title, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::string QtDialogs::AskText(std::string_view prompt, std::string_view title,
                               std::string_view defaultText) {
    QInputDialog box(Parent());
    box.setWindowTitle(FromUtf8(title));
    box.setLabelText(FromUtf8(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    box.setTextValue(FromUtf8(defaultText));
    // An input box makes its buttons when it is first laid out, which
    // asking for its label text does.
    (void)box.labelText();
    PlainButtons(box);
    // Its size is fixed, as the message boxes' are: a box that may not be
    // resized is one that no window manager offers to maximise. The layout
    // then fixes the size, so the room for the title goes into it.
    if (QLayout* layout = box.layout()) {
        layout->addItem(new QSpacerItem(TitleWidth(box, box.windowTitle()), 0, QSizePolicy::Fixed,
                                        QSizePolicy::Fixed));
        layout->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        box.setMinimumWidth(TitleWidth(box, box.windowTitle()));
    }
    // The box opens at the end of a game: a drop key still held, or typed
    // in the game's last moment, is no part of the name.
    TakeKeysOnceShown(box);
    LimitToStorableNames(box);
    if (box.exec() != QDialog::Accepted) return {};
    // Composed (NFC), so that "a" and a combining accent reach the score
    // file's code page as the one letter it has for them.
    return box.textValue().normalized(QString::NormalizationForm_C).toStdString();
}

}  // namespace huestack::ui
