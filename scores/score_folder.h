#pragma once
// Where the score file lives: the player's data folder, as the desktop's
// conventions place it. The environment names it (XDG_DATA_HOME, else HOME);
// a session started with neither (a service, a bare `env -i`) still has a
// home in the password database. With none anywhere there is no place for
// the table, and the game plays without one rather than guess at "/".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace huestack {

// Where a home can come from, in the order they are asked. Empty text is a
// source that has nothing to say.
struct HomeSources {
    std::string xdgDataHome;   // $XDG_DATA_HOME
    std::string home;          // $HOME
    std::string passwordHome;  // the home of the effective user in the password database
};

// The sources of this process.
HomeSources ThisProcessHomeSources();

// The folder `appName` keeps its data in, or nothing when no home is known.
// Only absolute folders count: a relative one would move with the working
// folder.
std::optional<std::filesystem::path> DataFolder(const HomeSources& sources, std::string_view appName);

}  // namespace huestack
