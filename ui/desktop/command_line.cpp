#include "ui/desktop/command_line.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "scores/shown_path.h"

#ifndef HUESTACK_VERSION
#define HUESTACK_VERSION "unknown"
#endif

namespace huestack::ui {

namespace {

// The options QApplication takes for itself, with one dash or two; those in
// the first list are followed by a value ("-platform offscreen" or
// "-platform=offscreen").
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style",
    "stylesheet", "qmljsdebugger"};
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb",
                                                      "dograb", "sync"};

template <std::size_t N>
bool Names(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view known : names) {
        if (known == name) return true;
    }
    return false;
}

// The command line without Qt's own options, which QApplication reads later,
// as the bytes given.
std::vector<std::string_view> WithoutQtOptions(int argc, char* argv[]) {
    std::vector<std::string_view> kept;
    kept.push_back(argc > 0 ? std::string_view(argv[0]) : std::string_view("huestack"));
    for (int k = 1; k < argc; ++k) {
        std::string_view arg = argv[k];
        if (arg == "--") {
            for (; k < argc; ++k) kept.push_back(argv[k]);
            break;
        }
        std::string_view name = arg;
        if (name.starts_with("--")) {
            name.remove_prefix(2);
        } else if (name.starts_with("-")) {
            name.remove_prefix(1);
        } else {
            name = {};
        }
        const auto equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        if (valueAttached) name = name.substr(0, equals);
        if (!name.empty() && Names(kQtOptionsWithValue, name)) {
            if (!valueAttached) ++k;  // its value
            continue;
        }
        if (!name.empty() && !valueAttached && Names(kQtFlags, name)) continue;
        kept.push_back(arg);
    }
    return kept;
}

QString Decoded(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A complaint echoes what was typed, which may hold bytes that a terminal
// acts on (an escape that sets its colours or title, a bell, a carriage
// return, a turn of the text's direction): they are shown escaped.
std::string Shown(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return ShownPath(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// What --help or --version printed reaches standard output, or the program
// says why not (a full disk, a closed pipe) and fails.
int Printed() {
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "huestack: cannot write to standard output%s%s\n", error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    return 1;
}

int Complain(const std::string& shown) {
    std::fprintf(stderr, "huestack: %s (huestack --help lists the options)\n", shown.c_str());
    return kBadCommandLine;
}

// The argument the parser found first among its positional ones, as the
// bytes given, so that a byte that is no text shows as itself rather than as
// a replacement mark. Once the parse went through without --help or
// --version, every argument kept is positional but a "--" that ends the
// options: the first is the first kept, or the one after that "--".
std::string ShownArgument(const std::vector<std::string_view>& kept, const QString& parsed) {
    for (std::size_t k = 1; k < kept.size(); ++k) {
        if (kept[k] == "--" && k == 1) continue;
        if (Decoded(kept[k]) == parsed) return ShownPath(kept[k]);
        break;
    }
    return Shown(parsed);
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
    // The answers name the program and its version without an application
    // object; none may exist yet, since QApplication comes after.
    QCoreApplication::setApplicationName(QStringLiteral("huestack"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HUESTACK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Huestack, a falling-block colour-matching game. Blocks in six colours fall\n"
        "into a well 4 columns wide and 16 rows deep; three or four of one colour in a\n"
        "row, across, down or diagonally, vanish and score. Keys: 4 and 6 move, 5 or\n"
        "space drops, 0 pauses, Escape ends at once. The game takes no other options\n"
        "than these (and Qt's own, such as -platform)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and stop."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and stop."));
    parser.addOption(help);
    parser.addOption(version);

    const std::vector<std::string_view> kept = WithoutQtOptions(argc, argv);
    QStringList arguments;
    for (std::string_view arg : kept) arguments << Decoded(arg);
    if (!parser.parse(arguments)) return Complain(Shown(parser.errorText()));
    if (parser.isSet(help)) {
        // Without an application object the parser cannot name the program.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("huestack"));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return Printed();
    }
    if (parser.isSet(version)) {
        std::printf("huestack %s\n", HUESTACK_VERSION);
        return Printed();
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Complain("unexpected argument '" + ShownArgument(kept, parser.positionalArguments().constFirst()) +
                        "'");
    }
    return std::nullopt;
}

}  // namespace huestack::ui
