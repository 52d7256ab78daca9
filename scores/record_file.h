#pragma once
// The score file: nothing but 31-byte records, one after another, opened and
// closed within each call. The caller chooses where it lies.
//
// What a damaged file (one whose length is not a whole number of records)
// means here: its whole records are the table; the bytes after the last whole
// record are no record and are never read as one. The first write that adds a
// record to such a file rewrites it without those bytes, so that the new
// record starts on a record boundary.
//
// Nothing here leaves a half-written table behind:
// - adding a record writes only past the last whole record, so the records
//   before it stay as they were even if the disk fills up half-way;
// - replacing the table writes a new file next to the old one, flushes it to
//   the disk and renames it over the old one, so at any moment the file is
//   either the old table or the new one.
//
// Two copies of the game may share one file. A change that reads the table
// and writes it back (a sort, an entry, a clearing) holds the table's Lock
// for the whole of it, so that neither undoes what the other just stored.
// The Lock waits for the other copy a short while only: a copy that keeps
// the table longer (stopped, or stuck on a slow disk) must not freeze this
// one, which then goes on as it does when the file cannot be written.
//
// What the path may turn out to be:
// - a link: it is followed once, and everything (reading, adding, the new
//   table and its rename, the lock) acts on the file it names, in that file's
//   folder, so a table kept elsewhere through a link stays there. A link to
//   nothing is a failure; nothing is created at the far end or in its place;
// - anything but a plain file (a pipe, a device, a folder): a failure, found
//   without waiting on it;
// - a file larger than the game could ever have written: a failure, told
//   before a byte of it is read. The game itself never writes one: an entry
//   that would take a table past the bound is refused instead;
// - a file the player may not write: a failure for every change; a new table
//   is never renamed over it.
// A new table keeps the permissions of the file it replaces.
//
// Every failure is thrown as a ScoreFileError whose text names the file and
// the system's reason, ready to be shown to the player. Paths stay bytes all
// the way to the system; a message shows them through ShownPathWithin, so
// that a name in any encoding, or none, reads as the bytes it is, and one too
// long for a box gives up its middle rather than the reason after it.

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <stdexcept>
#include <vector>

#include "scores/file_writer.h"
#include "scores/high_score_record.h"

namespace huestack {

class ScoreFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most records a score file holds, and its length in bytes then. A
// larger file is refused unread, and an entry that would make one is refused
// and leaves the file as it was, so that nothing the game writes is a table
// it cannot read. Every game over opens the High Scores window, which cuts
// the table back to ten records. Only while that window stays open do the
// entries of later games gather at the end of the file, one record each, and
// each one takes a game that ends and a box that the player answers: at one
// a second, the bound is 37 hours of play without once closing the window.
inline constexpr std::uintmax_t kMostRecords = 135300;
inline constexpr std::uintmax_t kLargestScoreFile = kMostRecords * kRecordSize;  // 4,194,300 bytes, 4.0 MiB

// How long a change waits for another copy of the game to let the table go.
inline constexpr std::chrono::milliseconds kLockPatience{2000};

// The one message when no folder for the table is known.
inline constexpr const char* kNoHomeFolderMessage =
    "No home folder is known for this user (HOME and XDG_DATA_HOME are not set, and the "
    "password database names none), so the high scores cannot be kept. The game plays on "
    "without them.";

struct ScoreFileContents {
    std::vector<HighScoreRecord> records;
    // The file's length in bytes, including any bytes after the last whole record.
    std::uintmax_t length = 0;
};

class HighScoreFile {
public:
    // Held while the table is read and written back. It locks the file's
    // folder (the file itself is replaced by each rewrite, so it could not
    // hold a lock); the system lets it go when the process ends, however it
    // ends. Where the folder cannot be locked at all the change goes ahead
    // unlocked. A folder that another copy of the game keeps locked for
    // longer than `patience` is a ScoreFileError naming the folder.
    class Lock {
    public:
        explicit Lock(const HighScoreFile& file, std::chrono::milliseconds patience = kLockPatience);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        int fd_ = -1;
    };

    // An empty path stands for a table with no place to live (no home folder
    // is known): every operation fails with kNoHomeFolderMessage.
    explicit HighScoreFile(std::filesystem::path path, FileWriter& writer = SystemFileWriter());

    const std::filesystem::path& Path() const { return path_; }

    // The file that every operation acts on: the path itself, or, when it is
    // a link, the file the link names. A link to nothing is a ScoreFileError.
    // A caller that makes several steps of one change resolves once and
    // works on the result.
    HighScoreFile Resolved() const;

    // Every whole record in file order. A missing file is created empty,
    // together with its folder.
    ScoreFileContents Read() const;
    // Adds the record after the last whole record. A table that already
    // holds kMostRecords is left as it is, and the entry is a ScoreFileError.
    void Append(const HighScoreRecord& record) const;
    // Makes the file hold exactly these records, in one atomic step. Called
    // with the Lock held: it also clears away the new tables of rewrites that
    // a crash cut short.
    void Replace(std::span<const HighScoreRecord> records) const;

private:
    [[noreturn]] void Fail(const char* what, int error) const;
    [[noreturn]] void Fail(const char* what, const std::string& reason) const;
    void EnsureFolder() const;
    std::optional<struct stat> Successor() const;
    void RemoveLeftovers() const;

    std::filesystem::path path_;
    // The link that named this file, for the player's messages.
    std::filesystem::path linkedFrom_;
    FileWriter* writer_;
};

}  // namespace huestack
