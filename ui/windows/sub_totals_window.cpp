#include "ui/windows/sub_totals_window.h"

#include <cstdint>
#include <string_view>

#include <QLabel>

#include "ui/desktop/fonts.h"
#include "ui/windows/game_icon.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"

namespace huestack::ui {

namespace {

constexpr char kCaption[] = "Sub Totals";

constexpr int kTextHeight = 285;
constexpr int kCountLeft = 2520;
constexpr int kCountWidth = 690;
constexpr int kEqualsLeft = 3360;
constexpr int kEqualsWidth = 180;
constexpr int kEqualsHeight = 360;
constexpr int kPointsLeft = 3720;
constexpr int kPointsWidth = 1290;

// One line below the other from the top margin, a line for each kind of run,
// then the dropped blocks and the total, and a margin below them.
constexpr int kFirstLineTop = 240;
constexpr int kLineHeight = 360;
constexpr int kBottomMargin = 150;
constexpr int kClientWidth = 5220;
constexpr int kLines = static_cast<int>(huestack::kRunKindCount) + 2;
constexpr int kClientHeight = kFirstLineTop + kLines * kLineHeight + kBottomMargin;

constexpr int LineTop(int line) { return kFirstLineTop + line * kLineHeight; }

constexpr double kFigureFontPoints = 12.0;
constexpr double kEqualsFontPoints = 15.75;

// One line of the breakdown: its caption, the count, "=" and the points.
// The total line has no count.
struct Line {
    int top;
    QString textName;
    QString text;
    int textLeft;
    QString countName;
    QString equalsName;
    QString pointsName;
};

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A kind of run's line, from its row: its count and its points are named
// after its tally.
Line LineOf(huestack::RunKind kind) {
    const huestack::RunKindRow& row = huestack::RowOf(kind);
    const QString tally = QStringLiteral("lbl") + Latin1(row.name);
    return {LineTop(static_cast<int>(huestack::IndexOf(kind))), Latin1(row.captionLabel), Latin1(row.caption),
            row.captionLeft, tally, Latin1(row.equalsLabel), tally + QStringLiteral("P")};
}

// The dropped blocks' count is not a tally: it comes from the block count.
Line DroppedLine() {
    return {LineTop(kLines - 2), "Label20", "Total blocks dropped :", 120, "lblDropped", "Label22",
            "lblDroppedP"};
}
Line TotalLine() {
    return {LineTop(kLines - 1), "Label7", "Total Score :", 1080, {}, "Label24", "lblTotalScore"};
}

QFont BreakDownFont(double points) {
    QFont font(kHelpFontFamily);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Every label of this window wears the default label colours: an opaque
// button-face ground and button-text lettering.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double points) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(BreakDownFont(points));
    label->setBackgroundRole(SystemColourRole(kButtonFaceColour & 0xFFu));
    label->setForegroundRole(SystemColourRole(kButtonTextColour & 0xFFu));
    label->setAutoFillBackground(true);
    return label;
}

void SizeToText(QLabel* label, int left, int top) {
    label->move(Px(left), Px(top));
    label->adjustSize();
}

QLabel* MakeNumberLabel(QWidget* parent, const QString& name, int left, int top, int width) {
    QLabel* label = MakeLabel(parent, name, QStringLiteral("0"), kFigureFontPoints);
    label->setGeometry(PxRect(left, top, width, kTextHeight));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

BreakDown::BreakDown(const huestack::GameState& game, QWidget* parent) : SecondaryWindow(parent) {
    setObjectName(QStringLiteral("BreakDown"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(GameIcon());
    // The place is the window's own, frame included, as for every window of
    // the game; the size is the client area's.
    setFixedSize(Px(kClientWidth), Px(kClientHeight));
    PlaceAt(Px(2130), Px(2010));

    auto makeLine = [this](const Line& line) {
        QLabel* text = MakeLabel(this, line.textName, line.text, kFigureFontPoints);
        SizeToText(text, line.textLeft, line.top);
        if (!line.countName.isEmpty()) {
            MakeNumberLabel(this, line.countName, kCountLeft, line.top, kCountWidth);
        }
        QLabel* equals = MakeLabel(this, line.equalsName, QStringLiteral("="), kEqualsFontPoints);
        equals->setGeometry(PxRect(kEqualsLeft, line.top, kEqualsWidth, kEqualsHeight));
        MakeNumberLabel(this, line.pointsName, kPointsLeft, line.top, kPointsWidth);
    };
    for (huestack::RunKind kind : huestack::kRunKinds) makeLine(LineOf(kind));
    makeLine(DroppedLine());
    makeLine(TotalLine());

    Form_Load(game);
}

void BreakDown::Form_Load(const huestack::GameState& game) {
    auto labelOf = [this](const QString& name) {
        return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    };

    for (huestack::RunKind kind : huestack::kRunKinds) {
        labelOf(LineOf(kind).countName)->setText(QString::number(game.MatchTallies[kind]));
    }

    // The game's first block is block 2, and its bonus is wiped when the game
    // resets the score just after it appears; every block after it counts.
    const std::int32_t curShape = game.CurShape;
    const std::int32_t dropped = curShape <= 3 ? curShape : curShape - 2;
    labelOf(DroppedLine().countName)->setText(QString::number(dropped));

    // Each line's points are read back from the count it shows, so the two
    // columns can never disagree.
    auto showPoints = [&labelOf](const Line& line, std::int32_t pointsPerItem) {
        const qint64 count = labelOf(line.countName)->text().toLongLong();
        labelOf(line.pointsName)->setText(QString::number(count * static_cast<qint64>(pointsPerItem)));
    };
    for (huestack::RunKind kind : huestack::kRunKinds) showPoints(LineOf(kind), huestack::kPoints[kind]);
    showPoints(DroppedLine(), huestack::kPoints.Block);

    labelOf(TotalLine().pointsName)->setText(QString::fromStdString(game.lblScore.Text()));

    // A screen reader reads each figure with its line's caption: "4 in a row
    // diagonal: 2", "4 in a row diagonal, points: 4000", "Total Score: 750".
    auto nameForReaders = [&labelOf](const Line& line) {
        QString caption = line.text.trimmed();
        if (caption.endsWith(u':')) caption = caption.chopped(1).trimmed();
        if (!line.countName.isEmpty()) {
            QLabel* count = labelOf(line.countName);
            count->setAccessibleName(caption + QStringLiteral(": ") + count->text());
        }
        QLabel* points = labelOf(line.pointsName);
        points->setAccessibleName(caption + (line.countName.isEmpty() ? QStringLiteral(": ")
                                                                      : QStringLiteral(", points: ")) +
                                  points->text());
    };
    for (huestack::RunKind kind : huestack::kRunKinds) nameForReaders(LineOf(kind));
    nameForReaders(DroppedLine());
    nameForReaders(TotalLine());
}

}  // namespace huestack::ui
