#pragma once
// What a score file written by the kill and full-disk runs must look like:
// whole records only, each one either a blank slot or an entry written by the
// run itself, whose name and level follow from its score, so that a record
// put together from two half-writes cannot pass.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "scores/high_score_record.h"

namespace huestack::reliability {

inline std::string RunName(std::int32_t score) { return "Run " + std::to_string(score); }
inline std::int16_t RunLevel(std::int32_t score) { return static_cast<std::int16_t>(score % 97 + 1); }

inline HighScoreRecord RunEntry(std::int32_t score) {
    HighScoreRecord record;
    record.SetPlayerName(RunName(score));
    record.Score = score;
    record.Level = RunLevel(score);
    return record;
}

inline std::vector<unsigned char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TableCheck {
    std::string problem;                // empty when the table is valid
    std::vector<std::int32_t> scores;   // the positive scores, in file order
    std::size_t records = 0;
};

inline TableCheck CheckRunTable(const std::vector<unsigned char>& bytes) {
    TableCheck check;
    if (bytes.empty()) {
        check.problem = "the file is empty";
        return check;
    }
    if (bytes.size() % kRecordSize != 0) {
        check.problem = "the file is " + std::to_string(bytes.size()) + " bytes, not whole records";
        return check;
    }
    check.records = bytes.size() / kRecordSize;
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < check.records; ++i) {
        const HighScoreRecord record = HighScoreRecord::Decode(
            std::span<const unsigned char, kRecordSize>(bytes.data() + i * kRecordSize, kRecordSize));
        const std::string where = "record " + std::to_string(i + 1) + ": ";
        if (record.Score == 0) {
            // A slot of the sorted table: no entry, and only ever a name and
            // level the run itself wrote.
            if (!record.NameIsBlank() && record.PlayerNameText().rfind("Run ", 0) != 0) {
                check.problem = where + "an empty slot named \"" + record.PlayerNameText() + "\"";
            }
            continue;
        }
        HighScoreRecord expected = RunEntry(record.Score);
        if (record.Score < 0 || !(record == expected)) {
            check.problem = where + "\"" + record.PlayerNameText() + "\" " + std::to_string(record.Score) +
                            " level " + std::to_string(record.Level) + " is no entry the run wrote";
            return check;
        }
        if (!seen.insert(record.Score).second) {
            check.problem = where + "score " + std::to_string(record.Score) + " is stored twice";
            return check;
        }
        check.scores.push_back(record.Score);
    }
    return check;
}

}  // namespace huestack::reliability
