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
#include "tests/support/adjusted_state.h"
#include "tests/support/counting_ports.h"
#include "tests/support/drawn_well.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack {
namespace {

using testing::BytesOf;
using testing::Entry;
using testing::ReadBytes;
using testing::TestDialogs;
using testing::WriteBytes;

// Joins a real HighScoreBook, working on a file, to a game whose other ports are test doubles, so
// a test can compare what the game shows with the bytes on disk.
class GameWithScoresTest : public testing::ScoreFolderTest {
protected:
    void SetUp() override {
        ScoreFolderTest::SetUp();
        // The book has to exist before the game is made, because the ports below take *book_.
        book_.emplace(path_, dialogs_);
        // The High Scores window opens the way the window's load does: it
        // sorts and trims the table.
        windows_.onHighScores = [this] { shown_ = book_->LoadTopTen(); };
        game_.emplace(GamePorts{.random = spawns_,
                                .dialogs = dialogs_,
                                .windows = windows_,
                                .program = program_,
                                .highScores = *book_,
                                .placement = player_});
    }

    TestDialogs dialogs_;
    ScriptedSpawns spawns_{{{0, 1}}};
    testing::CountingWindows windows_;
    testing::CountingProgram program_;
    testing::CountingPlayer player_;
    std::optional<HighScoreBook> book_;
    // Stays empty until the game opens the High Scores window, so it also tells whether that
    // happened.
    std::optional<TopTenTable> shown_;
    // Declared last and so destroyed first, while the book and the doubles handed to it still
    // exist.
    std::optional<DroplingMain> game_;
};

TEST_F(GameWithScoresTest, FirstStartShowsZeroAndMakesTheBlankRecord) {
    game_->Form_Load();
    EXPECT_EQ(game_->State().lblHighScore.Text(), "0");
    EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank()}));
}

// The best score stands second of three, so the label cannot simply show the first record, and
// unchanged bytes prove that start-up neither sorts the file nor fills it up to ten.
TEST_F(GameWithScoresTest, StartUpShowsTheBestScoreAndLeavesTheFileAlone) {
    const auto bytes = BytesOf({Entry("A", 500), Entry("B", 700), Entry("C", 300)});
    WriteBytes(path_, bytes);
    game_->Form_Load();
    EXPECT_EQ(game_->State().lblHighScore.Text(), "700");
    EXPECT_EQ(ReadBytes(path_), bytes);
}

TEST_F(GameWithScoresTest, AGameThatMakesTheTopTenIsEnteredAndRanked) {
    game_->Form_Load();
    game_->StartGame(GameMode::Player);
    // The falling block stands in row 0 of column 0 and row 1 there is
    // taken: the next tick ends the game.
    testing::Adjust(*game_, [](GameState& s) {
        // Fifteen rows are drawn for a well of sixteen, so the top line of the drawing is row 1
        // and row 0 stays free for the new block.
        testing::LoadWell(s, {"B...", "....", "....", "....", "....", "....", "....", "....",
                              "....", "....", "....", "....", "....", "....", "...."});
    });
    game_->NextShape();
    testing::Adjust(*game_, [](GameState& s) {
        s.lblScore.SetText("1250");
        s.lblLevel.SetText("3");
    });
    // The answer must be waiting before the tick, since the name is asked for within it.
    dialogs_.textAnswers = {"Ann"};

    game_->Timer1_Timer();

    // One box in all: the question for the name, and no message about the file.
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].kind, "text");
    ASSERT_TRUE(shown_);
    ASSERT_EQ(shown_->Lines.size(), 1u);
    EXPECT_EQ(shown_->Lines[0], (RankedLine{1, "Ann" + std::string(22, ' '), 1250, 3}));
    // The other nine are blank rather than Ann with a score of 0, because the blank record made at
    // first start is still the file's first when the table is sorted.
    std::vector<HighScoreRecord> expected(10, HighScoreRecord::Blank());
    expected[0] = Entry("Ann", 1250, 3);
    EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
}

}  // namespace
}  // namespace huestack
