// On a Wayland desktop the game asks Qt for X11 (XWayland) first, so that
// its windows keep their places; a platform the user chose is left alone.

#include <QtTest>

#include <map>
#include <optional>
#include <string>

#include "ui/desktop/platform_choice.h"

using huestack::ui::PreferredPlatform;

// Runs PreferredPlatform over a table of made-up environments and compares each answer with the
// expected one. The variables go in through a lookup function, so the test changes nothing in the
// process's own environment.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void theGameAsksForX11FirstOnlyOnAWaylandDesktopWithAnXServer() {
        struct Case {
            const char* what;
            std::map<std::string, std::string> environment;
            std::optional<std::string> expected;
        };
        // Either Wayland variable is enough: DISPLAY ":1" with only the session type "wayland"
        // expects "xcb;wayland". An empty DISPLAY expects nullopt, just as a missing one does.
        const Case cases[] = {
            {"an X11 desktop", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, std::nullopt},
            {"Wayland with XWayland",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
             "xcb;wayland"},
            {"a Wayland session type alone", {{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}},
             "xcb;wayland"},
            {"Wayland without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
            {"an empty DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
            {"the user's choice of Wayland",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
             std::nullopt},
            {"an empty choice counts as none",
             {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", ""}},
             "xcb;wayland"},
            {"no display at all", {}, std::nullopt},
        };
        for (const Case& c : cases) {
            // An unset variable comes back as nullopt but an empty one as "", so the rows with
            // empty values test a different input from those that omit the variable.
            const auto lookup = [&c](const char* name) -> std::optional<std::string> {
                const auto found = c.environment.find(name);
                if (found == c.environment.end()) return std::nullopt;
                return found->second;
            };
            const std::optional<std::string> chosen = PreferredPlatform(lookup);
            // A nullopt equals only another nullopt, so an empty string would fail here. The first
            // mismatch ends the test, named by its row.
            QVERIFY2(chosen == c.expected, c.what);
        }
    }
};

// Without a GUI application no platform plugin is loaded, so this runs with no display.
QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
