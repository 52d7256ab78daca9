// x_probe: whole-program figures of a window program in an X server (meant
// for a private Xvfb, with no window manager and nothing else on screen).
//
//   x_probe start-up RUNS PROGRAM [ARGS...]
//       Starts the program RUNS times. Each time: the milliseconds from the
//       start of the process until its first top-level window is mapped, and
//       its maximum resident set size (the figure /usr/bin/time -v reports,
//       taken from wait4) after it has stood shown for a second.
//   x_probe key-latency PRESSES PROGRAM [ARGS...]
//       Starts the game, begins a player's game (Alt+N), pauses it (0) and
//       then moves the block with 4 and 6 PRESSES times, each time timing
//       from the key press (sent through XTEST, as a keyboard would) until
//       the window's pixels on the screen have changed.
//
// Prints one "name=value" line per figure at the end, medians over runs.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Max(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "x_probe: %s\n", message.c_str());
    std::exit(1);
}

struct Running {
    pid_t pid = -1;
    Window window = 0;
    double shownAfterMs = -1;
};

// Starts the program and waits until it maps its first top-level window.
Running StartAndWaitForWindow(Display* display, char** argv) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // drop anything older than this run

    Running run;
    const auto start = Clock::now();
    run.pid = fork();
    if (run.pid < 0) Fail("cannot fork");
    if (run.pid == 0) {
        execvp(argv[0], argv);
        std::perror("x_probe: exec");
        _exit(127);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (MsSince(start) < 20000) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                run.window = event.xmap.window;
                run.shownAfterMs = MsSince(start);
                return run;
            }
        }
        int status = 0;
        if (waitpid(run.pid, &status, WNOHANG) == run.pid) Fail("the program ended before it showed a window");
        poll(&connection, 1, 1);
    }
    Fail("no window within 20 s");
}

// Ends the program; returns its maximum resident set size in KiB.
long Stop(const Running& run) {
    kill(run.pid, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(run.pid, &status, 0, &usage) != run.pid) Fail("lost the program");
    return usage.ru_maxrss;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int StartUp(Display* display, int runs, char** argv) {
    std::vector<double> shown;
    std::vector<double> resident;
    for (int k = 1; k <= runs; ++k) {
        const Running run = StartAndWaitForWindow(display, argv);
        Sleep(1000);
        const long kib = Stop(run);
        std::fprintf(stderr, "run %d: window shown after %.1f ms, max resident %ld KiB\n", k,
                     run.shownAfterMs, kib);
        shown.push_back(run.shownAfterMs);
        resident.push_back(static_cast<double>(kib));
    }
    std::printf("startup_ms_median=%.1f\n", Median(shown));
    std::printf("startup_ms_max=%.1f\n", Max(shown));
    std::printf("max_resident_kib_median=%.0f\n", Median(resident));
    return 0;
}

// --- Keys through XTEST -----------------------------------------------------

using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);

FakeKey LoadXTest() {
    void* library = dlopen("libXtst.so.6", RTLD_NOW);
    if (library == nullptr) Fail("libXtst.so.6 is missing (it comes with xdotool)");
    auto fake = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
    if (fake == nullptr) Fail("libXtst.so.6 has no XTestFakeKeyEvent");
    return fake;
}

void Press(Display* display, FakeKey fake, KeySym key, KeySym modifier = NoSymbol) {
    const unsigned code = XKeysymToKeycode(display, key);
    const unsigned mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    if (mod != 0) fake(display, mod, True, CurrentTime);
    fake(display, code, True, CurrentTime);
    fake(display, code, False, CurrentTime);
    if (mod != 0) fake(display, mod, False, CurrentTime);
    XFlush(display);
}

struct Picture {
    std::vector<char> bytes;
    bool operator==(const Picture&) const = default;
};

Picture Grab(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) Fail("cannot read the window's pixels");
    Picture picture;
    picture.bytes.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * height);
    XDestroyImage(image);
    return picture;
}

// The window as a PPM picture, for a look at what the probe saw (24-bit
// screens: four bytes a pixel, blue first).
void SavePicture(const Picture& picture, int width, int height, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    const std::size_t stride = picture.bytes.size() / static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char* p = picture.bytes.data() + y * stride + 4 * x;
            const char rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    std::fclose(file);
}

int KeyLatency(Display* display, int presses, char** argv) {
    const FakeKey fake = LoadXTest();
    const Running run = StartAndWaitForWindow(display, argv);
    Sleep(800);
    XSetInputFocus(display, run.window, RevertToParent, CurrentTime);
    XSync(display, False);
    Sleep(200);
    Press(display, fake, XK_n, XK_Alt_L);  // New Game
    Sleep(600);
    Press(display, fake, XK_0);  // pause: no tick moves the block while we look
    Sleep(400);

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, run.window, &attributes);
    const int width = attributes.width;
    const int height = attributes.height;

    std::vector<double> latencies;
    int direction = +1;
    bool found = false;
    int polls = 0;
    for (int attempt = 0; static_cast<int>(latencies.size()) < presses && attempt < presses + 4; ++attempt) {
        const Picture before = Grab(display, run.window, width, height);
        const auto start = Clock::now();
        Press(display, fake, direction > 0 ? XK_6 : XK_4);
        bool changed = false;
        double ms = 0;
        while ((ms = MsSince(start)) < 300) {
            ++polls;
            if (!(Grab(display, run.window, width, height) == before)) {
                changed = true;
                break;
            }
        }
        if (changed) {
            if (latencies.empty() && std::getenv("X_PROBE_PICTURES") != nullptr) {
                const std::string folder = std::getenv("X_PROBE_PICTURES");
                SavePicture(before, width, height, (folder + "/before-key.ppm").c_str());
                SavePicture(Grab(display, run.window, width, height), width, height,
                            (folder + "/after-key.ppm").c_str());
            }
            latencies.push_back(ms);
            found = true;
        } else if (found) {
            Fail("a key press changed nothing on the screen within 300 ms");
        }
        // Against a wall the first key does nothing; after the first move the
        // block goes back and forth.
        direction = -direction;
        Sleep(40);
    }
    const long kib = Stop(run);
    (void)kib;
    if (latencies.empty()) Fail("no key press moved the block");
    std::printf("key_to_screen_ms_median=%.2f\n", Median(latencies));
    std::printf("key_to_screen_ms_max=%.2f\n", Max(latencies));
    std::printf("key_presses=%zu\n", latencies.size());
    std::printf("pixel_polls_per_press=%.0f\n", static_cast<double>(polls) / latencies.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: x_probe start-up RUNS PROGRAM [ARGS...]\n"
                   "       x_probe key-latency PRESSES PROGRAM [ARGS...]\n",
                   stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) Fail("cannot open the display (DISPLAY unset?)");
    const std::string mode = argv[1];
    const int count = std::atoi(argv[2]);
    if (mode == "start-up") return StartUp(display, count, argv + 3);
    if (mode == "key-latency") return KeyLatency(display, count, argv + 3);
    Fail("unknown mode " + mode);
}
