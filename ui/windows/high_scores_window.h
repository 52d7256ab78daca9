#pragma once
// The High Scores window: the top ten, drawn as lines of text at tab columns.
// Each time it opens it sorts the score file and keeps the best ten; its File
// menu clears the table. A click anywhere or Escape closes it.

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/ports.h"
#include "scores/high_score_book.h"
#include "ui/windows/secondary_window.h"

class QMenuBar;
class QPaintEvent;

namespace huestack::ui {

class Dropling2 : public SecondaryWindow {
    Q_OBJECT

public:
    // A text as the table places it, `x` pixels from the table's left edge.
    struct PlacedText {
        int x = 0;
        QString text;
    };
    // One drawn row of the table; the empty line under the header is a row
    // with nothing in it.
    using Row = std::vector<PlacedText>;
    // One line of the table as it reads: the texts of its four columns (#,
    // Name, Score, Level), where each begins (as PlacedText::x) and the
    // drawn row the line begins on. A screen reader gets the table this way,
    // row by row under the header's texts.
    struct TableLine {
        std::array<QString, 4> texts;
        std::array<int, 4> x{};
        int row = 0;
    };

    // Where the window tells the best score the main window is to show: the
    // top of the table after each load, 0 after Clear Scores. The window
    // itself writes nothing of the game's.
    using BestScoreReport = std::function<void(std::int32_t best)>;

    // Loads the window: sorts and trims the table through `book` and reports
    // its best score, all before it returns. A table that cannot be read
    // reports nothing. `book` and `dialogs` must outlive the window.
    Dropling2(huestack::HighScoreBook& book, huestack::DialogPort& dialogs,
              BestScoreReport reportBest, QWidget* parent);

    // --- What the window draws, for the tests -----------------------------
    const std::vector<Row>& Rows() const { return rows_; }
    // The width the tab columns are counted in.
    int AverageCharWidth() const;
    // Where tab column `column` (1 for the left edge) begins.
    int TabColumnX(int column) const;
    int LineHeight() const;
    // The area the table is drawn in: all of the window below its menu bar.
    QRect TableRect() const;
    const QFont& TableFont() const { return tableFont_; }
    const TableLine& Header() const { return header_; }
    // The entries, best first; none when the table could not be read.
    const std::vector<TableLine>& Entries() const { return entries_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void mnuClearScores_Click();
    void mnuBack_Click();
    // Writes one line of items, each given with its tab column, and returns
    // the line as it reads.
    TableLine PrintLine(const std::vector<std::pair<int, QString>>& items);

    huestack::HighScoreBook& book_;
    huestack::DialogPort& dialogs_;
    BestScoreReport reportBest_;
    QMenuBar* menuBar_;
    QFont tableFont_;
    std::vector<Row> rows_;
    TableLine header_;
    std::vector<TableLine> entries_;
};

}  // namespace huestack::ui
