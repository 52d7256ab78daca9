#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scores/score_folder.h"

namespace huestack {
namespace {

TEST(ScoreFolder, TheFirstAbsoluteHomeOfEnvironmentThenPasswordDatabaseHoldsTheTable) {
    struct Case {
        HomeSources sources;
        std::string file;  // empty: no place for the table
    };
    const Case cases[] = {
        {{"/data", "/home/ann", "/home/pw"}, "/data/huestack/DroplingHighScore.dat"},
        {{"", "/home/ann", "/home/pw"}, "/home/ann/.local/share/huestack/DroplingHighScore.dat"},
        // A relative XDG_DATA_HOME is no folder at all, as the desktop's rules say.
        {{"data", "/home/ann", "/home/pw"}, "/home/ann/.local/share/huestack/DroplingHighScore.dat"},
        // Started with neither: the password database still knows the home
        // (root's is /root, not "/").
        {{"", "", "/root"}, "/root/.local/share/huestack/DroplingHighScore.dat"},
        {{"", "relative", "/home/pw"}, "/home/pw/.local/share/huestack/DroplingHighScore.dat"},
        // Bytes that are no UTF-8 stay the bytes they were.
        {{"/d\xE9ta", "", ""}, "/d\xE9ta/huestack/DroplingHighScore.dat"},
        {{"", "", ""}, ""},
        {{"", "", "relative"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultScoreFile(c.sources).native(), c.file)
            << c.sources.xdgDataHome << " | " << c.sources.home << " | " << c.sources.passwordHome;
    }
}

}  // namespace
}  // namespace huestack
