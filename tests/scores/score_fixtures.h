#pragma once
// What the score tests share: a folder of their own for real files, the
// bytes of a file, records written briefly, a dialog port that answers from
// a script, and a writer that runs out of disk.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/ports.h"
#include "scores/file_writer.h"
#include "scores/high_score_record.h"

#include "tests/support/gtest_dialogs.h"

namespace huestack::testing {

using Bytes = std::vector<unsigned char>;

inline HighScoreRecord Entry(std::string_view name, std::int32_t score, std::int16_t level = 1) {
    HighScoreRecord record;
    record.SetPlayerName(name);
    record.Score = score;
    record.Level = level;
    return record;
}

inline Bytes BytesOf(const std::vector<HighScoreRecord>& records) {
    Bytes bytes;
    for (const HighScoreRecord& record : records) {
        const RecordBytes encoded = record.Encode();
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A Unix socket's file at `path`, with nothing listening on it. The name a
// socket is bound to is short (108 bytes), so it is bound beside the test
// run's temporary folder and renamed into place.
inline void MakeSocket(const std::filesystem::path& path) {
    const std::filesystem::path shortName =
        std::filesystem::path(::testing::TempDir()) / ("hs-" + std::to_string(::getpid()) + ".sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(shortName.native().size(), sizeof address.sun_path);
    shortName.native().copy(address.sun_path, shortName.native().size());
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    ASSERT_EQ(bound, 0) << shortName;
    std::filesystem::rename(shortName, path);
}

// A fresh folder under the test run's temporary folder, removed afterwards.
class ScoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The user's id as well as the process's: a folder that a killed
        // run of another user left behind is never in the way.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("huestack-scores-" + std::to_string(::geteuid()) + "-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "DroplingHighScore.dat";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::remove(folder_.parent_path(), ignored);  // only once it is empty
    }

    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// The disk fills up after `budget` bytes: a write gets what is left of the
// budget, and every write after that fails with ENOSPC.
class FullDiskWriter : public FileWriter {
public:
    explicit FullDiskWriter(std::size_t budget) : budget_(budget) {}

    std::ptrdiff_t WriteAt(int fd, const unsigned char* data, std::size_t size,
                           std::int64_t offset) override {
        if (budget_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t allowed = std::min(size, budget_);
        const ssize_t written = ::pwrite(fd, data, allowed, static_cast<off_t>(offset));
        if (written > 0) budget_ -= static_cast<std::size_t>(written);
        return written;
    }

private:
    std::size_t budget_;
};

}  // namespace huestack::testing
