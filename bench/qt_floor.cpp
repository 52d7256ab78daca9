// qt_floor: what Qt itself costs on this machine and display, for the game's
// figures to be read against. The minimal window (a main window with one
// label) with a precise QTimer:
//
//   qt_floor ticks SECONDS INTERVAL...   the timer does nothing
//   qt_floor label SECONDS INTERVAL...   each tick writes a new number into
//                                        the label, which repaints it
//   qt_floor fixed-label ...             the same with the label placed at a
//                                        fixed place and size, as the game's
//                                        counters are, so no layout runs
//   qt_floor block ...                   each tick a widget of its own fills
//                                        one block-sized rectangle anew
//   qt_floor block-and-label ...         both, as a fast demo's tick does: a
//                                        block and the score change
//   qt_floor block-and-counter ...       the same with the label as the
//                                        game's counters are: 12-point Comic
//                                        Neue, centred, in a 1-pixel box
//
// For each interval: the ticks a second delivered and the process's CPU
// time per 10 s.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "bench/process_clock.h"

namespace {

using bench::CpuMs;
using bench::RunEventsFor;

// Fills a block-sized rectangle, a new colour each time.
class BlockWidget final : public QWidget {
public:
    explicit BlockWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Next() {
        ++shade_;
        update(QRect(0, 0, 49, 25));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), shade_ % 2 ? Qt::red : Qt::blue);
    }

private:
    int shade_ = 0;
};

// A label drawn as the game's counters are: the text centred in a box with
// a one-pixel border.
class CounterLabel final : public QLabel {
public:
    explicit CounterLabel(QWidget* parent) : QLabel("0", parent) {
        setAlignment(Qt::AlignCenter);
        setContentsMargins(1, 1, 1, 1);
        QFont font("Comic Neue");
        font.setPointSizeF(12.0);
        setFont(font);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
        painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), Qt::black);
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), Qt::black);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: qt_floor ticks|label|fixed-label|block|block-and-label|block-and-counter SECONDS INTERVAL...\n",
                   stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const int seconds = std::atoi(argv[2]);
    QMainWindow window;
    window.setWindowTitle("Minimal");
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    const bool counter = mode == "block-and-counter";
    QLabel* label = counter ? new CounterLabel(client) : new QLabel("0", client);
    BlockWidget* block = nullptr;
    if (mode == "fixed-label" || mode == "block-and-label" || counter) label->setGeometry(0, 0, 105, 25);
    if (mode == "fixed-label") {
    } else if (mode == "block" || mode == "block-and-label" || counter) {
        block = new BlockWidget(client);
        block->setGeometry(0, 30, 49, 25);
    } else {
        window.setCentralWidget(label);
    }
    window.resize(305, 405);
    window.show();
    RunEventsFor(1000);

    long count = 0;
    for (int k = 3; k < argc; ++k) {
        const int interval = std::atoi(argv[k]);
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(interval);
        long ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (block != nullptr) block->Next();
            if (mode == "label" || mode == "fixed-label" || mode == "block-and-label" || counter) {
                label->setText(QString::number(++count * 50));
            }
        });
        timer.start();
        QElapsedTimer clock;
        const double cpu = CpuMs();
        clock.start();
        RunEventsFor(seconds * 1000);
        const double s = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        const double cpuMs = CpuMs() - cpu;
        timer.stop();
        std::printf("%s_%dms.ticks_per_second=%.1f\n", mode.c_str(), interval, ticks / s);
        std::printf("%s_%dms.cpu_ms_per_10s=%.1f\n", mode.c_str(), interval, cpuMs / s * 10);
        std::fflush(stdout);
    }
    return 0;
}
