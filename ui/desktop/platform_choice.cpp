#include "ui/desktop/platform_choice.h"

#include <cstdlib>

namespace huestack::ui {

namespace {

bool IsSet(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

std::optional<std::string> PreferredPlatform(const EnvironmentLookup& environment) {
    if (IsSet(environment("QT_QPA_PLATFORM"))) return std::nullopt;
    const std::optional<std::string> session = environment("XDG_SESSION_TYPE");
    const bool wayland = IsSet(environment("WAYLAND_DISPLAY")) || (session && *session == "wayland");
    if (!wayland) return std::nullopt;
    // Without an X server (no XWayland) there is no choice to make. With
    // one, Qt tries the platforms in order: Wayland stays the fallback for an
    // X server that does not answer.
    if (!IsSet(environment("DISPLAY"))) return std::nullopt;
    return "xcb;wayland";
}

void ChoosePlatform() {
    const std::optional<std::string> platform =
        PreferredPlatform([](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (value == nullptr) return std::nullopt;
            return std::string(value);
        });
    if (platform) setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}

}  // namespace huestack::ui
