#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace huestack::ui {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int RunBox(QWidget* parent, std::string_view text, std::string_view title,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(title), FromUtf8(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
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
    bool ok = false;
    const QString text = QInputDialog::getText(Parent(), FromUtf8(title), FromUtf8(prompt),
                                               QLineEdit::Normal, FromUtf8(defaultText), &ok);
    if (!ok) return {};
    // Composed (NFC), so that "a" and a combining accent reach the score
    // file's code page as the one letter it has for them.
    return text.normalized(QString::NormalizationForm_C).toStdString();
}

}  // namespace huestack::ui
