#include "ui/windows/dropling_main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProxyStyle>
#include <QPushButton>

#include "game/colours.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/frame_rules.h"
#include "ui/desktop/icon_names.h"
#include "ui/desktop/monitor_placement.h"
#include "ui/desktop/window_order.h"
#include "ui/desktop/x11_hints.h"
#include "ui/windows/colour_picture.h"
#include "ui/windows/frame_shape.h"
#include "ui/windows/game_icon.h"
#include "ui/windows/high_scores_window.h"
#include "ui/windows/how_to_play_window.h"
#include "ui/windows/key_button.h"
#include "ui/windows/secondary_window.h"
#include "ui/windows/sub_totals_window.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"
#include "ui/windows/value_label.h"
#include "ui/windows/well_view.h"


namespace huestack::ui {

namespace {

// The window, in twips.
inline constexpr int kClientWidth = 4575;
inline constexpr int kClientHeight = 5775;
inline constexpr int kWindowLeft = 2415;
inline constexpr int kWindowTop = 675;

struct CaptionPlace {
    const char* name;
    const char* caption;
    int left;
    int top;
};

struct ValuePlace {
    const char* name;
    NumberCaption GameState::*caption;
    int top;
};

// The counters' column: a caption sized to its text above each value box.
constexpr CaptionPlace kCaptions[] = {
    {"Label1", "Current Score", 3000, 0},
    {"Label2", "Level", 3480, 840},
    {"Label3", "High Score", 3120, 1680},
    {"Label4", "3 in a Row", 3240, 2520},
    {"Label5", "4 in a Row", 3240, 3360},
};
constexpr ValuePlace kValues[] = {
    {"lblScore", &GameState::lblScore, 360},
    {"lblLevel", &GameState::lblLevel, 1200},
    {"lblHighScore", &GameState::lblHighScore, 2040},
    {"lbl3InARow", &GameState::lbl3InARow, 2880},
    {"lbl4InARow", &GameState::lbl4InARow, 3720},
};
inline constexpr int kValueLeft = 3000;
inline constexpr int kValueWidth = 1575;
inline constexpr int kValueHeight = 375;

void SetLabelColours(QLabel& label, ColorValue text) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, ToQColor(text, colours));
    colours.setColor(QPalette::Window, ToQColor(kButtonFaceColour, colours));
    label.setPalette(colours);
    label.setAutoFillBackground(true);
    label.setFont(LabelFont());
    label.setFocusPolicy(Qt::NoFocus);
}

void MirrorTimer(QTimer& timer, const TimerState& state) {
    if (timer.interval() != state.Interval) {
        // A running QTimer restarts on a new interval, which is what the next
        // tick of a shortened fall should count from anyway.
        timer.setInterval(state.Interval);
    }
    // A QTimer of interval 0 would fire on every pass of the event loop; the
    // game's timer of interval 0 never fires.
    const bool run = state.Fires();
    if (run && !timer.isActive()) timer.start();
    if (!run && timer.isActive()) timer.stop();
}

// The menu bar's look, with one change: a lone Alt does nothing. Left to
// itself a Qt menu bar takes the keyboard on a lone Alt (and when Escape
// closes one of its menus), and this style draws no highlight in that mode:
// the game's keys then went to a menu bar that showed nothing, a plain o
// opened Options and space, the drop key, ran New Game. The game does as
// GNOME's applications do and ignores a lone Alt, which also covers Alt
// with a key the desktop takes for itself (GNOME Shell's Alt+F10 reaches
// the game as a lone Alt); the access letters (Alt+N, Alt+O ...) are
// shortcuts of their own and keep working, and a menu opened with one
// shows its highlight as before.
class NoLoneAltStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

// --- How each secondary window is made ------------------------------------
// First in the file: a window's Make must come before the first place that
// opens the window.

template <class Window>
Window* DroplingMainWindow::Open() const {
    // Each belongs to this window until it has gone.
    return findChild<Window*>(QString(), Qt::FindDirectChildrenOnly);
}

template <class Window>
Window* DroplingMainWindow::OpenOrMake() {
    if (Window* open = Open<Window>()) return open;
    Window* made = Make<Window>();
    // Whatever the window did to the game shows once it has gone.
    connect(made, &QObject::destroyed, this, [this] { Refresh(); });
    return made;
}

template <>
Dropling2* DroplingMainWindow::Make<Dropling2>() {
    // The table's window tells the best score (at load, and 0 when it clears
    // the table); the game shows it.
    return new Dropling2(book_, *this, [this](std::int32_t best) { ShowBestScore(best); }, this);
}

template <>
BreakDown* DroplingMainWindow::Make<BreakDown>() {
    return new BreakDown(game_.State(), this);
}

template <>
Dropling4* DroplingMainWindow::Make<Dropling4>() {
    return new Dropling4(this);
}

// --- The window ------------------------------------------------------------

DroplingMainWindow::DroplingMainWindow(const MainWindowParts& parts, QWidget* parent)
    : QMainWindow(parent),
      qtBoxes_(this),
      boxes_(parts.boxesInstead != nullptr ? *parts.boxesInstead : qtBoxes_),
      gameOverWindows_(parts.windowsInstead != nullptr ? *parts.windowsInstead : *this),
      book_(parts.scoreFile, *this, parts.lockPatience),
      game_(GamePorts{.random = parts.random,
                      .dialogs = *this,
                      .windows = gameOverWindows_,
                      .program = parts.program,
                      .highScores = book_,
                      .placement = parts.placement}) {
    setObjectName("DroplingMain");

    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &DroplingMainWindow::Timer1_Timer);
    connect(&timer2_, &QTimer::timeout, this, &DroplingMainWindow::Timer2_Timer);

    BuildWindow();
    // Whichever window or box of the game closes, the keyboard goes to the
    // one now on top; every one of them goes by its title on a panel.
    KeepKeyboardOnTop();
    KeepIconNamesAsTitles();

    game_.Form_Load();
    Refresh();
}

DroplingMainWindow::~DroplingMainWindow() {
    // The secondary windows go first: they hold references to the game and
    // the table, and tell this window when they close.
    for (SecondaryWindow* window : findChildren<SecondaryWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete window;
    }
}

void DroplingMainWindow::BuildWindow() {
    setWindowTitle("Huestack");
    setWindowIcon(GameIcon());
    // Sizable, with a minimise button but none to maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    KeepFrameRules(*this, {.functions = kMotifMove | kMotifResize | kMotifMinimise | kMotifClose,
                           .taskbarEntry = true});

    // The client area holds its controls at fixed places; a larger window
    // just shows more of it, Command1 included.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    QPalette background = client->palette();
    background.setColor(QPalette::Window, ToQColor(kMenuColour, background));
    client->setPalette(background);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    BuildControls(client);
    BuildMenus();

    resize(Px(kClientWidth), Px(kClientHeight) + menuBar()->heightForWidth(Px(kClientWidth)));
    move(OnPrimaryMonitor(QPoint(Px(kWindowLeft), Px(kWindowTop))));
}

void DroplingMainWindow::BuildControls(QWidget* client) {
    // The well paints its blocks and its frame Shape1 itself; the frame of
    // the picture lies over the picture.
    well_ = new WellView(game_.State(), client);
    well_->setObjectName("Shape");
    well_->setGeometry(PxRect(0, 0, 2895, 5775));

    auto* image1 = new ColourPicture(client);
    image1->setObjectName("Image1");
    image1->setGeometry(PxRect(3000, 4200, 1575, 1575));

    auto* shape2 = new FrameShape(kFrameColour, kFrameBorderWidth, client);
    shape2->setObjectName("Shape2");
    shape2->setGeometry(PxRect(3000, 4200, 1575, 1575));

    for (std::size_t i = 0; i < std::size(kCaptions); ++i) {
        const CaptionPlace& place = kCaptions[i];
        auto* caption = new QLabel(QString::fromLatin1(place.caption), client);
        caption->setObjectName(place.name);
        caption->setTextFormat(Qt::PlainText);
        SetLabelColours(*caption, kYellow);
        caption->move(Px(place.left), Px(place.top));
        caption->adjustSize();

        const ValuePlace& value = kValues[i];
        auto* label = new ValueLabel(client);
        label->setObjectName(value.name);
        caption->setBuddy(label);  // a screen reader reads the number with its caption
        SetLabelColours(*label, kBlue);
        label->setGeometry(PxRect(kValueLeft, value.top, kValueWidth, kValueHeight));
        const NumberCaption& number = game_.State().*(value.caption);
        label->setText(QString::fromStdString(number.Text()));
        counters_.push_back({&number, label, number.Text()});
    }

    auto* command1 = new KeyButton("Command1", client);
    command1->setObjectName("Command1");
    command1->setGeometry(PxRect(4800, 6120, 1215, 495));
    connect(command1, &KeyButton::KeyPress, this, &DroplingMainWindow::Command1_KeyPress);
    command1_ = command1;
    command1_->setFocus(Qt::OtherFocusReason);
}

void DroplingMainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto* style = new NoLoneAltStyle;
    style->setParent(bar);
    bar->setStyle(style);
    auto addCommand = [this](QWidget* menu, const char* name, const char* caption, auto handler) {
        auto* action = new QAction(QString::fromLatin1(caption), this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
        return action;
    };

    addCommand(bar, "mnuStart", "&New Game", &DroplingMainWindow::mnuStart_Click);
    mnuPause_ = addCommand(bar, "mnuPause", "&Pause", &DroplingMainWindow::mnuPause_Click);
    mnuPause_->setVisible(false);

    auto* options = new QMenu("&Options", bar);
    options->setObjectName("mnuOptions");
    addCommand(options, "mnuHighScores", "High Scores", &DroplingMainWindow::mnuHighScores_Click);
    addCommand(options, "mnuSubTotals", "Sub Totals", &DroplingMainWindow::mnuSubTotals_Click);
    auto* demo = new QMenu("Demo", options);
    demo->setObjectName("mnuDemo");
    addCommand(demo, "mnuFastDemo", "Fast", &DroplingMainWindow::mnuFastDemo_Click);
    addCommand(demo, "mnuSlowDemo", "Slow", &DroplingMainWindow::mnuSlowDemo_Click);
    options->addMenu(demo);
    bar->addMenu(options);

    auto* help = new QMenu("&Help", bar);
    help->setObjectName("mnuHelp");
    addCommand(help, "mnuAbout", "About Game", &DroplingMainWindow::mnuAbout_Click);
    addCommand(help, "mnuHowToPlay", "How to Play", &DroplingMainWindow::mnuHowToPlay_Click);
    bar->addMenu(help);

    addCommand(bar, "mnuExit", "E&xit", &DroplingMainWindow::mnuExit_Click);
}

// --- Showing the game ------------------------------------------------------

void DroplingMainWindow::Refresh() {
    // A box can open while the window is still being built (a score file that
    // cannot be read at start-up); there is nothing to show yet.
    if (well_ == nullptr) return;
    RefreshLabels();
    if (mnuPause_->isVisible() != game_.State().mnuPause.Visible) {
        mnuPause_->setVisible(game_.State().mnuPause.Visible);
    }
    well_->Refresh();
    MirrorTimers();
}

void DroplingMainWindow::RefreshLabels() {
    for (CounterLabel& counter : counters_) {
        std::string text = counter.caption->Text();
        if (text == counter.shown) continue;
        counter.label->setText(QString::fromStdString(text));
        counter.shown = std::move(text);
    }
}

void DroplingMainWindow::ShowBestScore(std::int32_t best) {
    game_.ShowBestScore(best);
    Refresh();
}

void DroplingMainWindow::MirrorTimers() {
    MirrorTimer(timer1_, game_.State().Timer1);
    MirrorTimer(timer2_, game_.State().Timer2);
}

// --- The window's events ---------------------------------------------------

void DroplingMainWindow::Start(GameMode mode) {
    game_.StartGame(mode);
    // The game stopped both timers before it started its own: the fall of
    // the first block is counted from now.
    timer1_.stop();
    timer2_.stop();
    Refresh();
    // No game is played under another window: the well comes to the front,
    // and the keys go to Command1.
    if (isVisible()) ui::BringUp(this);
    command1_->setFocus(Qt::OtherFocusReason);
}

void DroplingMainWindow::mnuStart_Click() { Start(GameMode::Player); }

void DroplingMainWindow::mnuPause_Click() {
    game_.mnuPause_Click();
    Refresh();
}

void DroplingMainWindow::mnuExit_Click() {
    game_.mnuExit_Click();
    Refresh();
}

void DroplingMainWindow::mnuFastDemo_Click() { Start(GameMode::FastDemo); }
void DroplingMainWindow::mnuSlowDemo_Click() { Start(GameMode::SlowDemo); }

void DroplingMainWindow::mnuHighScores_Click() { ShowHighScores(); }
void DroplingMainWindow::mnuSubTotals_Click() { ShowSubTotals(); }
void DroplingMainWindow::mnuHowToPlay_Click() { ShowHowToPlay(); }

void DroplingMainWindow::mnuAbout_Click() {
    // The game goes on behind the box: its timers are left as they are.
    ShowMessage(kAboutText, kAboutTitle);
    Refresh();
}

void DroplingMainWindow::Timer1_Timer() {
    game_.Timer1_Timer();
    Refresh();
}

void DroplingMainWindow::Timer2_Timer() {
    game_.Timer2_Timer();
    Refresh();
}

void DroplingMainWindow::Command1_KeyPress(int keyAscii) {
    game_.Command1_KeyPress(keyAscii);
    Refresh();
}

void DroplingMainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window is Exit, whichever other window is open.
    game_.mnuExit_Click();
    QMainWindow::closeEvent(event);
}

// --- The boxes -------------------------------------------------------------

void DroplingMainWindow::ShowMessage(std::string_view text, std::string_view title) {
    Refresh();
    boxes_.ShowMessage(text, title);
}

bool DroplingMainWindow::AskYesNo(std::string_view text, std::string_view title) {
    Refresh();
    return boxes_.AskYesNo(text, title);
}

std::string DroplingMainWindow::AskText(std::string_view prompt, std::string_view title,
                                        std::string_view defaultText) {
    Refresh();
    return boxes_.AskText(prompt, title, defaultText);
}

// --- The secondary windows -------------------------------------------------

QWidget* DroplingMainWindow::HighScoresWindow() const { return Open<Dropling2>(); }
QWidget* DroplingMainWindow::SubTotalsWindow() const { return Open<BreakDown>(); }
QWidget* DroplingMainWindow::HowToPlayWindow() const { return Open<Dropling4>(); }

void DroplingMainWindow::ShowHighScores() { BringUp(OpenOrMake<Dropling2>()); }

void DroplingMainWindow::ShowSubTotals() {
    // At game over it is shown second and comes out on top of High Scores.
    BringUpOver(OpenOrMake<BreakDown>(), Open<Dropling2>());
}

void DroplingMainWindow::ShowHowToPlay() { BringUp(OpenOrMake<Dropling4>()); }

}  // namespace huestack::ui
