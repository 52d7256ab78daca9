#include "scores/high_score_book.h"

#include <array>
#include <utility>

#include "scores/high_score_entry.h"

namespace huestack {

HighScoreBook::HighScoreBook(std::filesystem::path path, DialogPort& dialogs)
    : HighScoreBook(HighScoreFile(std::move(path)), dialogs) {}

HighScoreBook::HighScoreBook(HighScoreFile file, DialogPort& dialogs)
    : file_(std::move(file)), dialogs_(dialogs) {}

void HighScoreBook::Tell(const ScoreFileError& error) {
    dialogs_.ShowMessage(error.what(), kHighScoresTitle);
}

void HighScoreBook::InitHighScoreFile() {
    try {
        // Only a file of no bytes at all is empty: a few stray bytes are a
        // damaged table, not a missing one, and are not overwritten.
        if (file_.Read().length == 0) file_.Append(HighScoreRecord::Blank());
    } catch (const ScoreFileError& error) {
        Tell(error);
    }
}

std::optional<std::int32_t> HighScoreBook::BestStoredScore() {
    try {
        return BestScore(file_.Read().records);
    } catch (const ScoreFileError& error) {
        Tell(error);
        return std::nullopt;
    }
}

bool HighScoreBook::NewHighScore(double score) {
    try {
        return EntersTopTen(file_.Read().records, score);
    } catch (const ScoreFileError& error) {
        Tell(error);
        return false;
    }
}

void HighScoreBook::UpdateHighScore(bool demoOn, double score, double level) {
    const std::optional<HighScoreRecord> entry = AskForEntry(dialogs_, demoOn, score, level);
    if (!entry) return;
    try {
        file_.Append(*entry);
    } catch (const ScoreFileError& error) {
        Tell(error);
    }
}

std::optional<TopTenTable> HighScoreBook::LoadTopTen() {
    std::optional<TopTenTable> table;
    try {
        table = SortTopTen(file_.Read().records);
        file_.Replace(table->Top);
    } catch (const ScoreFileError& error) {
        Tell(error);
    }
    return table;
}

bool HighScoreBook::ClearScores() {
    try {
        const std::array<HighScoreRecord, 1> blank{HighScoreRecord::Blank()};
        file_.Replace(blank);
        return true;
    } catch (const ScoreFileError& error) {
        Tell(error);
        return false;
    }
}

}  // namespace huestack
