// The real main window, offscreen, under random sequences of keys, menu
// commands and timer ticks, in every state a game passes through; every box
// the game opens is answered at random. While a box is open only what the
// platform still delivers reaches the game: the ticks of a timer left running
// (the about box leaves them running) and repaints. Escape and Exit are
// recorded instead of ending the program; the sequence then goes on, or
// starts the program afresh on the same score file.
//
// The menu commands are those the windows' menu bars offer, found in the
// bars themselves, so that an item added to a menu is chosen too; every one
// must have been chosen by the end.
//
// After every step: the model's invariants and counters hold, the window
// shows what the model holds, no game has run game over twice, and the score
// file holds exactly what the entries, sorts and clearings so far make of it
// (so no score was stored twice and none went missing).
//
// HUESTACK_KEY_SEQUENCES sets the number of sequences, HUESTACK_KEY_SEED the
// seed of the first.

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/random_sources.h"
#include "scores/high_score_entry.h"
#include "scores/score_table.h"
#include "tests/reliability/game_checks.h"
#include "tests/support/test_window.h"
#include "ui/windows/dropling_main_window.h"

using huestack::DroplingMain;
using huestack::HighScoreRecord;
using huestack::testing::ScriptedDialogs;
using huestack::ui::DroplingMainWindow;

namespace {

long long Setting(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoll(text) : fallback;
}

std::vector<HighScoreRecord> ReadTable(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<HighScoreRecord> records;
    for (std::size_t at = 0; at + huestack::kRecordSize <= bytes.size(); at += huestack::kRecordSize) {
        records.push_back(HighScoreRecord::Decode(
            std::span<const unsigned char, huestack::kRecordSize>(bytes.data() + at, huestack::kRecordSize)));
    }
    if (bytes.size() % huestack::kRecordSize != 0) records.push_back({});  // cannot equal the expected table
    return records;
}

std::string Describe(const std::vector<HighScoreRecord>& table) {
    std::string text = "[";
    for (const HighScoreRecord& r : table) {
        if (text.size() > 1) text += ", ";
        text += "\"" + r.PlayerNameText() + "\" " + std::to_string(r.Score) + " " + std::to_string(r.Level);
    }
    return text + "]";
}

// A command of a menu bar: an item of one of its menus or submenus, or of
// the bar itself, that opens no menu. `reachable` when the player can get to
// it now: it and every menu on the way are shown.
struct MenuCommand {
    QAction* action;
    bool reachable;
};

// The commands of `bar` in the order the player finds them there.
std::vector<MenuCommand> MenuCommands(const QMenuBar* bar) {
    std::vector<MenuCommand> commands;
    std::function<void(const QList<QAction*>&, bool)> walk = [&](const QList<QAction*>& actions, bool shown) {
        for (QAction* action : actions) {
            if (action->isSeparator()) continue;
            const bool reachable = shown && action->isVisible();
            if (const QMenu* menu = action->menu()) {
                walk(menu->actions(), reachable);
            } else {
                commands.push_back({action, reachable});
            }
        }
    };
    if (bar != nullptr) walk(bar->actions(), true);
    return commands;
}

// What a command is counted under: its window's name and its own (or its
// text, should it have no name).
std::string CommandName(const QWidget* window, const QAction* action) {
    const QString name = action->objectName().isEmpty() ? "\"" + action->text() + "\"" : action->objectName();
    return (window->objectName() + " " + name).toStdString();
}

// How often a command of the main window is chosen against the others: Pause
// more (it is hidden most of the time), the demos less (each lasts), Exit
// seldom (it ends the program); any other item, one there now or one added
// later, as often as a window of the game is opened.
int WeightOf(const QAction* action) {
    static const std::map<QString, int> kWeights = {
        {"mnuPause", 30}, {"mnuFastDemo", 10}, {"mnuSlowDemo", 10}, {"mnuExit", 2}};
    const auto found = kWeights.find(action->objectName());
    return found != kWeights.end() ? found->second : 20;
}

// The states a step can be taken in; the sequences must reach every one.
enum State {
    kBeforeFirstGame,
    kPlaying,
    kPaused,
    kCheatMode,
    kFastDemo,
    kSlowDemo,
    kAfterGameOver,
    kInCheatQuestion,
    kInNameBox,
    kInDemoQuestion,
    kInAboutBox,
    kInClearQuestion,
    kStateCount
};
constexpr const char* kStateNames[kStateCount] = {
    "before the first game", "playing", "paused", "in cheat mode", "in a fast demo", "in a slow demo",
    "after game over", "in the cheat question", "at game over with the name box open",
    "at game over with the demo question open", "in the about box", "in the Clear Scores question"};

class Driver : public QObject {
public:
    Driver(const std::filesystem::path& scoreFile, std::uint64_t seed)
        : path_(scoreFile), pick_(seed), random_(seed) {
        qApp->installEventFilter(this);
        Start();
    }
    ~Driver() override { qApp->removeEventFilter(this); }

    // --- Figures ------------------------------------------------------------
    std::array<long long, kStateCount> stepsIn{};
    long long steps = 0;
    long long keys = 0;
    long long menus = 0;
    long long ticks = 0;
    long long ticksInBoxes = 0;
    long long gameOvers = 0;
    long long entries = 0;
    long long restarts = 0;
    // Each command the menus offered, and how often it was chosen.
    std::map<std::string, long long> chosen;
    long long ends() const { return endsBefore_ + parts_->program.ends; }

    void RunSequence(int length) {
        for (int i = 0; i < length && failure_.empty(); ++i) Step();
    }
    const std::string& Failure() const { return failure_; }

    // --- The boxes -----------------------------------------------------------
    // Every box of the game is answered at random; the game's ticks go on
    // inside a box for as long as a timer runs. The answer goes into the
    // boxes' queue just before they take it.
    void WhileOpen(ScriptedDialogs::Box& box) {
        if (box.kind == "message") {
            if (box.text == "Better luck next time...") GameOverBox();
            if (box.title == huestack::ui::kAboutTitle) SawBox(kInAboutBox);
            WhileABoxIsOpen();
        } else if (box.kind == "yesno") {
            const bool yes = pick_() % 2 == 0;
            AskedYesNo(box, yes);
            // (`box` may move once a box inside this one opens.)
            const bool clears = yes && box.title == "Clear Scores";
            WhileABoxIsOpen();
            // Clear Scores empties the table as it is when the player
            // answers: with an entry that a game ending inside the question
            // stored meanwhile.
            if (clears) Cleared();
            parts_->dialogs.yesNoAnswers.push_back(yes);
        } else {
            GameOverBox();
            SawBox(kInNameBox);
            WhileABoxIsOpen();
            const std::string name = NameForThisGame();
            HighScoreRecord entry;
            entry.SetPlayerName(name);
            if (!entry.NameIsBlank()) {
                DroplingMain& g = Game();
                entry.Score = huestack::ScoreField(g.State().lblScore.Value());
                entry.Level = huestack::LevelField(g.State().lblLevel.Value());
                Stored(entry);
            }
            parts_->dialogs.textAnswers.push_back(name);
        }
    }

    void AskedYesNo(const ScriptedDialogs::Box& box, bool yes) {
        if (box.text == huestack::kDemoQuestion) {
            GameOverBox();
            SawBox(kInDemoQuestion);
            DroplingMain& g = Game();
            if (yes) {
                HighScoreRecord entry;
                entry.SetPlayerName(huestack::kComputerName);
                entry.Score = huestack::ScoreField(g.State().lblScore.Value());
                entry.Level = huestack::LevelField(g.State().lblLevel.Value());
                Stored(entry);
            }
        } else if (box.text == "Would you like to cheat?") {
            SawBox(kInCheatQuestion);
        } else if (box.title == "Clear Scores") {
            SawBox(kInClearQuestion);
        }
    }

    void SawBox(State state) { ++stepsIn[state]; }
    // What reaches the game while a box is open.
    void WhileABoxIsOpen() {
        if (depth_ >= 2) return;
        ++depth_;
        const int n = static_cast<int>(pick_() % 4);
        for (int i = 0; i < n && failure_.empty(); ++i) {
            if (TickRunningTimers()) ++ticksInBoxes;
            Check("a tick inside a box");
        }
        if (pick_() % 8 == 0) window_->grab();
        --depth_;
    }
    void GameOverBox() {
        ++gameOvers;
        if (++gameOversOf_[game_] > 1) Fail("game " + std::to_string(game_) + " ran game over twice");
        if (Game().State().BlockInPlay()) Fail("a game-over box while the block is in play");
    }
    void Stored(const HighScoreRecord& entry) {
        ++entries;
        expected_.push_back(entry);
    }
    void Cleared() { expected_ = {HighScoreRecord::Blank()}; }
    std::string NameForThisGame() {
        static const char* const kNames[] = {"", "Anonymous", "  Ann", "         ", "<b>x</b>", "Zoë 😀 Ω",
                                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ", "Bob"};
        const std::string name = kNames[pick_() % std::size(kNames)];
        // Most names carry the game's number, so two entries of one game would show.
        return name.empty() || name[0] == ' ' || pick_() % 4 == 0 ? name : "G" + std::to_string(game_) + " " + name;
    }
    DroplingMain& Game() { return parts_->Game(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The High Scores window loads (sorts and trims the file) just before
        // it is first shown.
        if (event->type() == QEvent::Show && watched->objectName() == "Dropling2" &&
            !watched->property("seenLoading").toBool()) {
            watched->setProperty("seenLoading", true);
            const huestack::TopTenTable table = huestack::SortTopTen(expected_);
            expected_.assign(table.Top.begin(), table.Top.end());
        }
        return false;
    }

private:
    void Start() {
        window_ = nullptr;
        if (parts_) endsBefore_ += parts_->program.ends;
        parts_.reset();
        const bool fresh = !std::filesystem::exists(path_) || std::filesystem::file_size(path_) == 0;
        // A program that starts on a file goes on from what it holds.
        expected_ = fresh ? std::vector{HighScoreRecord::Blank()} : ReadTable(path_);
        parts_.emplace(random_, huestack::testing::TestWindow::Choices{.realWindows = true, .scoreFile = path_});
        parts_->dialogs.whileOpen = [this](ScriptedDialogs::Box& box) { WhileOpen(box); };
        window_ = parts_->window.get();
        // A game starts from the menu and from its access letter alike.
        for (const char* start : {"mnuStart", "mnuFastDemo", "mnuSlowDemo", "mnuPause"}) {
            if (Action(start) == nullptr) return Fail(std::string("the main window has no menu item ") + start);
        }
        for (const char* start : {"mnuStart", "mnuFastDemo", "mnuSlowDemo"}) {
            connect(Action(start), &QAction::triggered, this, [this] { ++game_; });
        }
        pause_ = Action("mnuPause");
        for (const MenuCommand& command : MenuCommands(window_->menuBar())) {
            chosen.try_emplace(CommandName(window_, command.action), 0);
        }
        accessLetters_ = AccessLetters(window_->menuBar());
        score_ = window_->findChild<QLabel*>("lblScore");
        highScore_ = window_->findChild<QLabel*>("lblHighScore");
        window_->show();
        Check("start-up", true);
    }

    void Fail(const std::string& what) {
        if (failure_.empty()) failure_ = what;
    }

    QAction* Action(const char* name) { return window_->findChild<QAction*>(name); }

    bool TickRunningTimers() {
        bool any = false;
        if (window_->Timer1().isActive()) {
            window_->Timer1_Timer();
            any = true;
        }
        if (window_ && window_->Timer2().isActive()) {
            window_->Timer2_Timer();
            any = true;
        }
        return any;
    }

    State Now() {
        const DroplingMain& g = Game();
        if (g.State().CurShape == 0) return kBeforeFirstGame;
        if (!g.State().BlockInPlay()) return kAfterGameOver;
        if (g.State().DemoOn) return g.State().DemoFast ? kFastDemo : kSlowDemo;
        if (g.State().CheatOn) return kCheatMode;
        return g.State().Timer1.Enabled ? kPlaying : kPaused;
    }

    void Key() {
        ++keys;
        QWidget* to = window_->Command1();
        const int kind = static_cast<int>(pick_() % 100);
        if (kind < 60) {
            QTest::keyClick(to, static_cast<char>('0' + kind % 10));
        } else if (kind < 72) {
            QTest::keyClick(to, ' ');
        } else if (kind < 73) {
            QTest::keyClick(to, Qt::Key_Escape);
        } else if (kind < 95) {
            QTest::keyClick(to, static_cast<char>((pick_() % 2 ? 'a' : 'A') + pick_() % 26));
        } else {
            // An access letter of the menu bar, or a letter that opens nothing.
            QTest::keyClick(to, accessLetters_[pick_() % accessLetters_.size()], Qt::AltModifier);
        }
    }

    // The letters that Alt opens the menu bar's items with, as their texts
    // name them ("&Options"), and one letter that none of them has.
    static std::vector<Qt::Key> AccessLetters(const QMenuBar* bar) {
        std::vector<Qt::Key> letters;
        for (const QAction* action : bar->actions()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            if (!mnemonic.isEmpty()) letters.push_back(mnemonic[0].key());
        }
        for (int letter = Qt::Key_A; letter <= Qt::Key_Z; ++letter) {
            if (std::find(letters.begin(), letters.end(), letter) == letters.end()) {
                letters.push_back(static_cast<Qt::Key>(letter));
                break;
            }
        }
        return letters;
    }

    // A command of the main window's menu bar, as its weight has it.
    void Menu() {
        ++menus;
        const std::vector<MenuCommand> commands = MenuCommands(window_->menuBar());
        int total = 0;
        for (const MenuCommand& command : commands) total += WeightOf(command.action);
        if (total == 0) return Fail("the main window's menu bar offers no command");
        int roll = static_cast<int>(pick_() % static_cast<unsigned>(total));
        auto command = commands.begin();
        while (roll >= WeightOf(command->action)) roll -= WeightOf((command++)->action);
        // A hidden item cannot be chosen.
        if (!command->reachable) return;
        ++chosen[CommandName(window_, command->action)];
        command->action->trigger();
    }

    // Clicks, Escape and the File menu of the windows that game over and the
    // menus open.
    void SecondaryWindow() {
        std::vector<QWidget*> open;
        for (QWidget* w : {window_->HighScoresWindow(), window_->SubTotalsWindow(), window_->HowToPlayWindow()}) {
            if (w != nullptr && w->isVisible()) open.push_back(w);
        }
        if (open.empty()) return;
        QWidget* w = open[pick_() % open.size()];
        switch (pick_() % 5) {
        case 0:
            QTest::keyClick(w, Qt::Key_Escape);
            break;
        case 1:
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() - 5));
            break;
        case 2:
            QTest::keyClick(w, static_cast<char>('0' + pick_() % 10));
            break;
        default:
            // A command of the window's own menu bar (File > Clear Scores,
            // Back of the High Scores window); a window without one is drawn.
            std::vector<MenuCommand> commands =
                MenuCommands(w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly));
            std::erase_if(commands, [](const MenuCommand& command) { return !command.reachable; });
            if (commands.empty()) {
                w->grab();
                break;
            }
            for (const MenuCommand& command : commands) chosen.try_emplace(CommandName(w, command.action), 0);
            QAction* action = commands[pick_() % commands.size()].action;
            ++chosen[CommandName(w, action)];
            action->trigger();
        }
    }

    void Step() {
        ++steps;
        ++stepsIn[Now()];
        const long long endsBefore = ends();
        const int what = static_cast<int>(pick_() % 100);
        if (what < 30) {
            Key();
        } else if (what < 38) {
            Menu();
        } else if (what < 88) {
            const int roll = static_cast<int>(pick_() % 10);
            const int burst = roll < 7 ? 1 : roll < 9 ? static_cast<int>(pick_() % 50) : static_cast<int>(pick_() % 400);
            for (int i = 0; i < burst && failure_.empty(); ++i) {
                if (TickRunningTimers()) ++ticks;
                Check("a tick");
            }
        } else if (what < 96) {
            SecondaryWindow();
        } else {
            window_->grab();
        }
        // What the event loop would do next: repaint what the step changed,
        // and delete the windows it closed. Timers are left to the steps.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Check("step " + std::to_string(steps), true);
        if (ends() != endsBefore && pick_() % 2 == 0) {
            // The program ended: start it again, on the same score file.
            ++restarts;
            ++game_;
            Start();
        }
    }

    // The window and the score file are compared at the end of each step
    // only, when every box of the step has been answered; the game after
    // every tick as well.
    void Check(const std::string& after, bool withFile = false) {
        if (!failure_.empty() || !window_) return;
        const huestack::GameState& g = Game().State();
        std::string problem = huestack::reliability::GameViolation(g);
        if (problem.empty() && depth_ == 0 && withFile) {
            if (window_->Timer1().isActive() != g.Timer1.Fires() || window_->Timer2().isActive() != g.Timer2.Fires()) {
                problem = "the window's timers do not follow the game's";
            } else if (pause_->isVisible() != g.mnuPause.Visible) {
                problem = "the Pause item does not follow the game";
            } else if (g.CurShape >= huestack::kFirstGameBlock && !g.BlockInPlay() && gameOversOf_[game_] != 1) {
                problem = "game " + std::to_string(game_) + " is over but its game over ran " +
                          std::to_string(gameOversOf_[game_]) + " times";
            } else if (g.mnuPause.Visible != g.InPlayersGame()) {
                problem = "the Pause item is offered outside a player's game, or not in one";
            } else if (score_->text().toStdString() != g.lblScore.Text() ||
                       highScore_->text().toStdString() != g.lblHighScore.Text()) {
                problem = "a label does not show the game's figure";
            } else if (const auto table = ReadTable(path_); !(table == expected_)) {
                problem = "the score file holds " + Describe(table) + " where the entries, sorts and clearings made " +
                          Describe(expected_);
            }
        }
        if (!problem.empty()) Fail("after " + after + " (" + kStateNames[Now()] + "): " + problem);
    }

    std::filesystem::path path_;
    std::mt19937_64 pick_;
    huestack::SeededRandom random_;
    // The program as it runs now; Escape and Exit are counted, and those of
    // the program before a restart kept.
    std::optional<huestack::testing::TestWindow> parts_;
    DroplingMainWindow* window_ = nullptr;
    long long endsBefore_ = 0;
    QAction* pause_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* highScore_ = nullptr;
    std::vector<Qt::Key> accessLetters_;
    std::vector<HighScoreRecord> expected_;
    std::map<long long, int> gameOversOf_;
    long long game_ = 0;
    int depth_ = 0;
    std::string failure_;
};

QtMessageHandler previousHandler = nullptr;

}  // namespace

class KeysAndMenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The offscreen platform cannot raise a window or pass on size hints,
        // and says so each time a window is shown.
        previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                                    const QString& text) {
            if (text.startsWith("This plugin does not support")) return;
            previousHandler(type, context, text);
        });
    }

    void randomSequencesInEveryStateKeepTheGameWhole() {
        const long long sequences = Setting("HUESTACK_KEY_SEQUENCES", 300);
        const long long firstSeed = Setting("HUESTACK_KEY_SEED", 1);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path path = folder.filePath("DroplingHighScore.dat").toStdString();

        std::array<long long, kStateCount> stepsIn{};
        std::map<std::string, long long> chosen;
        long long steps = 0, keys = 0, menus = 0, ticks = 0, inBoxes = 0, gameOvers = 0, entries = 0,
                  ends = 0, restarts = 0;
        for (long long n = 0; n < sequences; ++n) {
            const std::uint64_t seed = static_cast<std::uint64_t>(firstSeed + n);
            // Now and then the program starts with no score file at all.
            if (n % 10 == 0) std::filesystem::remove(path);
            std::mt19937_64 lengths(seed);
            Driver driver(path, seed);
            driver.RunSequence(100 + static_cast<int>(lengths() % 300));
            QVERIFY2(driver.Failure().empty(),
                     qPrintable(QString("sequence of seed %1: %2").arg(seed).arg(QString::fromStdString(driver.Failure()))));
            for (int s = 0; s < kStateCount; ++s) stepsIn[s] += driver.stepsIn[s];
            for (const auto& [command, times] : driver.chosen) chosen[command] += times;
            steps += driver.steps;
            keys += driver.keys;
            menus += driver.menus;
            ticks += driver.ticks;
            inBoxes += driver.ticksInBoxes;
            gameOvers += driver.gameOvers;
            entries += driver.entries;
            ends += driver.ends();
            restarts += driver.restarts;
        }

        std::printf("[figures] key sequences: %lld sequences (seeds %lld to %lld), %lld steps: %lld keys, "
                    "%lld menu commands, %lld ticks (%lld inside boxes); %lld game overs, each once; "
                    "%lld entries stored, none twice, none lost; %lld program ends recorded, %lld restarts\n",
                    sequences, firstSeed, firstSeed + sequences - 1, steps, keys, menus, ticks, inBoxes,
                    gameOvers, entries, ends, restarts);
        for (int s = 0; s < kStateCount; ++s) {
            std::printf("[figures]   steps %s: %lld\n", kStateNames[s], stepsIn[s]);
        }
        for (const auto& [command, times] : chosen) {
            std::printf("[figures]   menu command %s: %lld\n", command.c_str(), times);
        }
        std::fflush(stdout);
        QVERIFY2(!chosen.empty(), "the menu bars offered no command");
        if (sequences >= 100) {
            for (int s = 0; s < kStateCount; ++s) {
                QVERIFY2(stepsIn[s] > 0, qPrintable(QString("no step was taken ") + kStateNames[s]));
            }
            for (const auto& [command, times] : chosen) {
                QVERIFY2(times > 0, qPrintable(QString::fromStdString("the menu command " + command +
                                                                      " was never chosen")));
            }
        }
    }
};

QTEST_MAIN(KeysAndMenusTest)
#include "test_keys_and_menus.moc"
