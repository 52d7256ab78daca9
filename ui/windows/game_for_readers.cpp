/*
 * Turns a game's state into a phase and into sentences for a screen reader, and tells which of the
 * two changed since they were last taken. The phase is read from the block number, the play and
 * demo flags and Timer1; the sentences are built afresh each time from the blocks standing in the
 * well. ReadersNews keeps the last phase and sentences and compares new ones with them, so the
 * wording itself is the test for change.
 */
#include "ui/windows/game_for_readers.h"

#include <array>
#include <cstdint>
#include <vector>

#include <QStringList>

#include "game/well.h"

namespace huestack::ui {

namespace {

// What a column shows: its height and the colour of its top block.
struct Column {
    int height = 0;
    ColorValue top = 0;
};

}  // namespace

// The order of the tests carries the meaning: a demo is named before Timer1 is looked at, so one
// whose timer is stopped is still a demo, not a pause.
GamePhase PhaseOf(const GameState& game) {
    if (game.CurShape < kFirstGameBlock) return GamePhase::NoGame;
    if (!game.BlockInPlay()) return GamePhase::Over;
    if (game.DemoOn) return game.DemoFast ? GamePhase::FastDemo : GamePhase::SlowDemo;
    // A question over the game (the cheat key's) holds the fall as a pause
    // does, and is said as one.
    return game.Timer1.Enabled ? GamePhase::Playing : GamePhase::Paused;
}

QString PhaseWords(GamePhase phase) {
    switch (phase) {
    case GamePhase::NoGame: return QStringLiteral("No game");
    case GamePhase::Playing: return QStringLiteral("Game playing");
    case GamePhase::Paused: return QStringLiteral("Game paused");
    case GamePhase::FastDemo: return QStringLiteral("Fast demo playing");
    case GamePhase::SlowDemo: return QStringLiteral("Slow demo playing");
    case GamePhase::Over: return QStringLiteral("Game over");
    }
    return {};
}

QString ColourWord(ColorValue colour) {
    // Each word stands at its colour's index in kBlockColours, which is read from 1; the empty
    // word fills place 0.
    static constexpr std::array<const char*, kColourCount + 1> kWords = {
        "", "blue", "green", "black", "yellow", "red", "white"};
    for (int i = 1; i <= kColourCount; ++i) {
        if (kBlockColours[i] == colour) return QString::fromLatin1(kWords[i]);
    }
    return {};
}

QString WellWords(const GameState& game) {
    const Well& well = game.TheWell();
    // The blocks as the screen shows them: those that stand in the well and
    // are visible, the falling one apart.
    std::vector<std::int32_t> standing;
    well.StandingBlocks(game.CurShape, standing);
    std::array<Column, kColumns> columns{};
    const Block* falling = nullptr;
    for (const std::int32_t index : standing) {
        const Block& block = well.Shape()[index];
        // Negative positions are dropped before the divisions, which round toward zero and would
        // put a block just above the well in row 0.
        if (!block.Visible || block.Top < 0 || block.Left < 0) continue;
        const int col = block.Left / kCellWidth;
        const int row = block.Top / kCellHeight;
        if (col >= kColumns || row >= kRows) continue;
        if (index == game.CurShape && game.BlockInPlay()) {
            falling = &block;
            continue;
        }
        Column& column = columns[col];
        // Rows count from the top, so a block in the bottom row, kRows - 1, gives height 1 and one
        // two rows higher gives 3. The highest block wins, whatever order the blocks come in.
        if (kRows - row > column.height) {
            column.height = kRows - row;
            column.top = block.FillColor;
        }
    }

    QStringList sentences;
    if (falling != nullptr) {
        QString colour = ColourWord(falling->FillColor);
        if (colour.isEmpty()) colour = QStringLiteral("A");
        colour[0] = colour[0].toUpper();
        sentences << QStringLiteral("%1 block falling in column %2.")
                         .arg(colour)
                         .arg(falling->Left / kCellWidth + 1);
    }
    // The falling block does not count here: over bare columns it is named and the well is still
    // called empty.
    bool empty = true;
    QStringList parts;
    for (int col = 0; col < kColumns; ++col) {
        const Column& column = columns[col];
        if (column.height == 0) {
            parts << QStringLiteral("column %1 empty").arg(col + 1);
            continue;
        }
        empty = false;
        const QString colour = ColourWord(column.top);
        QString part = QStringLiteral("column %1 holds %2 %3")
                           .arg(col + 1)
                           .arg(column.height)
                           .arg(column.height == 1 ? QStringLiteral("block") : QStringLiteral("blocks"));
        if (!colour.isEmpty()) part += QStringLiteral(", %1 on top").arg(colour);
        parts << part;
    }
    if (empty) {
        sentences << QStringLiteral("The well is empty.");
    } else {
        QString columnsSentence = parts.join(QStringLiteral("; ")) + u'.';
        columnsSentence[0] = columnsSentence[0].toUpper();
        sentences << columnsSentence;
    }
    return sentences.join(u' ');
}

ReadersNews::Changes ReadersNews::Take(const GameState& game) {
    const GamePhase phase = PhaseOf(game);
    QString words = WellWords(game);
    const Changes changes{.phase = phase != phase_,
                          .well = words != well_ && phase != GamePhase::FastDemo};
    // Stored in a fast demo too, so that its end does not bring up changes made during it.
    phase_ = phase;
    well_ = std::move(words);
    return changes;
}

}  // namespace huestack::ui
