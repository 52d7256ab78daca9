#include "scores/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "scores/bounded_lock.h"
#include "scores/shown_path.h"

namespace huestack {
namespace {

// Closes the descriptor on every way out; Close() reports what close(2) says,
// which on some file systems is where a full disk shows up.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0 once every byte is written, else the errno of the failure.
int WriteAll(FileWriter& writer, int fd, std::span<const unsigned char> bytes, std::int64_t offset) {
    while (!bytes.empty()) {
        const std::ptrdiff_t written = writer.WriteAt(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that makes no progress would loop for ever; the disk is as
        // good as full.
        if (written == 0) return ENOSPC;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

int Sync(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

std::vector<unsigned char> EncodeAll(std::span<const HighScoreRecord> records) {
    std::vector<unsigned char> bytes;
    bytes.reserve(records.size() * kRecordSize);
    for (const HighScoreRecord& record : records) {
        const RecordBytes encoded = record.Encode();
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// Why a thing that is not a plain file cannot hold the table.
std::string NotAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return std::system_category().message(EISDIR);
    if (S_ISFIFO(mode)) return "It is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a file";
    if (S_ISSOCK(mode)) return "It is a socket, not a file";
    return "It is not a plain file";
}

std::string TooLargeReason(std::uintmax_t length) {
    return "It is " + std::to_string(length) + " bytes long, more than a table of scores can be (" +
           std::to_string(kLargestScoreFile) + " bytes at most)";
}

std::string FullReason() {
    return "It already holds " + std::to_string(kMostRecords) + " records (" + std::to_string(kLargestScoreFile) +
           " bytes), as many as a table of scores can hold";
}

// open(2) turns a socket away with "No such device or address" before
// anything can be asked of the descriptor; what stands at the path says it
// better.
std::string OpenFailureReason(const std::filesystem::path& path, int error) {
    struct stat status {};
    if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return NotAFileReason(status.st_mode);
    }
    return std::system_category().message(error);
}

// A path longer than a box can show is cut in the middle, so that the
// reason after it stays in sight.
std::string Quoted(const std::filesystem::path& path) { return "\"" + ShownPathWithin(path.native()) + "\""; }

int Stat(int fd, struct stat& status) { return ::fstat(fd, &status) == 0 ? 0 : errno; }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

HighScoreFile::HighScoreFile(std::filesystem::path path, FileWriter& writer)
    : path_(std::move(path)), writer_(&writer) {}

HighScoreFile::Lock::Lock(const HighScoreFile& file, std::chrono::milliseconds patience) {
    if (file.path_.empty()) return;
    // The folder of the table itself, where its new tables are made. A link
    // to nothing locks nothing: the change fails on it anyway.
    std::filesystem::path folder;
    try {
        folder = FolderOf(file.Resolved().path_);
    } catch (const ScoreFileError&) {
        return;
    }
    // A folder that cannot be made is reported by the change itself.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    fd_ = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd_ < 0) return;
    // Another copy holds the lock for a few milliseconds at a time. One that
    // holds it for longer is stopped (Ctrl+Z half-way through a rewrite) or
    // stuck on a slow disk, and waiting on it without end would freeze this
    // copy's window too.
    switch (LockWithin(fd_, patience)) {
    case LockOutcome::Locked:
        return;
    case LockOutcome::Unlockable:
        // A file system without locks: the change goes ahead unlocked.
        ::close(fd_);
        fd_ = -1;
        return;
    case LockOutcome::TimedOut: {
        fd_ = -1;
        const auto seconds = std::chrono::duration<double>(patience).count();
        char waited[32];
        std::snprintf(waited, sizeof waited, "%g", seconds);
        file.Fail("could not be used", "the table is in use by another copy of the game, which has kept its folder " +
                                           Quoted(folder) + " locked for " + waited +
                                           (seconds == 1 ? " second" : " seconds"));
    }
    }
}

HighScoreFile::Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

// The lock is held, so no other copy of the game is half-way through a
// rewrite: a new table still lying in the folder is what a crash left.
void HighScoreFile::RemoveLeftovers() const {
    const std::string prefix = path_.filename().string() + ".new-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path_), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) std::filesystem::remove(entry.path(), error);
    }
}

void HighScoreFile::Fail(const char* what, int error) const {
    Fail(what, std::system_category().message(error));
}

void HighScoreFile::Fail(const char* what, const std::string& reason) const {
    if (path_.empty()) throw ScoreFileError(kNoHomeFolderMessage);
    const std::string name =
        linkedFrom_.empty() ? Quoted(path_) : Quoted(linkedFrom_) + ", a link to " + Quoted(path_) + ",";
    throw ScoreFileError("The high-score file " + name + " " + what + ": " + reason + ".");
}

HighScoreFile HighScoreFile::Resolved() const {
    if (path_.empty()) throw ScoreFileError(kNoHomeFolderMessage);
    struct stat status {};
    if (::lstat(path_.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return *this;
    std::error_code error;
    const std::filesystem::path named = std::filesystem::read_symlink(path_, error);
    std::filesystem::path target = std::filesystem::canonical(path_, error);
    if (error) {
        const std::string reason = error.value() == ENOENT ? std::string("which does not exist")
                                                            : "which cannot be reached (" + error.message() + ")";
        throw ScoreFileError("The high-score file " + Quoted(path_) + " could not be opened: it is a link to " +
                             Quoted(named) + ", " + reason + ".");
    }
    HighScoreFile resolved(std::move(target), *writer_);
    resolved.linkedFrom_ = path_;
    return resolved;
}

void HighScoreFile::EnsureFolder() const {
    const std::filesystem::path folder = path_.parent_path();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw ScoreFileError("The folder " + Quoted(folder) + " of the high-score file " + Quoted(path_) +
                             " could not be created: " + error.message() + ".");
    }
}

ScoreFileContents HighScoreFile::Read() const {
    const HighScoreFile target = Resolved();
    if (target.path_ != path_) return target.Read();

    // Never blocks: a pipe or a device at the path is opened at once, and
    // the check below turns it away before anything is read from it.
    Descriptor file(OpenRetrying(path_.c_str(), O_RDONLY | O_NONBLOCK));
    if (!file.valid() && errno == ENOENT) {
        EnsureFolder();
        // Not through a link that appeared meanwhile: nothing is made
        // anywhere but at the path itself.
        Descriptor created(OpenRetrying(path_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666));
        if (!created.valid()) Fail("could not be created", errno);
        if (const int error = created.Close()) Fail("could not be created", error);
        return {};
    }
    if (!file.valid()) Fail("could not be read", OpenFailureReason(path_, errno));
    struct stat status {};
    if (const int error = Stat(file.get(), status)) Fail("could not be read", error);
    if (!S_ISREG(status.st_mode)) Fail("could not be read", NotAFileReason(status.st_mode));
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > kLargestScoreFile) Fail("could not be read", TooLargeReason(size));

    // Decoded a block at a time; the file may still grow while it is read,
    // so the bound holds for what is read, not only for what fstat said.
    ScoreFileContents contents;
    contents.records.reserve(static_cast<std::size_t>(size / kRecordSize));
    unsigned char buffer[kRecordSize * 128];
    std::size_t held = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer + held, sizeof buffer - held);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("could not be read", errno);
        }
        if (got == 0) break;
        contents.length += static_cast<std::uintmax_t>(got);
        if (contents.length > kLargestScoreFile) Fail("could not be read", TooLargeReason(contents.length));
        held += static_cast<std::size_t>(got);
        std::size_t used = 0;
        for (; held - used >= kRecordSize; used += kRecordSize) {
            contents.records.push_back(HighScoreRecord::Decode(
                std::span<const unsigned char, kRecordSize>(buffer + used, kRecordSize)));
        }
        std::copy(buffer + used, buffer + held, buffer);
        held -= used;
    }
    return contents;
}

void HighScoreFile::Append(const HighScoreRecord& record) const {
    const HighScoreFile target = Resolved();
    if (target.path_ != path_) return target.Append(record);

    EnsureFolder();
    Descriptor file(OpenRetrying(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666));
    if (!file.valid()) Fail("could not be written", OpenFailureReason(path_, errno));
    struct stat status {};
    if (const int error = Stat(file.get(), status)) Fail("could not be read", error);
    if (!S_ISREG(status.st_mode)) Fail("could not be written", NotAFileReason(status.st_mode));
    const auto length = static_cast<std::int64_t>(status.st_size);
    if (static_cast<std::uintmax_t>(length) > kLargestScoreFile) {
        Fail("could not be written", TooLargeReason(static_cast<std::uintmax_t>(length)));
    }
    // One record more would make a table that no reader takes: the entry is
    // refused and the table stays readable as it is.
    if (static_cast<std::uintmax_t>(length) / kRecordSize >= kMostRecords) Fail("could not be written", FullReason());

    if (length % static_cast<std::int64_t>(kRecordSize) != 0) {
        // Written in place, the new record would straddle the stray bytes at
        // the end and the next reader would see it cut in two.
        file.Close();
        ScoreFileContents contents = Read();
        contents.records.push_back(record);
        Replace(contents.records);
        return;
    }

    const RecordBytes bytes = record.Encode();
    int error = WriteAll(*writer_, file.get(), bytes, length);
    if (error == 0) error = Sync(file.get());
    if (error != 0) {
        // Take back whatever part of the record reached the file, so that its
        // length stays a whole number of records.
        if (::ftruncate(file.get(), static_cast<off_t>(length)) == 0) Sync(file.get());
        Fail("could not be written", error);
    }
    if (const int closeError = file.Close()) Fail("could not be written", closeError);
}

// What the table being replaced asks of its successor, or nothing when there
// is no table yet. A file the player may not write is not the game's to
// replace, even though the folder would let a new one be renamed over it.
std::optional<struct stat> HighScoreFile::Successor() const {
    Descriptor old(OpenRetrying(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    if (!old.valid() && errno == ENOENT) return std::nullopt;
    if (!old.valid()) Fail("could not be written", OpenFailureReason(path_, errno));
    struct stat status {};
    if (const int error = Stat(old.get(), status)) Fail("could not be written", error);
    if (!S_ISREG(status.st_mode)) Fail("could not be written", NotAFileReason(status.st_mode));
    if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) Fail("could not be written", errno);
    return status;
}

void HighScoreFile::Replace(std::span<const HighScoreRecord> records) const {
    const HighScoreFile target = Resolved();
    if (target.path_ != path_) return target.Replace(records);

    if (records.size() > kMostRecords) Fail("could not be written", FullReason());
    EnsureFolder();
    const std::optional<struct stat> old = Successor();
    RemoveLeftovers();
    const std::vector<unsigned char> bytes = EncodeAll(records);

    // The new table goes into a file of its own in the same folder, so the
    // rename that puts it in place never crosses a file system.
    static unsigned serial = 0;
    std::filesystem::path fresh;
    Descriptor file(-1);
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        fresh = path_;
        fresh += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        const int fd = OpenRetrying(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) Fail("could not be written", errno);
        file.Reset(fd);
    }
    if (!file.valid()) Fail("could not be written", EEXIST);

    const auto discard = [&](int error) {
        ::unlink(fresh.c_str());
        Fail("could not be written", error);
    };
    if (old) {
        // The owner, then the permissions, which a change of owner may have
        // cleared. A table of our own (the usual case) needs no change of
        // owner. Another's can be given back to them only where the system
        // lets us (as root, or to a group of our own); elsewhere it refuses
        // (EPERM, or EINVAL for an owner outside this user namespace), and
        // the new table stays ours with the old permissions, as good a
        // table as any.
        struct stat made {};
        if (const int error = Stat(file.get(), made)) discard(error);
        if (made.st_uid != old->st_uid || made.st_gid != old->st_gid) {
            if (::fchown(file.get(), old->st_uid, old->st_gid) != 0 && errno != EPERM && errno != EINVAL) {
                discard(errno);
            }
        }
        if (::fchmod(file.get(), old->st_mode & 07777) != 0) discard(errno);
    }
    if (const int error = WriteAll(*writer_, file.get(), bytes, 0)) discard(error);
    if (const int error = Sync(file.get())) discard(error);
    if (const int error = file.Close()) discard(error);
    if (::rename(fresh.c_str(), path_.c_str()) != 0) discard(errno);

    // Make the rename itself last across a power cut. The table is whole
    // either way, so a folder that cannot be flushed is no failure.
    Descriptor folder(OpenRetrying(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY));
    if (folder.valid()) Sync(folder.get());
}

}  // namespace huestack
