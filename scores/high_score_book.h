#pragma once
// The top-ten table as the game and the High Scores window use it: each call
// reads or writes the score file once. A file that cannot be read or written
// is reported to the player in a box naming the file and the reason; the game
// goes on and the next call tries again. The same failure again, with nothing
// working in between, is not told twice, except when an entry the player has
// just typed could not be stored.
//
// Each change follows a linked score file once, at its start, and locks,
// reads and writes the file the link names.
//
// A table that another copy of the game keeps locked at start-up cannot be
// given its blank record then; it is given it at the first game over after
// that copy lets go, before the entry test, so that the score of that game
// enters the table as it would after any other start.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/ports.h"
#include "scores/record_file.h"
#include "scores/score_table.h"

namespace huestack {

inline constexpr std::string_view kHighScoresTitle = "High Scores";

class HighScoreBook : public HighScorePort {
public:
    // `lockPatience` is how long each change waits for another copy of the
    // game to let the table go.
    HighScoreBook(std::filesystem::path path, DialogPort& dialogs,
                  std::chrono::milliseconds lockPatience = kLockPatience);
    HighScoreBook(HighScoreFile file, DialogPort& dialogs, std::chrono::milliseconds lockPatience = kLockPatience);

    // --- What the game asks at start-up and at game over ------------------
    // Gives an empty file its blank record; a file with anything in it is
    // left alone.
    void InitHighScoreFile() override;
    std::optional<std::int32_t> BestStoredScore() override;
    // Unreadable file: false, after the box. An empty file is first given
    // its blank record, as at start-up.
    bool NewHighScore(double score) override;
    void UpdateHighScore(bool demoOn, double score, double level) override;

    // --- What the High Scores window does -----------------------------------
    // Sorts the table, keeps its best ten and writes them back in one step.
    // Nothing when the file could not be read. When only the writing failed,
    // or another copy of the game kept the table locked, the sorted table is
    // still returned and the file keeps its old table.
    std::optional<TopTenTable> LoadTopTen();
    // Leaves the table with just the blank record. False when the file could
    // not be replaced; it then keeps its old table.
    bool ClearScores();

    const HighScoreFile& File() const { return file_; }
    // What the player was told of the last failure, until a call succeeds;
    // empty then. A window that could not load the table says it again in
    // its place, as the box is not shown twice.
    const std::string& LastFailure() const { return lastFailure_; }

private:
    enum class Repeat { Quiet, Always };
    void Tell(const ScoreFileError& error, Repeat repeat = Repeat::Quiet);
    // Writes the blank record into a file of no bytes at all.
    void GiveBlankRecord(const HighScoreFile& file) const;

    HighScoreFile file_;
    DialogPort& dialogs_;
    std::chrono::milliseconds lockPatience_;
    // The failure last told, until an operation succeeds.
    std::string lastFailure_;
};

}  // namespace huestack
