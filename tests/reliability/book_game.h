#pragma once
// A game whose top-ten table is the test's score book on a real file: the
// game's boxes are the book's own, and the rest of its ports the one double
// of each (tests/support/test_game.h). Its blocks all come down column 0 in
// two colours that never match, so that the sixteenth cannot leave the top
// row: a game over after a few blocks, with a score that makes any table of
// fewer than ten entries.

#include "game/ports.h"
#include "scores/high_score_book.h"
#include "tests/support/test_game.h"

namespace huestack::reliability {

struct BookGame : testing::TestGame {
    BookGame(HighScoreBook& book, DialogPort& boxes) : TestGame({{0, 1}, {0, 2}}, book, boxes) {}
};

}  // namespace huestack::reliability
