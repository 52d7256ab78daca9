/*
 * Checks how HighScoreFile reads, appends to and replaces a file of 31-byte records, above all
 * what remains on the disk when an operation fails. A test lays down exact bytes, runs one
 * operation and compares the whole file afterwards. Many also list the folder, since a leftover
 * helper file would show up there as a second name. Failures come from real obstacles such as a
 * plain file in place of a folder, a socket or missing permissions, or from a FullDiskWriter that
 * runs out of room after a given number of bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "score_fixtures.h"
#include "scores/record_file.h"
#include "tests/reliability/child_run.h"

namespace huestack {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::Entry;
using testing::FullDiskWriter;
using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

class RecordFileTest : public testing::ScoreFolderTest {
protected:
    const std::vector<HighScoreRecord> four_ = {Entry("Ann", 300, 3), Entry("Bob", 900, 7),
                                                Entry("Cal", 300, 2), Entry("Dee", 500, 4)};

    // The message names the file and gives the system's reason.
    void ExpectFailure(const std::function<void()>& action, const std::string& reason) {
        // Looks for path_ in the message, so a test that works on another path has to set path_
        // first. An exception of another type is not caught here and fails the test itself.
        try {
            action();
            ADD_FAILURE() << "no error for " << reason;
        } catch (const ScoreFileError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(path_.string()), std::string::npos) << text;
            EXPECT_NE(text.find(reason), std::string::npos) << text;
        }
    }
};

TEST_F(RecordFileTest, ReadingCreatesAMissingFileAndItsFolders) {
    const auto deep = folder_ / "a" / "b" / "DroplingHighScore.dat";
    // Neither "a" nor "b" exists yet. The read makes both and leaves an empty file, rather than
    // reporting that there is none.
    const ScoreFileContents contents = HighScoreFile(deep).Read();
    EXPECT_TRUE(contents.records.empty());
    EXPECT_EQ(contents.length, 0u);
    ASSERT_TRUE(std::filesystem::is_regular_file(deep));
    EXPECT_EQ(std::filesystem::file_size(deep), 0u);
}

TEST_F(RecordFileTest, ADamagedFileIsReadAsItsWholeRecordsAndLeftAsItIs) {
    for (std::size_t whole : {0u, 1u, 4u}) {
        // 30 stray bytes are one short of a record. Four records and 30 bytes make 154 bytes,
        // which must be read as four records, not five.
        for (std::size_t stray : {1u, 7u, 30u}) {
            Bytes bytes = BytesOf(std::vector(four_.begin(), four_.begin() + whole));
            bytes.insert(bytes.end(), stray, 0xAB);
            WriteBytes(path_, bytes);

            const ScoreFileContents contents = HighScoreFile(path_).Read();
            EXPECT_EQ(contents.records, std::vector(four_.begin(), four_.begin() + whole))
                << whole << " records and " << stray << " stray bytes";
            // The length counts the stray bytes too, so a caller can tell a damaged file, or one
            // with stray bytes alone, from a sound or empty one.
            EXPECT_EQ(contents.length, bytes.size());
            EXPECT_EQ(ReadBytes(path_), bytes);
        }
    }
}

TEST_F(RecordFileTest, AppendAddsTheRecordAfterTheOthers) {
    WriteBytes(path_, BytesOf({four_[0], four_[1]}));
    HighScoreFile(path_).Append(four_[2]);
    EXPECT_EQ(ReadBytes(path_), BytesOf({four_[0], four_[1], four_[2]}));
}

TEST_F(RecordFileTest, AppendToADamagedFileStartsTheRecordOnARecordBoundary) {
    Bytes bytes = BytesOf({four_[0], four_[1]});
    bytes.insert(bytes.end(), 7, 0xAB);
    WriteBytes(path_, bytes);

    // The file has 62 bytes of records and 7 stray ones. The new record has to start at byte 62,
    // in place of the stray bytes; at byte 69 it would be read back shifted and garbled.
    HighScoreFile(path_).Append(four_[2]);

    EXPECT_EQ(ReadBytes(path_), BytesOf({four_[0], four_[1], four_[2]}));
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
}

TEST_F(RecordFileTest, AnAppendThatRunsOutOfDiskLeavesTheRecordsBeforeIt) {
    const Bytes before = BytesOf({four_[0], four_[1]});
    // Stops the write after each possible part of the record, from 0 to 30 bytes. With 31 bytes
    // the append would succeed, so the loop ends before that.
    for (std::size_t budget = 0; budget < kRecordSize; ++budget) {
        WriteBytes(path_, before);
        FullDiskWriter disk(budget);
        ExpectFailure([&] { HighScoreFile(path_, disk).Append(four_[2]); }, "No space left on device");
        // Bytes of the new record that did reach the disk must be gone again, or the next reader
        // would find a damaged file.
        EXPECT_EQ(ReadBytes(path_), before) << "disk full after " << budget << " bytes";
    }
}

TEST_F(RecordFileTest, ReplaceWritesExactlyTheNewTable) {
    WriteBytes(path_, BytesOf(four_));
    // The new table is shorter, 62 bytes after 124, so the comparison would also show old records
    // left behind at the end.
    HighScoreFile(path_).Replace(std::vector{four_[3], four_[1]});
    EXPECT_EQ(ReadBytes(path_), BytesOf({four_[3], four_[1]}));
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
}

TEST_F(RecordFileTest, AReplaceThatRunsOutOfDiskLeavesTheOldTableWhole) {
    const Bytes before = BytesOf(four_);
    const std::vector<HighScoreRecord> ten(10, Entry("Eve", 100, 2));
    // Ten records take 310 bytes, and the last budget tried is 309, one byte short. As 31 is no
    // multiple of 3, the steps stop the write at many different places within a record.
    for (std::size_t budget = 0; budget < ten.size() * kRecordSize; budget += 3) {
        WriteBytes(path_, before);
        FullDiskWriter disk(budget);
        ExpectFailure([&] { HighScoreFile(path_, disk).Replace(ten); }, "No space left on device");
        EXPECT_EQ(ReadBytes(path_), before) << "disk full after " << budget << " bytes";
        EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"})
            << "the half-written table is left lying about";
    }
}

TEST_F(RecordFileTest, AFolderThatCannotBeMadeIsReportedForEveryOperation) {
    // A plain file where the folder should be stops root as well as anyone.
    WriteBytes(folder_ / "blocked", {1, 2, 3});
    // path_ itself is changed because ExpectFailure looks for it in the message.
    path_ = folder_ / "blocked" / "DroplingHighScore.dat";
    // Making the object is outside ExpectFailure and must not throw: an unusable path is reported
    // by the operations, not by the constructor.
    const HighScoreFile file(path_);
    ExpectFailure([&] { file.Read(); }, "Not a directory");
    ExpectFailure([&] { file.Append(four_[0]); }, "Not a directory");
    ExpectFailure([&] { file.Replace(four_); }, "Not a directory");
}

TEST_F(RecordFileTest, AFileThatCannotBeReadIsReported) {
    // The folder is at the score file's own path this time, so the parent folder is fine and the
    // trouble is with the file's name itself.
    std::filesystem::create_directory(path_);
    ExpectFailure([&] { HighScoreFile(path_).Read(); }, "Is a directory");
    ExpectFailure([&] { HighScoreFile(path_).Replace(four_); }, "Is a directory");
}

// The player's own file, in a folder the player cannot write: run as the
// player (user nobody when the tests run as root, whom permission bits do
// not stop).
TEST_F(RecordFileTest, AFolderWithoutWritePermissionKeepsItsTable) {
    WriteBytes(path_, BytesOf(four_));
    // The file belongs to the player, while the folder gives nobody write permission. That
    // separates changing the file in place from making or renaming files beside it.
    ASSERT_EQ(::chown(path_.c_str(), reliability::PlayerUid(), reliability::PlayerGid()), 0);
    std::filesystem::permissions(folder_, std::filesystem::perms(0555));
    reliability::AsThePlayer(folder_, R_OK | X_OK, [&] {
        // Replace needs to write in the folder, so it fails here and must leave the four records
        // as they were.
        ExpectFailure([&] { HighScoreFile(path_).Replace(std::vector{four_[0]}); }, "Permission denied");
        EXPECT_EQ(ReadBytes(path_), BytesOf(four_));
        // The file itself is still writable, so a record can still be added.
        HighScoreFile(path_).Append(four_[1]);
    });
    std::vector<HighScoreRecord> expected = four_;
    expected.push_back(four_[1]);
    // The fifth record shows that an append to an undamaged file works on the file in place and
    // needs no write permission on the folder.
    EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
}

// The game writes no table that it would then refuse to read: one record
// under the bound takes an entry; a table at the bound refuses it and stays
// as it was, damaged or not; one over the bound is no table at all.
TEST_F(RecordFileTest, AnEntryNeverTakesTheTablePastTheLargestItCanRead) {
    const Bytes record(BytesOf({four_[0]}));
    // Builds a file image of the given number of records with stray bytes after them. The room is
    // reserved at once because these images are about 4 MB long.
    const auto table = [&](std::uintmax_t records, std::size_t stray) {
        Bytes bytes;
        bytes.reserve(records * kRecordSize + stray);
        for (std::uintmax_t k = 0; k < records; ++k) bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.insert(bytes.end(), stray, 0xAB);
        return bytes;
    };
    // The reason is null where the entry is taken, since no message is looked for then.
    struct Case {
        std::uintmax_t records;
        std::size_t stray;
        bool taken;
        const char* reason;
    };
    // 135300 records of 31 bytes make 4194300 bytes. In the second case the table has 4194269
    // bytes and 7 stray ones; adding 31 without dropping the 7 would give 4194307, past the bound.
    const Case cases[] = {
        {kMostRecords - 1, 0, true, nullptr},
        // The stray bytes go, so the entry still fits.
        {kMostRecords - 1, 7, true, nullptr},
        {kMostRecords, 0, false, "It already holds 135300 records (4194300 bytes), as many as a table of scores can hold"},
        {kMostRecords + 1, 0, false, "It is 4194331 bytes long, more than a table of scores can be (4194300 bytes at most)"},
    };
    for (const Case& c : cases) {
        const Bytes before = table(c.records, c.stray);
        WriteBytes(path_, before);
        const HighScoreFile file(path_);
        if (c.taken) {
            file.Append(four_[1]);
            // Reading the table again is the real test: a table the game has just added to must
            // still be accepted by its own reader.
            EXPECT_EQ(file.Read().records.size(), c.records + 1);
            EXPECT_LE(std::filesystem::file_size(path_), kLargestScoreFile);
        } else {
            ExpectFailure([&] { file.Append(four_[1]); }, c.reason);
            // Compared with EXPECT_TRUE so that a failure does not print two tables of some 4 MB
            // each.
            EXPECT_TRUE(ReadBytes(path_) == before) << c.records << " records: the file was changed";
        }
        EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
    }
    // Nor does a rewrite make one.
    const std::vector<HighScoreRecord> tooMany(kMostRecords + 1, four_[0]);
    ExpectFailure([&] { HighScoreFile(path_).Replace(tooMany); }, "as many as a table of scores can hold");
}

// open(2) meets a socket with "No such device or address"; the player is
// told what is there instead.
TEST_F(RecordFileTest, ASocketAtThePathIsNamedForWhatItIs) {
    testing::MakeSocket(path_);
    const HighScoreFile file(path_);
    // The message also has to fit the operation: reading says "could not be read", while appending
    // and replacing say "could not be written".
    ExpectFailure([&] { file.Read(); }, "could not be read: It is a socket, not a file.");
    ExpectFailure([&] { file.Append(four_[0]); }, "could not be written: It is a socket, not a file.");
    ExpectFailure([&] { file.Replace(four_); }, "could not be written: It is a socket, not a file.");
    // A rename onto a socket would succeed and put a file in its place, so Replace has to look at
    // what is there first. The socket must still exist after the three attempts.
    EXPECT_EQ(std::filesystem::status(path_).type(), std::filesystem::file_type::socket);
}

// A folder whose name is not UTF-8 is the folder it names; the message shows
// its bytes as escapes rather than as marks that stand for any byte at all.
TEST_F(RecordFileTest, APathThatIsNotUtf8IsKeptAndShownByteForByte) {
    const std::filesystem::path home = folder_ / "h\xE9me";
    const HighScoreFile kept(home / "DroplingHighScore.dat");
    // The append makes the missing folder as well, so the listing below shows the name the system
    // was really given.
    kept.Append(four_[0]);
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"h\xE9me"});
    EXPECT_EQ(ReadBytes(home / "DroplingHighScore.dat"), BytesOf({four_[0]}));

    WriteBytes(folder_ / "\x1B[2Jfile\xFF", {1});
    const HighScoreFile blocked(folder_ / "\x1B[2Jfile\xFF" / "DroplingHighScore.dat");
    // ExpectFailure cannot be used here: it looks for the raw path in the message, and this
    // message must show the path with its bytes escaped.
    try {
        blocked.Read();
        ADD_FAILURE() << "no error";
    } catch (const ScoreFileError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("/\\x1b[2Jfile\\xff/DroplingHighScore.dat\" could not be read"), std::string::npos) << text;
        // Printed raw, the escape byte would start a control sequence in a terminal instead of
        // showing the folder's name.
        EXPECT_EQ(text.find('\x1B'), std::string::npos) << "a raw escape in the message";
        EXPECT_EQ(text.find('\xFF'), std::string::npos) << "a raw byte in the message";
    }
}

}  // namespace
}  // namespace huestack
