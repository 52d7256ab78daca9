// Writes the game's own window icon as PNG files for the desktop's icon theme,
// so that the launcher shows the very face the windows carry.
//   huestack-render-icons OUTDIR SIZE...   (writes OUTDIR/SIZE.png)

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include "ui/windows/game_icon.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: huestack-render-icons OUTDIR SIZE...\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QIcon icon = huestack::ui::GameIcon();
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        const QPixmap pixmap = ok && size > 0 ? icon.pixmap(size, size) : QPixmap();
        if (pixmap.width() != size || pixmap.height() != size) {
            std::fprintf(stderr, "huestack-render-icons: the icon has no %s-pixel face\n", argv[i]);
            return 1;
        }
        const QString path = out.filePath(QString::number(size) + ".png");
        if (!pixmap.save(path, "PNG")) {
            std::fprintf(stderr, "huestack-render-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
