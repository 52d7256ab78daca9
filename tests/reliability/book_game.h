#pragma once
// A game whose top-ten table is the test's score book on a real file: the
// game's boxes are the book's own, and the rest of its ports the one double
// of each (tests/support/counting_ports.h). Its blocks all come down column 0
// in two colours that never match, so that the sixteenth cannot leave the top
// row: a game over after a few blocks, with a score that makes any table of
// fewer than ten entries.

#include <utility>
#include <vector>

#include "game/dropling_main.h"
#include "game/ports.h"
#include "scores/high_score_book.h"
#include "tests/support/counting_ports.h"
#include "tests/support/scripted_spawns.h"

namespace huestack::reliability {

struct BookGame {
    BookGame(HighScoreBook& book, DialogPort& boxes)
        : game({.random = spawns,
                .dialogs = boxes,
                .windows = windows,
                .program = program,
                .highScores = book,
                .placement = player}) {}
    BookGame(const BookGame&) = delete;
    BookGame& operator=(const BookGame&) = delete;

    ScriptedSpawns spawns{{{0, 1}, {0, 2}}};
    testing::CountingWindows windows;
    testing::CountingProgram program;
    testing::CountingPlayer player;
    DroplingMain game;
};

}  // namespace huestack::reliability
