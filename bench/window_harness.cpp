// window_harness: the game's real main window, in a real X server, driven
// from inside the process so that what it does per tick can be counted.
//
//   window_harness ticks SECONDS INTERVAL...
//       A player's game whose spawns (blue in columns 0, 1, 2, over and over)
//       clear the well every third block, so it never ends. For each
//       interval in milliseconds, the game's Timer1 is held at it for
//       SECONDS and the ticks Qt delivers are counted.
//   window_harness fast-demo SECONDS
//       Fast demos, one after the other, for SECONDS.
//
// WINDOW_HARNESS_POOL=N grows the block pool to N blocks first, as a very
// long game would have. WINDOW_HARNESS_SEED=N draws the fast demos' spawns
// from a seeded source instead of the clock, so that two builds play the
// same demos and their instruction counts can be compared.
//
// Both print, per run, the ticks a second, the process's CPU time, and the
// paint events with the pixels they covered, by widget, per tick. No box is
// shown and no window opened: the ports for them do nothing.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "ai/placement_chooser.h"
#include "game/quiet_ports.h"
#include "game/random_sources.h"
#include "scores/score_folder.h"
#include "tests/support/scripted_spawns.h"
#include "ui/desktop/clock_random.h"
#include "ui/desktop/fonts.h"
#include "ui/desktop/immediate_exit.h"
#include "ui/windows/dropling_main_window.h"
#include "ui/windows/game_icon.h"

#include "bench/process_clock.h"

namespace {

using namespace huestack;

// Counts the paint events of every widget and the pixels they covered.
class PaintCounter final : public QObject {
public:
    struct Count {
        long events = 0;
        long long pixels = 0;
    };
    std::map<std::string, Count> byWidget;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            long long pixels = 0;
            for (const QRect& r : region) pixels += static_cast<long long>(r.width()) * r.height();
            std::string name = object->objectName().toStdString();
            if (name.empty()) name = object->metaObject()->className();
            Count& count = byWidget[name];
            ++count.events;
            count.pixels += pixels;
        }
        return false;
    }
};

using bench::CpuMs;
using bench::RunEventsFor;

struct Figures {
    long ticks = 0;
    double seconds = 0;
    double cpuMs = 0;
};

void Print(const std::string& run, const Figures& f, const PaintCounter& paints) {
    std::printf("%s.ticks=%ld\n", run.c_str(), f.ticks);
    std::printf("%s.ticks_per_second=%.1f\n", run.c_str(), f.ticks / f.seconds);
    std::printf("%s.cpu_ms_per_10s=%.1f\n", run.c_str(), f.cpuMs / f.seconds * 10);
    long events = 0;
    long long pixels = 0;
    for (const auto& [name, count] : paints.byWidget) {
        events += count.events;
        pixels += count.pixels;
        std::printf("%s.paint.%s=%.3f events, %.0f pixels per tick\n", run.c_str(), name.c_str(),
                    static_cast<double>(count.events) / f.ticks, static_cast<double>(count.pixels) / f.ticks);
    }
    std::printf("%s.paint_events_per_tick=%.3f\n", run.c_str(), static_cast<double>(events) / f.ticks);
    std::printf("%s.painted_pixels_per_tick=%.0f\n", run.c_str(), static_cast<double>(pixels) / f.ticks);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: window_harness ticks SECONDS INTERVAL... | fast-demo SECONDS\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const int seconds = std::atoi(argv[2]);
    QApplication::setApplicationName("huestack");
    ui::RegisterFontSubstitutes();
    QApplication::setWindowIcon(ui::GameIcon());

    // The program's parts, put together as ui/main.cpp does, but for the
    // boxes and the windows port, which do nothing.
    ScriptedSpawns threes({{0, 1}, {1, 1}, {2, 1}});
    ui::ClockRandom clock;
    const char* seed = std::getenv("WINDOW_HARNESS_SEED");
    SeededRandom seeded(seed != nullptr ? std::strtoull(seed, nullptr, 10) : 0);
    RandomPort& random = mode == "ticks"    ? static_cast<RandomPort&>(threes)
                         : seed != nullptr ? static_cast<RandomPort&>(seeded)
                                           : clock;
    ComputerPlayer player;
    ui::ImmediateExit program;
    QTemporaryDir folder;
    QuietDialogs quietBoxes;
    NoWindows windows;
    ui::DroplingMainWindow window({.random = random,
                                   .program = program,
                                   .placement = player,
                                   .scoreFile = std::filesystem::path(folder.path().toStdString()) / kHighScoreFileName,
                                   .boxesInstead = &quietBoxes,
                                   .windowsInstead = &windows});
    window.show();
    RunEventsFor(1000);  // shown and painted

    PaintCounter paints;
    app.installEventFilter(&paints);
    DroplingMain& game = window.Game();

    // WINDOW_HARNESS_POOL=N: the pool as a long game leaves it (26624 after
    // 20,000 blocks), every block hidden, before the game starts.
    if (const char* pool = std::getenv("WINDOW_HARNESS_POOL")) {
        GameState moment = game.State();
        const Well& well = moment.TheWell();
        std::vector<Block> shape = well.Shape();
        shape.resize(static_cast<std::size_t>(std::atol(pool)));
        moment.PutWell(Well::FromParts(well.Board(), well.BoardShape(), std::move(shape)));
        game.Restore(moment);
    }

    if (mode == "ticks") {
        window.mnuStart_Click();
        for (int k = 3; k < argc; ++k) {
            const int interval = std::atoi(argv[k]);
            // Each spawn shortens the fall by a millisecond; the run holds it.
            auto hold = [&] {
                if (game.State().Timer1.Interval == interval) return;
                GameState moment = game.State();
                moment.Timer1.Interval = interval;
                game.Restore(moment);
                window.Refresh();
            };
            hold();
            RunEventsFor(500);
            Figures f;
            const auto connection = QObject::connect(&window.Timer1(), &QTimer::timeout, [&] {
                ++f.ticks;
                hold();
            });
            paints.byWidget.clear();
            QElapsedTimer clock;
            const double cpu = CpuMs();
            clock.start();
            RunEventsFor(seconds * 1000);
            f.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            f.cpuMs = CpuMs() - cpu;
            QObject::disconnect(connection);
            Print("interval_" + std::to_string(interval) + "ms", f, paints);
            if (!game.State().Timer1.Enabled) {
                std::fputs("window_harness: the game stopped\n", stderr);
                return 1;
            }
        }
        return 0;
    }

    if (mode == "fast-demo") {
        Figures f;
        long games = 0;
        QObject::connect(&window.Timer2(), &QTimer::timeout, [&] {
            ++f.ticks;
            if (!game.State().Timer2.Enabled) {
                ++games;
                QTimer::singleShot(0, &window, &ui::DroplingMainWindow::mnuFastDemo_Click);
            }
        });
        window.mnuFastDemo_Click();
        paints.byWidget.clear();
        QElapsedTimer clock;
        const double cpu = CpuMs();
        clock.start();
        RunEventsFor(seconds * 1000);
        f.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        f.cpuMs = CpuMs() - cpu;
        Print("fast_demo", f, paints);
        std::printf("fast_demo.games_ended=%ld\n", games);
        return 0;
    }
    std::fputs("window_harness: unknown mode\n", stderr);
    return 2;
}
