#include "ui/windows/sub_totals_window.h"

#include <array>
#include <cstdint>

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

constexpr double kFigureFontPoints = 12.0;
constexpr double kEqualsFontPoints = 15.75;

// One line of the breakdown: its caption, the count, "=" and the points.
// The total line has no count.
struct Line {
    int top;
    const char* textName;
    const char* text;
    int textLeft;
    const char* countName;
    const char* equalsName;
    const char* pointsName;
};

// One line for each kind of run, in the order of the kinds. The captions keep
// their trailing blanks: they are part of the window's text.
constexpr std::array<Line, huestack::kRunKindCount> kRunLines = {{
    {240, "Label1", "4 in a row diagonal : ", 360, "lblDiag4", "Label9", "lblDiag4P"},
    {600, "Label2", "3 in a row diagonal : ", 360, "lblDiag3", "Label14", "lblDiag3P"},
    {960, "Label3", "4 in a row horizontal : ", 240, "lblHoriz4", "Label13", "lblHoriz4P"},
    {1320, "Label4", "3 in a row horizontal : ", 240, "lblHoriz3", "Label12", "lblHoriz3P"},
    {1680, "Label5", "4 in a row vertical : ", 480, "lblVert4", "Label11", "lblVert4P"},
    {2040, "Label6", "3 in a row vertical : ", 480, "lblVert3", "Label10", "lblVert3P"},
}};
// The dropped blocks' count is not a tally: it comes from the block count.
constexpr Line kDroppedLine = {2400, "Label20", "Total blocks dropped :", 120, "lblDropped", "Label22",
                               "lblDroppedP"};
constexpr Line kTotalLine = {2760, "Label7", "Total Score :", 1080, nullptr, "Label24", "lblTotalScore"};

const Line& LineOf(huestack::RunKind kind) { return kRunLines[huestack::IndexOf(kind)]; }

QFont BreakDownFont(double points) {
    QFont font(kHelpFontFamily);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Every label of this window wears the default label colours: an opaque
// button-face ground and button-text lettering.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, double points) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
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

QLabel* MakeNumberLabel(QWidget* parent, const char* name, int left, int top, int width) {
    QLabel* label = MakeLabel(parent, name, QStringLiteral("0"), kFigureFontPoints);
    label->setGeometry(PxRect(left, top, width, kTextHeight));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

BreakDown::BreakDown(const huestack::DroplingMain& game, QWidget* parent) : SecondaryWindow(parent) {
    setObjectName(QStringLiteral("BreakDown"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(GameIcon());
    // The place is the window's own, frame included, as for every window of
    // the game; the size is the client area's.
    setFixedSize(Px(5220), Px(3270));
    move(Px(2130), Px(2010));

    auto makeLine = [this](const Line& line) {
        QLabel* text = MakeLabel(this, line.textName, QString::fromLatin1(line.text),
                                 kFigureFontPoints);
        SizeToText(text, line.textLeft, line.top);
        if (line.countName != nullptr) {
            MakeNumberLabel(this, line.countName, kCountLeft, line.top, kCountWidth);
        }
        QLabel* equals = MakeLabel(this, line.equalsName, QStringLiteral("="), kEqualsFontPoints);
        equals->setGeometry(PxRect(kEqualsLeft, line.top, kEqualsWidth, kEqualsHeight));
        MakeNumberLabel(this, line.pointsName, kPointsLeft, line.top, kPointsWidth);
    };
    for (const Line& line : kRunLines) makeLine(line);
    makeLine(kDroppedLine);
    makeLine(kTotalLine);

    Form_Load(game);
}

void BreakDown::Form_Load(const huestack::DroplingMain& game) {
    auto labelOf = [this](const char* name) {
        return findChild<QLabel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };

    for (huestack::RunKind kind : huestack::kRunKinds) {
        labelOf(LineOf(kind).countName)->setText(QString::number(game.MatchTallies[kind]));
    }

    // The game's first block is block 2, and its bonus is wiped when the game
    // resets the score just after it appears; every block after it counts.
    const std::int32_t curShape = game.CurShape;
    const std::int32_t dropped = curShape <= 3 ? curShape : curShape - 2;
    labelOf(kDroppedLine.countName)->setText(QString::number(dropped));

    // Each line's points are read back from the count it shows, so the two
    // columns can never disagree.
    auto showPoints = [&labelOf](const Line& line, std::int32_t pointsPerItem) {
        const qint64 count = labelOf(line.countName)->text().toLongLong();
        labelOf(line.pointsName)->setText(QString::number(count * static_cast<qint64>(pointsPerItem)));
    };
    for (huestack::RunKind kind : huestack::kRunKinds) showPoints(LineOf(kind), huestack::kPoints[kind]);
    showPoints(kDroppedLine, huestack::kPoints.Block);

    labelOf(kTotalLine.pointsName)->setText(QString::fromStdString(game.lblScore.Text()));
}

}  // namespace huestack::ui
