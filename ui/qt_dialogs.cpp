#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>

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

int RunBox(QWidget* parent, std::string_view text, std::string_view title,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(title), FromUtf8(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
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
    box.setMinimumWidth(TitleWidth(box, box.windowTitle()));
    if (box.exec() != QDialog::Accepted) return {};
    // Composed (NFC), so that "a" and a combining accent reach the score
    // file's code page as the one letter it has for them.
    return box.textValue().normalized(QString::NormalizationForm_C).toStdString();
}

}  // namespace huestack::ui
