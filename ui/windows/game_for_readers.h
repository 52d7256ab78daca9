#pragma once
// The game in words, for a player who hears it through a screen reader
// rather than sees it: what kind of game stands (none yet, one under way or
// paused, a demo, or one that has ended), and what the well holds. The words
// follow what the screen shows: a block that game over swept out of the
// well is gone from them too.

#include <QString>

#include "game/game_state.h"

namespace huestack::ui {

enum class GamePhase { NoGame, Playing, Paused, FastDemo, SlowDemo, Over };

GamePhase PhaseOf(const GameState& game);

// "Game playing", "Game paused", "Game over", ...: short enough to be said
// whenever the phase changes.
QString PhaseWords(GamePhase phase);

// The falling block's colour and column, and how high each column stands
// with the colour of its top block: "Red block falling in column 2. Column 1
// empty; column 2 holds 3 blocks, blue on top; ...". Columns count from 1 at
// the left. It changes when a block appears, moves sideways or lands, not as
// it falls from row to row.
QString WellWords(const GameState& game);

// The colour of a block as a reader says it: "blue", ..., "white"; empty
// for any other colour.
QString ColourWord(ColorValue colour);

// What a screen reader was last told of a game, so that it hears of each
// change once: of the phase, and of the well's words (a block that appears,
// moves sideways or lands), not of a block falling from row to row. A fast
// demo changes its well twenty times a second, more than any reader could
// say: there only the phase is told, and the well is read when asked.
class ReadersNews {
public:
    explicit ReadersNews(const GameState& game) : phase_(PhaseOf(game)), well_(WellWords(game)) {}

    struct Changes {
        bool phase = false;
        bool well = false;
    };
    // What changed since the last time; from now on the reader knows `game`.
    Changes Take(const GameState& game);

private:
    GamePhase phase_;
    QString well_;
};

}  // namespace huestack::ui
