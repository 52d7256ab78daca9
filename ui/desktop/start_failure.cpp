#include "ui/desktop/start_failure.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include "scores/shown_path.h"

namespace huestack::ui {

namespace {

// One message of Qt's, held back while the game starts.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

std::mutex guard;
bool starting = true;
std::vector<HeldMessage> held;
QtMessageHandler qtHandler = nullptr;
std::terminate_handler terminateHandler = nullptr;

std::string Shown(std::string_view bytes) { return ShownPath(bytes); }

std::string Shown(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return ShownPath(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string Quoted(const std::string& shown) { return "\"" + shown + "\""; }

[[noreturn]] void CannotStart(const std::string& cause) {
    const std::string line = "huestack: " + cause + "\n";
    // Written at once, past any buffer: nothing of the program runs after it.
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t now = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (now <= 0) break;
        written += static_cast<std::size_t>(now);
    }
    ::_exit(kCannotStart);
}

// The environment's own bytes for a value Qt names in its message, when it
// is the one Qt took (Qt's text has lost what was not UTF-8); otherwise
// the value as Qt gave it.
std::string ValueAsGiven(const char* variable, const QString& named) {
    const char* value = std::getenv(variable);
    if (value != nullptr && QString::fromUtf8(value) == named) return value;
    return named.toStdString();
}

// The text between the first pair of double quotes after `after`.
QString QuotedAfter(const QString& text, const QString& after) {
    const qsizetype at = text.indexOf(after);
    if (at < 0) return {};
    const qsizetype open = text.indexOf(u'"', at + after.size());
    if (open < 0) return {};
    const qsizetype close = text.indexOf(u'"', open + 1);
    if (close < 0) return {};
    return text.mid(open + 1, close - open - 1);
}

// Why the X server at `display` could not be reached: asked of the server
// again, since Qt's message does not say.
std::string DisplayCause(const std::string& display) {
    if (display.empty()) return "cannot open a display: DISPLAY is not set";
    const std::string shown = "cannot open the display " + Quoted(Shown(display)) + ": ";
    int screen = 0;  // asked for, so that xcb checks the screen is there
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    switch (error) {
        case XCB_CONN_CLOSED_PARSE_ERR:
            return shown + "that is no display name (one looks like :0 or host:0.0)";
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return shown + "the X server there has no such screen";
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
            return shown + "not enough memory";
        case 0:
            return shown + "the X server there would not let the game start";
        default:
            return shown + "no X server answers there, or it turned the game away";
    }
}

// The one line that says why the start failed, from Qt's last word and
// what it said before.
std::string CauseOfFailure(const QString& fatal, const std::vector<HeldMessage>& before) {
    // On a Wayland desktop the game asks for X11 first: when both failed,
    // the display is what it was meant to run on.
    for (const HeldMessage& message : before) {
        const QString prefix = QStringLiteral("could not connect to display");
        if (message.text.startsWith(prefix)) {
            return DisplayCause(ValueAsGiven("DISPLAY", message.text.mid(prefix.size()).trimmed()));
        }
    }
    for (const HeldMessage& message : before) {
        const QString platform = QuotedAfter(message.text, QStringLiteral("Could not find the Qt platform plugin"));
        if (platform.isNull()) continue;
        std::string cause = "cannot start on the platform " +
                            Quoted(Shown(ValueAsGiven("QT_QPA_PLATFORM", platform))) +
                            ": Qt has no such platform here";
        const QString listPrefix = QStringLiteral("Available platform plugins are:");
        const qsizetype list = fatal.indexOf(listPrefix);
        if (list >= 0) {
            QString names = fatal.mid(list + listPrefix.size()).trimmed();
            if (names.endsWith(u'.')) names.chop(1);
            cause += " (it has: " + Shown(names) + ")";
        }
        return cause;
    }
    // Anything else: the platform that would not start, and why. Qt's own
    // last words say that no platform could start, and suggest reinstalling:
    // the platform's reason is then the warning before them.
    QString platform = QGuiApplication::platformName();
    for (const HeldMessage& message : before) {
        const QString tried = QuotedAfter(message.text, QStringLiteral("Could not load the Qt platform plugin"));
        if (!tried.isNull()) platform = tried;
    }
    QString reason = fatal.section(u'\n', 0, 0).trimmed();
    if (reason.startsWith(QStringLiteral("This application failed to start because no Qt platform plugin"))) {
        // (Its plugin could not even be loaded when nothing was said before:
        // a library that could not be mapped, for want of memory above all.)
        reason = QStringLiteral("Qt could not load it");
        rlimit memory{};
        if (::getrlimit(RLIMIT_AS, &memory) == 0 && memory.rlim_cur != RLIM_INFINITY) {
            reason += QStringLiteral(", with memory limited to %1 kB (ulimit -v)").arg(memory.rlim_cur / 1024);
        }
        for (auto message = before.rbegin(); message != before.rend(); ++message) {
            const bool aside = message->text.startsWith(QStringLiteral("QStandardPaths:")) ||
                               message->text.startsWith(QStringLiteral("Could not load the Qt platform plugin"));
            if (!aside && (message->type == QtWarningMsg || message->type == QtCriticalMsg)) {
                reason = message->text.trimmed();
                break;
            }
        }
    }
    if (platform.isEmpty()) return "cannot start: " + Shown(reason);
    return "cannot start on the platform " + Quoted(Shown(platform)) + ": " + Shown(reason);
}

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (qtHandler != nullptr) qtHandler(type, context, QString::fromStdString(Shown(text)));
}

void Pass(const HeldMessage& message) {
    const QMessageLogContext context(message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                                     message.function.isEmpty() ? nullptr : message.function.constData(),
                                     message.category.isEmpty() ? nullptr : message.category.constData());
    Pass(message.type, context, message.text);
}

// Written as it stands: with no memory left, no line can be made.
constexpr std::string_view kNoMemoryLine = "huestack: not enough memory (a limit on memory may hold: see ulimit -v)\n";

[[noreturn]] void NoMemory() {
    (void)!::write(STDERR_FILENO, kNoMemoryLine.data(), kNoMemoryLine.size());
    ::_exit(kCannotStart);
}

void TakeQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(guard);
    if (!starting) {
        Pass(type, context, text);
        return;
    }
    // Qt goes on as though the thread had run, and its D-Bus connection
    // then waits for that thread for good.
    const QString noThread = QStringLiteral("QThread::start: Thread creation error");
    if (text.startsWith(noThread)) {
        QString reason = text.mid(noThread.size()).trimmed();
        if (reason.startsWith(u'(') && reason.endsWith(u')')) reason = reason.mid(1, reason.size() - 2);
        CannotStart("cannot start a thread" + (reason.isEmpty() ? std::string() : ": " + Shown(reason)) +
                    " (a limit on processes or on memory holds: see ulimit -u and ulimit -v)");
    }
    if (type == QtFatalMsg) CannotStart(CauseOfFailure(text, held));
    held.push_back({type, context.category, context.file, context.function, context.line, text});
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) noexcept {
    try {
        TakeQtMessage(type, context, text);
    } catch (const std::bad_alloc&) {
        // Keeping or telling the message took memory there was none of:
        // while starting, that is the cause to tell.
        if (starting) NoMemory();
    }
}

void OnTerminate() {
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            NoMemory();
        } catch (...) {
        }
    }
    if (terminateHandler != nullptr) terminateHandler();
    std::abort();
}

// How long an X server may take to answer a new connection: a server over
// a slow network link answers well within it, and so does the Xwayland that
// a Wayland desktop starts only when the first X11 program connects.
constexpr unsigned kDisplayPatienceSeconds = 10;

// The line a display that does not answer gets, made before the wait, as
// the signal handler that writes it can make nothing.
std::string silentDisplayLine;

void OnSilentDisplay(int) {
    (void)!::write(STDERR_FILENO, silentDisplayLine.data(), silentDisplayLine.size());
    ::_exit(kCannotStart);
}

// Whether Qt is to try X11 first: no platform chosen (X11 is Qt's first
// choice here), or a list of them that starts with it, and no display or
// platform on the command line.
bool OnX11First(int argc, char* argv[]) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        for (const std::string_view option : {"-platform", "--platform", "-display", "--display"}) {
            if (arg == option || (arg.starts_with(option) && arg.substr(option.size()).starts_with('='))) return false;
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform == nullptr || *platform == '\0' || std::string_view(platform).starts_with("xcb");
}

// With memory limited (ulimit -v), a library that finds none left may crash
// or wait for good instead of saying so: the start then ends with a line
// that says what the limit was. Without a limit a crash is left as it is,
// to be looked into.
constexpr unsigned kStartPatienceSeconds = 30;
std::string brokeOffLine;
std::string slowStartLine;
bool watchingTheStart = false;

void OnBrokenStart(int) {
    (void)!::write(STDERR_FILENO, brokeOffLine.data(), brokeOffLine.size());
    ::_exit(kCannotStart);
}

void OnSlowStart(int) {
    (void)!::write(STDERR_FILENO, slowStartLine.data(), slowStartLine.size());
    ::_exit(kCannotStart);
}

void OnSignal(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void WatchTheStartUnderAMemoryLimit() {
    rlimit memory{};
    if (::getrlimit(RLIMIT_AS, &memory) != 0 || memory.rlim_cur == RLIM_INFINITY) return;
    const std::string limit = "memory limited to " + std::to_string(memory.rlim_cur / 1024) + " kB (ulimit -v)";
    brokeOffLine = "huestack: the start broke off with " + limit + ": too little memory, most likely\n";
    slowStartLine = "huestack: the start has not finished in " + std::to_string(kStartPatienceSeconds) +
                    " s with " + limit + ": too little memory, most likely\n";
    for (const int signal : {SIGSEGV, SIGBUS}) OnSignal(signal, OnBrokenStart);
    OnSignal(SIGALRM, OnSlowStart);
    ::alarm(kStartPatienceSeconds);
    watchingTheStart = true;
}

void StopWatchingTheStart() {
    if (!watchingTheStart) return;
    watchingTheStart = false;
    ::alarm(0);
    for (const int signal : {SIGSEGV, SIGBUS, SIGALRM}) OnSignal(signal, SIG_DFL);
}

}  // namespace

void CheckTheDisplayAnswers(int argc, char* argv[]) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0' || !OnX11First(argc, argv)) return;
    silentDisplayLine = "huestack: cannot open the display " + Quoted(Shown(std::string_view(display))) +
                        ": the X server there took the connection but has not answered in " +
                        std::to_string(kDisplayPatienceSeconds) + " s\n";
    struct sigaction wait {};
    wait.sa_handler = OnSilentDisplay;
    sigemptyset(&wait.sa_mask);
    struct sigaction before {};
    ::sigaction(SIGALRM, &wait, &before);
    const unsigned earlier = ::alarm(kDisplayPatienceSeconds);
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    ::alarm(0);
    ::sigaction(SIGALRM, &before, nullptr);
    if (earlier != 0) ::alarm(earlier);
    xcb_disconnect(connection);
}

void GuardTheStart() {
    qtHandler = qInstallMessageHandler(OnQtMessage);
    terminateHandler = std::set_terminate(OnTerminate);
    WatchTheStartUnderAMemoryLimit();
}

void EndTheStartOnceRunning() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        StopWatchingTheStart();
        const std::lock_guard lock(guard);
        starting = false;
        for (const HeldMessage& message : held) Pass(message);
        held.clear();
    });
}

}  // namespace huestack::ui
