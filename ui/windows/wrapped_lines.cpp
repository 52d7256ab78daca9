#include "ui/windows/wrapped_lines.h"

#include <QFontMetrics>

namespace huestack::ui {

namespace {

// The longest start of `word` that fits, ending after a '/' where one does
// (a path breaks between its folders), and one character at least.
qsizetype FittingStart(const QString& word, const QFontMetrics& metrics, int width) {
    qsizetype fits = 1;
    while (fits < word.size() && metrics.horizontalAdvance(word.left(fits + 1)) <= width) ++fits;
    const qsizetype slash = word.lastIndexOf(u'/', fits - 1);
    return slash > 0 ? slash + 1 : fits;
}

}  // namespace

QStringList WrappedLines(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        while (metrics.horizontalAdvance(word) > width) {
            const qsizetype start = FittingStart(word, metrics, width);
            lines << word.left(start);
            word.remove(0, start);
        }
        line = word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

}  // namespace huestack::ui
