// The table as the game itself drives it: start-up and a game that ends in
// the top ten.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "tests/support/scripted_spawns.h"
#include "score_fixtures.h"
#include "scores/high_score_book.h"
#include "tests/support/drawn_well.h"
#include "tests/support/test_ports.h"

namespace huestack {
namespace {

using testing::BytesOf;
using testing::Entry;
using testing::ReadBytes;
using testing::ScriptedDialogs;
using testing::TestDialogs;
using testing::WriteBytes;

// Opens the High Scores window the way the window's load does: sort and trim.
class TableWindows : public WindowPort {
public:
    explicit TableWindows(HighScoreBook& book) : book_(book) {}
    void ShowHighScores() override { shown = book_.LoadTopTen(); }
    void ShowSubTotals() override {}
    std::optional<TopTenTable> shown;

private:
    HighScoreBook& book_;
};

class GameWithScoresTest : public testing::ScoreFolderTest {
protected:
    void SetUp() override {
        ScoreFolderTest::SetUp();
        book_.emplace(path_, dialogs_);
        windows_.emplace(*book_);
        ports_.emplace(testing::GivenPorts{.random = &spawns_,
                                           .dialogs = &dialogs_,
                                           .windows = &*windows_,
                                           .highScores = &*book_});
        game_.emplace(ports_->Game());
    }

    TestDialogs dialogs_;
    ScriptedSpawns spawns_{{{0, 1}}};
    std::optional<HighScoreBook> book_;
    std::optional<TableWindows> windows_;
    std::optional<testing::TestPorts> ports_;
    std::optional<DroplingMain> game_;
};

TEST_F(GameWithScoresTest, FirstStartShowsZeroAndMakesTheBlankRecord) {
    game_->Form_Load();
    EXPECT_EQ(game_->lblHighScore.Text(), "0");
    EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank()}));
}

TEST_F(GameWithScoresTest, StartUpShowsTheBestScoreAndLeavesTheFileAlone) {
    const auto bytes = BytesOf({Entry("A", 500), Entry("B", 700), Entry("C", 300)});
    WriteBytes(path_, bytes);
    game_->Form_Load();
    EXPECT_EQ(game_->lblHighScore.Text(), "700");
    EXPECT_EQ(ReadBytes(path_), bytes);
}

TEST_F(GameWithScoresTest, AGameThatMakesTheTopTenIsEnteredAndRanked) {
    game_->Form_Load();
    game_->mnuStart_Click();
    // The falling block stands in row 0 of column 0 and row 1 there is
    // taken: the next tick ends the game.
    testing::LoadWell(*game_, {"B...", "....", "....", "....", "....", "....", "....", "....",
                               "....", "....", "....", "....", "....", "....", "...."});
    game_->NextShape();
    game_->lblScore.SetText("1250");
    game_->lblLevel.SetText("3");
    dialogs_.textAnswers = {"Ann"};

    game_->Timer1_Timer();

    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].kind, "text");
    ASSERT_TRUE(windows_->shown);
    ASSERT_EQ(windows_->shown->Lines.size(), 1u);
    EXPECT_EQ(windows_->shown->Lines[0], (RankedLine{1, "Ann" + std::string(22, ' '), 1250, 3}));
    std::vector<HighScoreRecord> expected(10, HighScoreRecord::Blank());
    expected[0] = Entry("Ann", 1250, 3);
    EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
}

}  // namespace
}  // namespace huestack
