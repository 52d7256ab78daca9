#include "ui/windows/how_to_play_window.h"

#include <QLabel>
#include <QPalette>

#include "ui/desktop/fonts.h"
#include "ui/desktop/frame_rules.h"
#include "ui/desktop/x11_hints.h"
#include "ui/windows/game_icon.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"

namespace huestack::ui {

namespace {

constexpr char kCaption[] = "How to Play Huestack";
constexpr ColorValue kLightYellow = 0x0080FFFF;
constexpr double kFontPoints = 11.25;

constexpr char kAim[] =
    "Huestack is a falling-block game for one player. "
    "The object of the game is to keep the blocks low. You accomplish this by placing 3 or 4 "
    "blocks of the same color together. This will force them to vanish and all blocks above "
    "them will fall.";

struct KeyLine {
    const char* name;
    const char* text;
    int top;
};

// The keys as the player presses them; the cheat key stays a secret.
constexpr KeyLine kKeyLines[] = {
    {"Label2", "Keys to use are:", 1680},
    {"Label3", "4 = Left", 2040},
    {"Label4", "5 or Spacebar = Drop", 2400},
    {"Label5", "6 = Right", 2760},
    {"Label6", "0 = Pause", 3120},
};
constexpr int kTextLeft = 120;

// The labels let the yellow show through and write in the button-text colour.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont font(kHelpFontFamily);
    font.setPointSizeF(kFontPoints);
    font.setBold(true);
    label->setFont(font);
    label->setAutoFillBackground(false);
    label->setForegroundRole(SystemColourRole(kButtonTextColour & 0xFFu));
    return label;
}

}  // namespace

Dropling4::Dropling4(QWidget* parent) : SecondaryWindow(parent) {
    setObjectName(QStringLiteral("Dropling4"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(GameIcon());
    // The window stays where it opens: its frame offers only to close it.
    KeepFrameRules(*this, {.functions = kMotifClose, .taskbarEntry = true});
    setFixedSize(Px(4185), Px(3435));
    PlaceAt(Px(2610), Px(765));

    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, ToQColor(kLightYellow));
    setPalette(yellow);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    // The aim's box spans the window and lies under the key lines; both show
    // because neither paints a ground of its own.
    QLabel* aim = MakeLabel(this, "Label1", QString::fromLatin1(kAim));
    aim->setWordWrap(true);
    aim->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    aim->setGeometry(PxRect(kTextLeft, 0, 3975, 3375));

    for (const KeyLine& line : kKeyLines) {
        QLabel* label = MakeLabel(this, line.name, QString::fromLatin1(line.text));
        label->move(Px(kTextLeft), Px(line.top));
        label->adjustSize();
    }
}

void Dropling4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace huestack::ui
