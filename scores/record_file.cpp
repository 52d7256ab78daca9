#include "scores/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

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

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

HighScoreFile::HighScoreFile(std::filesystem::path path, FileWriter& writer)
    : path_(std::move(path)), writer_(&writer) {}

HighScoreFile::Lock::Lock(const HighScoreFile& file) {
    // A folder that cannot be made is reported by the change itself.
    std::error_code ignored;
    std::filesystem::create_directories(FolderOf(file.path_), ignored);
    fd_ = OpenRetrying(FolderOf(file.path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd_ < 0) return;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd_);
        fd_ = -1;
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
    throw ScoreFileError("The high-score file \"" + path_.string() + "\" " + what + ": " +
                         std::system_category().message(error) + ".");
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
        throw ScoreFileError("The folder \"" + folder.string() + "\" of the high-score file \"" +
                             path_.string() + "\" could not be created: " + error.message() + ".");
    }
}

ScoreFileContents HighScoreFile::Read() const {
    Descriptor file(OpenRetrying(path_.c_str(), O_RDONLY));
    if (!file.valid() && errno == ENOENT) {
        EnsureFolder();
        Descriptor created(OpenRetrying(path_.c_str(), O_WRONLY | O_CREAT, 0666));
        if (!created.valid()) Fail("could not be created", errno);
        if (const int error = created.Close()) Fail("could not be created", error);
        return {};
    }
    if (!file.valid()) Fail("could not be read", errno);

    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("could not be read", errno);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }

    ScoreFileContents contents;
    contents.length = bytes.size();
    const std::size_t whole = bytes.size() / kRecordSize;
    contents.records.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i) {
        contents.records.push_back(HighScoreRecord::Decode(
            std::span<const unsigned char, kRecordSize>(bytes.data() + i * kRecordSize, kRecordSize)));
    }
    return contents;
}

void HighScoreFile::Append(const HighScoreRecord& record) const {
    EnsureFolder();
    Descriptor file(OpenRetrying(path_.c_str(), O_RDWR | O_CREAT, 0666));
    if (!file.valid()) Fail("could not be written", errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) Fail("could not be read", errno);
    const auto length = static_cast<std::int64_t>(status.st_size);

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

void HighScoreFile::Replace(std::span<const HighScoreRecord> records) const {
    EnsureFolder();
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
