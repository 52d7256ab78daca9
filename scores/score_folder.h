#pragma once
// Where the score file lives: DroplingHighScore.dat in the game's folder of
// the player's data folder, as the desktop's conventions place it. The
// environment names the data folder (XDG_DATA_HOME, else HOME/.local/share);
// a session started with neither (a service, a bare `env -i`) still has a
// home in the password database. With none anywhere there is no place for
// the table, and the game plays without one rather than guess at "/".
// Paths stay bytes from the environment to the system: a name that is not
// UTF-8 is kept as it is.

#include <filesystem>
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

inline constexpr std::string_view kHighScoreFileName = "DroplingHighScore.dat";
// The game's own folder in the data folder.
inline constexpr std::string_view kGameDataFolderName = "huestack";

// The score file's usual place for these sources; empty when no home is
// known. Only absolute folders count: a relative one would move with the
// working folder. Its folder is made when the table is first written.
std::filesystem::path DefaultScoreFile(const HomeSources& sources);
// The same for this process.
std::filesystem::path DefaultScoreFile();

}  // namespace huestack
