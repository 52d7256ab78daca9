// Whatever the score file holds, through the file and the book the game talks
// to: start-up, the best score, the entry test, an entry, the High Scores
// window's sort and trim, and Clear Scores. Nothing may fail, nothing may be
// told to the player (the folder is writable), and each step must leave the
// file as the rules say.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scores/high_score_book.h"
#include "scores/record_file.h"
#include "table_rules.h"
#include "tests/support/scripted_dialogs.h"

namespace {

using namespace huestack;
using namespace huestack::fuzzing;
using Bytes = std::vector<unsigned char>;

const std::filesystem::path& Folder() {
    // A memory file system when there is one: the book flushes every write.
    // Never destroyed, so that the clean-up at exit can still name it.
    static const auto* folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        auto* made = new std::filesystem::path(base / ("huestack-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return *folder;
}

Bytes Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes BytesOf(const auto& records) {
    Bytes bytes;
    for (const HighScoreRecord& r : records) {
        const RecordBytes encoded = r.Encode();
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = Folder() / "DroplingHighScore.dat";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Bytes original(data, data + size);
    const std::vector<HighScoreRecord> records = RecordsOf(data, size);

    const ScoreFileContents read = HighScoreFile(path).Read();
    Expect(read.length == size, "the length read is not the file's");
    Expect(read.records == records, "the records read are not the file's whole records");

    // No box may be shown and nothing asked but the entry's name.
    testing::ScriptedDialogs boxes(Fail);
    boxes.whileOpen = [](const testing::ScriptedDialogs::Box& box) {
        if (box.kind == "message") Fail("a box was shown: " + box.text);
    };
    boxes.textAnswers = {"Fuzz"};
    HighScoreBook book(path, boxes);
    const auto best = book.BestStoredScore();
    Expect(best && *best == BestScore(records), "the best stored score");
    book.InitHighScoreFile();
    const Bytes afterStart = Contents(path);
    if (size == 0) {
        Expect(afterStart == BytesOf(std::vector{HighScoreRecord::Blank()}), "a first start makes the blank record");
    } else {
        Expect(afterStart == original, "start-up changed a file that was not empty");
    }
    const std::vector<HighScoreRecord> started = RecordsOf(afterStart.data(), afterStart.size());

    const double higher = static_cast<double>(BestScore(started)) + 1;
    Expect(book.NewHighScore(higher) == EntersByTheRules(started, higher), "the entry test");

    // An entry goes after the last whole record; stray bytes after it go.
    book.UpdateHighScore(false, higher, 7);
    const Bytes afterEntry = Contents(path);
    Expect(afterEntry.size() == (started.size() + 1) * kRecordSize, "an entry did not add exactly one record");
    Expect(std::equal(afterEntry.begin(), afterEntry.end() - kRecordSize, BytesOf(started).begin()),
           "an entry changed the records before it");
    std::vector<HighScoreRecord> entered = started;
    entered.push_back(RecordsOf(afterEntry.data() + afterEntry.size() - kRecordSize, kRecordSize)[0]);
    Expect(entered.back().PlayerNameText().rfind("Fuzz ", 0) == 0 && entered.back().Level == 7, "the entry's fields");

    const auto table = book.LoadTopTen();
    Expect(table.has_value(), "the table could not be loaded");
    const TopTenTable expected = SortTopTen(entered);
    Expect(table->Top == expected.Top && table->Lines == expected.Lines, "the loaded table is not the sorted one");
    Expect(Contents(path) == BytesOf(expected.Top), "the file is not the sorted table");

    Expect(book.ClearScores(), "Clear Scores failed");
    Expect(Contents(path) == BytesOf(std::vector{HighScoreRecord::Blank()}), "Clear Scores left more than the blank record");

    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored)) {
        Expect(entry.path() == path, "a stray file was left: " + entry.path().string());
    }
    return 0;
}
