#include <QApplication>

#include "ui/fonts.h"
#include "ui/game_icon.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("huestack");
    huestack::ui::RegisterFontSubstitutes();
    QApplication::setWindowIcon(huestack::ui::GameIcon());
    return 0;
}
