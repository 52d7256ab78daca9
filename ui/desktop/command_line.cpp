#include "ui/desktop/command_line.h"

#include <array>
#include <cstdio>
#include <string_view>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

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

// The command line without Qt's own options, which QApplication reads later.
QStringList WithoutQtOptions(int argc, char* argv[]) {
    QStringList kept;
    kept << (argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("huestack"));
    for (int k = 1; k < argc; ++k) {
        std::string_view arg = argv[k];
        if (arg == "--") {
            for (; k < argc; ++k) kept << QString::fromLocal8Bit(argv[k]);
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
        kept << QString::fromLocal8Bit(argv[k]);
    }
    return kept;
}

int Complain(const QString& message) {
    std::fprintf(stderr, "huestack: %s (huestack --help lists the options)\n",
                 message.toLocal8Bit().constData());
    return kBadCommandLine;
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

    if (!parser.parse(WithoutQtOptions(argc, argv))) return Complain(parser.errorText());
    if (parser.isSet(help)) {
        // Without an application object the parser cannot name the program.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("huestack"));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (parser.isSet(version)) {
        std::printf("huestack %s\n", HUESTACK_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Complain(QStringLiteral("unexpected argument '%1'")
                            .arg(parser.positionalArguments().constFirst()));
    }
    return std::nullopt;
}

}  // namespace huestack::ui
