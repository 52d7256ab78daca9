#pragma once
// One check of a window's frame for the window tests: that it is a window of
// its own and not a tool window (a tool window is kept above the window that
// owns it, over the game), which buttons its title bar carries, and what it
// tells a window manager beyond them (move, taskbar entry). Use it as
//   QVERIFY2(FrameFaults(window, expected).isEmpty(), qPrintable(FrameFaults(...)));
// or through EXPECT_FRAME below.

#include <QStringList>
#include <QWidget>

#include "ui/desktop/frame_rules.h"
#include "ui/desktop/x11_hints.h"

namespace huestack::test {

struct WindowFrame {
    bool minimise = false;
    bool maximise = false;
    bool movable = true;
    bool taskbarEntry = true;
};

// What differs from `expected`, one fault a line; empty when nothing does.
inline QString FrameFaults(const QWidget& window, const WindowFrame& expected) {
    QStringList faults;
    const Qt::WindowFlags flags = window.windowFlags();
    if (!window.isWindow()) faults << "not a window of its own";
    if ((flags & Qt::WindowType_Mask) != Qt::Window)
        faults << QString("window type 0x%1, not a plain window").arg(int(flags & Qt::WindowType_Mask), 0, 16);
    auto expectFlag = [&](Qt::WindowType flag, bool wanted, const char* what) {
        if (flags.testFlag(flag) != wanted) faults << QString(wanted ? "no %1" : "a %1").arg(what);
    };
    expectFlag(Qt::WindowTitleHint, true, "title bar");
    expectFlag(Qt::WindowCloseButtonHint, true, "close button");
    expectFlag(Qt::WindowMinimizeButtonHint, expected.minimise, "minimise button");
    expectFlag(Qt::WindowMaximizeButtonHint, expected.maximise, "maximise button");

    // A window without rules of its own offers what Qt offers: a move, and
    // a taskbar entry.
    const std::optional<ui::FrameRules> rules = ui::FrameRulesOf(window);
    const bool movable = !rules || (rules->functions & ui::kMotifMove) != 0;
    const bool taskbarEntry = !rules || rules->taskbarEntry;
    if (movable != expected.movable) faults << (movable ? "can be moved" : "cannot be moved");
    if (taskbarEntry != expected.taskbarEntry)
        faults << (taskbarEntry ? "has a taskbar entry" : "has no taskbar entry");
    if (rules && (rules->functions & ui::kMotifMaximise) != 0 && !expected.maximise)
        faults << "lets the window manager maximise it";
    return faults.join('\n');
}

}  // namespace huestack::test

#define EXPECT_FRAME(window, ...)                                                        \
    do {                                                                                 \
        const QString frameFaults = huestack::test::FrameFaults((window), __VA_ARGS__); \
        QVERIFY2(frameFaults.isEmpty(), qPrintable(frameFaults));                       \
    } while (false)
