#include "ui/windows/high_scores_window.h"

#include <QAction>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <optional>

#include "scores/printed_number.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/frame_rules.h"
#include "ui/desktop/x11_hints.h"
#include "ui/windows/game_icon.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"
#include "ui/windows/wrapped_lines.h"

namespace huestack::ui {

namespace {

constexpr char kCaption[] = "High Scores";
constexpr char kClearQuestion[] = "Are you sure you want to clear all the scores?";
constexpr char kClearTitle[] = "Clear Scores";

constexpr int kLeft = 2250;
constexpr int kTop = 2220;
constexpr int kClientWidth = 4920;
constexpr int kClientHeight = 3195;
constexpr double kFontPoints = 9.75;

constexpr int kRankColumn = 1;
constexpr int kNameColumn = 6;
constexpr int kScoreColumn = 36;
constexpr int kLevelColumn = 48;

QString Printed(long long value) { return QString::fromStdString(huestack::PrintedNumber(value)); }

// A name from an older file may hold control bytes (a pasted tab, line
// break or escape), and a byte the code page leaves undefined reads as the
// replacement mark. A control would upset the line, and the replacement
// mark, taken from a fallback font, is twice as wide as a letter, so that a
// few of them push the score onto the next row. Each shows instead as one
// narrow box of the table's own font, no wider than a letter, so the row
// keeps its columns. Everything else is drawn as the plain text it is.
QString ShownName(const std::string& utf8, const QFont& font) {
    constexpr char32_t kBox = 0x25AF;  // WHITE VERTICAL RECTANGLE
    const QChar placeholder = QFontMetrics(font).inFontUcs4(kBox) ? QChar(kBox) : QChar(u'?');
    QString name = QString::fromStdString(utf8);
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) c = placeholder;
    }
    return name;
}

// The average character width the tab columns are measured in: the
// lowercase letters and the blank weighted by how often they occur in
// English text, the classic definition of a font's average width. The stand-in
// font matches the designed one glyph for glyph, so this comes out as
// designed; the figure the font file itself carries counts every glyph it
// holds and would push the Level column out of the window.
int WeightedAverageWidth(const QFont& font) {
    struct Weight {
        char letter;
        int perThousand;
    };
    static constexpr Weight kWeights[] = {
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
        {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
        {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
        {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166},
    };
    const QFontMetricsF metrics(font);
    qreal sum = 0;
    for (const Weight& weight : kWeights) {
        sum += weight.perThousand * metrics.horizontalAdvance(QLatin1Char(weight.letter));
    }
    return qMax(1, qRound(sum / 1000));
}

}  // namespace

Dropling2::Dropling2(huestack::HighScoreBook& book, huestack::DialogPort& dialogs,
                     BestScoreReport reportBest, QWidget* parent)
    : SecondaryWindow(parent),
      book_(book),
      dialogs_(dialogs),
      reportBest_(std::move(reportBest)),
      menuBar_(new QMenuBar(this)) {
    setObjectName(QStringLiteral("Dropling2"));
    // Only closing is offered: the window stays where it opens, and keeps
    // off the taskbar.
    KeepFrameRules(*this, {.functions = kMotifClose, .taskbarEntry = false});
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(GameIcon());
    setBackgroundRole(SystemColourRole(kButtonFaceColour & 0xFFu));
    setForegroundRole(SystemColourRole(kButtonTextColour & 0xFFu));
    setAutoFillBackground(true);

    tableFont_ = QFont(QString::fromLatin1(kHelpFontFamily));
    tableFont_.setPointSizeF(kFontPoints);
    tableFont_.setBold(true);

    menuBar_->setNativeMenuBar(false);
    QMenu* mnuFile = menuBar_->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuClearScores = mnuFile->addAction(QStringLiteral("Clear Scores"));
    mnuClearScores->setObjectName(QStringLiteral("mnuClearScores"));
    QAction* mnuBack = mnuFile->addAction(QStringLiteral("Back"));
    mnuBack->setObjectName(QStringLiteral("mnuBack"));
    connect(mnuClearScores, &QAction::triggered, this, [this] { mnuClearScores_Click(); });
    connect(mnuBack, &QAction::triggered, this, [this] { mnuBack_Click(); });

    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, Px(kClientWidth), menuHeight);
    setFixedSize(Px(kClientWidth), menuHeight + Px(kClientHeight));
    PlaceAt(Px(kLeft), Px(kTop));

    Form_Load();
}

int Dropling2::AverageCharWidth() const { return WeightedAverageWidth(tableFont_); }

int Dropling2::TabColumnX(int column) const { return (column - 1) * AverageCharWidth(); }

int Dropling2::LineHeight() const { return QFontMetrics(tableFont_).height(); }

QRect Dropling2::TableRect() const {
    const int top = menuBar_->geometry().bottom() + 1;
    return QRect(0, top, width(), height() - top);
}

Dropling2::TableLine Dropling2::PrintLine(const std::vector<std::pair<int, QString>>& items) {
    const QFontMetrics metrics(tableFont_);
    TableLine line;
    line.row = static_cast<int>(rows_.size());
    for (std::size_t i = 0; i < items.size() && i < line.texts.size(); ++i) {
        line.texts[i] = items[i].second;
        line.x[i] = TabColumnX(items[i].first);
    }
    rows_.emplace_back();
    int reached = 0;
    for (const auto& [column, text] : items) {
        const int x = TabColumnX(column);
        // Text that already runs past the column pushes the item onto a row
        // of its own, at the same column.
        if (reached > x) rows_.emplace_back();
        rows_.back().push_back({x, text});
        reached = x + metrics.horizontalAdvance(text);
    }
    return line;
}

void Dropling2::Form_Load() {
    header_ = PrintLine({{kRankColumn, QStringLiteral("#")},
               {kNameColumn, QStringLiteral("Name")},
               {kScoreColumn, QStringLiteral("Score")},
               {kLevelColumn, QStringLiteral("Level")}});
    PrintLine({});

    // An unreadable file has been reported by the book, once: the window says
    // it again where the table would be, and the best score on the main
    // window keeps what it showed.
    const std::optional<huestack::TopTenTable> table = book_.LoadTopTen();
    if (!table) {
        const QString why = QString::fromStdString(book_.LastFailure());
        for (const QString& line : WrappedLines(why, tableFont_, width())) PrintLine({{kRankColumn, line}});
        return;
    }
    for (const huestack::RankedLine& line : table->Lines) {
        entries_.push_back(PrintLine({{kRankColumn, Printed(line.Rank)},
                   {kNameColumn, ShownName(line.Name, tableFont_)},
                   {kScoreColumn, Printed(line.Score)},
                   {kLevelColumn, Printed(line.Level)}}));
    }
    reportBest_(table->TopScore());
}

void Dropling2::mnuClearScores_Click() {
    if (!dialogs_.AskYesNo(kClearQuestion, kClearTitle)) {
        // The menu bar that the item was picked from took the keyboard for
        // the pick and, with a box in between, keeps it; Escape would then
        // only reach the menu bar. The window takes it back once the pick
        // is over.
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
    // A table that could not be cleared is still the table shown, so the
    // window stays open on it; the book has said why.
    if (!book_.ClearScores()) return;
    reportBest_(0);
    close();
}

void Dropling2::mnuBack_Click() { close(); }

void Dropling2::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(tableFont_);
    painter.setPen(palette().color(foregroundRole()));
    const QRect table = TableRect();
    const int ascent = QFontMetrics(tableFont_).ascent();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int baseline = table.top() + static_cast<int>(i) * LineHeight() + ascent;
        for (const PlacedText& placed : rows_[i]) painter.drawText(placed.x, baseline, placed.text);
    }
}

}  // namespace huestack::ui
