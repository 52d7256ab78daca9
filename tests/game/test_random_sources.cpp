/*
 * Checks three sources of random numbers: one reseeded from the clock, one repeatable from its
 * seed, and one that follows a script. A draw lies from 0 up to but not including 1, so
 * multiplying it by 4 or 6 and cutting off the fraction gives a column or a colour.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/random_sources.h"
#include "tests/support/scripted_spawns.h"
#include "ui/desktop/clock_random.h"

namespace huestack {
namespace {

// Both draws of a spawn, and every spawn within one tick of the clock, are
// reseeded from nearly the same time of day; each must still be fresh.
TEST(ClockRandom, ReseedingWithinOneClockTickNeverRepeatsADraw) {
    ui::ClockRandom random;
    std::set<double> seen;
    double previous = -1;
    for (int i = 0; i < 10000; ++i) {
        random.Reseed();
        const double r = random.Draw();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        EXPECT_NE(r, previous);
        seen.insert(r);
        previous = r;
    }
    // Allows up to nine chance repeats among the 10000 draws; two equal draws in a row are not
    // allowed at all.
    EXPECT_GT(seen.size(), 9990u);
}

TEST(ClockRandom, ColumnsAndColoursAllComeUp) {
    ui::ClockRandom random;
    std::array<int, 4> columns{};
    std::array<int, 6> colours{};
    for (int i = 0; i < 24000; ++i) {
        random.Reseed();
        ++columns[static_cast<int>(random.Draw() * 4)];
        random.Reseed();
        ++colours[static_cast<int>(random.Draw() * 6)];
    }
    // Even shares would be 6000 for a column and 4000 for a colour; the lower limits leave room
    // for chance.
    for (int n : columns) EXPECT_GT(n, 5000);
    for (int n : colours) EXPECT_GT(n, 3300);
}

TEST(SeededRandom, TheSameSeedPlaysTheSameDraws) {
    SeededRandom a(7), b(7), c(8);
    for (int i = 0; i < 100; ++i) {
        a.Reseed();
        b.Reseed();
        const double x = a.Draw();
        EXPECT_EQ(x, b.Draw());
        EXPECT_NE(x, c.Draw());
    }
}

TEST(ScriptedSpawns, DrawsMapBackToTheScriptedColumnAndColour) {
    for (int column = 0; column < 4; ++column) {
        for (int colour = 1; colour <= 6; ++colour) {
            ScriptedSpawns spawns({{column, colour}});
            // The order matters: the first draw gives the column, the second the colour, which
            // counts from 1, hence the + 1.
            EXPECT_EQ(static_cast<int>(spawns.Draw() * 4), column);
            EXPECT_EQ(static_cast<int>(spawns.Draw() * 6) + 1, colour);
        }
    }
}

}  // namespace
}  // namespace huestack
