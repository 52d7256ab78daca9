#pragma once
// A text broken into lines at its blanks, each line no wider than a width
// in a font, for windows that draw their text line by line. A word wider
// than the width (a long path) is broken after a '/', else where it must.

#include <QFont>
#include <QString>
#include <QStringList>

namespace huestack::ui {

QStringList WrappedLines(const QString& text, const QFont& font, int width);

}  // namespace huestack::ui
