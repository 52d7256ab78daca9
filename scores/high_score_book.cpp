#include "scores/high_score_book.h"

#include <array>
#include <utility>

#include "scores/high_score_entry.h"

namespace huestack {

HighScoreBook::HighScoreBook(std::filesystem::path path, DialogPort& dialogs,
                             std::chrono::milliseconds lockPatience)
    : HighScoreBook(HighScoreFile(std::move(path)), dialogs, lockPatience) {}

HighScoreBook::HighScoreBook(HighScoreFile file, DialogPort& dialogs, std::chrono::milliseconds lockPatience)
    : file_(std::move(file)), dialogs_(dialogs), lockPatience_(lockPatience) {}

void HighScoreBook::Tell(const ScoreFileError& error, Repeat repeat) {
    // A folder that stays unusable would otherwise put the same box in front
    // of the player at every new game and twice at every game over. An entry
    // the player has just typed that could not be stored is always told.
    if (repeat == Repeat::Quiet && error.what() == lastFailure_) return;
    lastFailure_ = error.what();
    dialogs_.ShowMessage(error.what(), kHighScoresTitle);
}

// Only a file of no bytes at all is empty: a few stray bytes are a damaged
// table, not a missing one, and are not overwritten. The test is made again
// under the lock, which another copy starting at the same moment may have
// held to write the blank record itself.
void HighScoreBook::GiveBlankRecord(const HighScoreFile& file) const {
    const HighScoreFile::Lock lock(file, lockPatience_);
    if (file.Read().length == 0) file.Append(HighScoreRecord::Blank());
}

void HighScoreBook::InitHighScoreFile() {
    try {
        const HighScoreFile file = file_.Resolved();
        // A table is there already at nearly every start: then there is
        // nothing to write and no lock to wait for.
        if (file.Read().length == 0) GiveBlankRecord(file);
        lastFailure_.clear();
    } catch (const ScoreFileError& error) {
        Tell(error);
    }
}

std::optional<std::int32_t> HighScoreBook::BestStoredScore() {
    try {
        const std::int32_t best = BestScore(file_.Read().records);
        lastFailure_.clear();
        return best;
    } catch (const ScoreFileError& error) {
        Tell(error);
        return std::nullopt;
    }
}

bool HighScoreBook::NewHighScore(double score) {
    try {
        const HighScoreFile file = file_.Resolved();
        ScoreFileContents table = file.Read();
        // Still empty: the start found the table locked by another copy and
        // could not give it its blank record. Without it no score enters.
        if (table.length == 0) {
            GiveBlankRecord(file);
            table = file.Read();
        }
        const bool enters = EntersTopTen(table.records, score);
        lastFailure_.clear();
        return enters;
    } catch (const ScoreFileError& error) {
        Tell(error);
        return false;
    }
}

void HighScoreBook::UpdateHighScore(bool demoOn, double score, double level) {
    const std::optional<HighScoreRecord> entry = AskForEntry(dialogs_, demoOn, score, level);
    if (!entry) return;
    try {
        // Locked only now: never while the name box is open.
        const HighScoreFile file = file_.Resolved();
        const HighScoreFile::Lock lock(file, lockPatience_);
        file.Append(*entry);
        lastFailure_.clear();
    } catch (const ScoreFileError& error) {
        Tell(error, Repeat::Always);
    }
}

std::optional<TopTenTable> HighScoreBook::LoadTopTen() {
    std::optional<TopTenTable> table;
    try {
        const HighScoreFile file = file_.Resolved();
        // A table that another copy of the game keeps locked is still shown
        // as it stands, sorted, as a table that cannot be written is; only
        // writing it back has to wait for the lock.
        std::optional<HighScoreFile::Lock> lock;
        std::optional<ScoreFileError> inUse;
        try {
            lock.emplace(file, lockPatience_);
        } catch (const ScoreFileError& error) {
            inUse = error;
        }
        table = SortTopTen(file.Read().records);
        if (inUse) throw *inUse;
        file.Replace(table->Top);
        lastFailure_.clear();
    } catch (const ScoreFileError& error) {
        Tell(error);
    }
    return table;
}

bool HighScoreBook::ClearScores() {
    try {
        const std::array<HighScoreRecord, 1> blank{HighScoreRecord::Blank()};
        const HighScoreFile file = file_.Resolved();
        const HighScoreFile::Lock lock(file, lockPatience_);
        file.Replace(blank);
        lastFailure_.clear();
        return true;
    } catch (const ScoreFileError& error) {
        Tell(error, Repeat::Always);
        return false;
    }
}

}  // namespace huestack
