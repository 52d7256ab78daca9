#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scores/score_folder.h"

namespace huestack {
namespace {

TEST(ScoreFolder, TheFirstAbsoluteHomeOfEnvironmentThenPasswordDatabaseHoldsTheTable) {
    struct Case {
        HomeSources sources;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {{"/data", "/home/ann", "/home/pw"}, "/data/huestack"},
        {{"", "/home/ann", "/home/pw"}, "/home/ann/.local/share/huestack"},
        // A relative XDG_DATA_HOME is no folder at all, as the desktop's rules say.
        {{"data", "/home/ann", "/home/pw"}, "/home/ann/.local/share/huestack"},
        // Started with neither: the password database still knows the home
        // (root's is /root, not "/").
        {{"", "", "/root"}, "/root/.local/share/huestack"},
        {{"", "relative", "/home/pw"}, "/home/pw/.local/share/huestack"},
        {{"", "", ""}, std::nullopt},
        {{"", "", "relative"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto folder = DataFolder(c.sources, "huestack");
        EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.folder)
            << c.sources.xdgDataHome << " | " << c.sources.home << " | " << c.sources.passwordHome;
    }
}

}  // namespace
}  // namespace huestack
