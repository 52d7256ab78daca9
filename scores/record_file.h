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
//
// Every failure is thrown as a ScoreFileError whose text names the file and
// the system's reason, ready to be shown to the player.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "scores/file_writer.h"
#include "scores/high_score_record.h"

namespace huestack {

class ScoreFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    // ends. Where the folder cannot be locked the change goes ahead unlocked.
    class Lock {
    public:
        explicit Lock(const HighScoreFile& file);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        int fd_ = -1;
    };

    explicit HighScoreFile(std::filesystem::path path, FileWriter& writer = SystemFileWriter());

    const std::filesystem::path& Path() const { return path_; }

    // Every whole record in file order. A missing file is created empty,
    // together with its folder.
    ScoreFileContents Read() const;
    // Adds the record after the last whole record.
    void Append(const HighScoreRecord& record) const;
    // Makes the file hold exactly these records, in one atomic step. Called
    // with the Lock held: it also clears away the new tables of rewrites that
    // a crash cut short.
    void Replace(std::span<const HighScoreRecord> records) const;

private:
    [[noreturn]] void Fail(const char* what, int error) const;
    void EnsureFolder() const;
    void RemoveLeftovers() const;

    std::filesystem::path path_;
    FileWriter* writer_;
};

}  // namespace huestack
