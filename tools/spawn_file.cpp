#include "tools/spawn_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace huestack::sim {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The next blank-separated word of `line`, advancing `pos` past it.
std::string_view NextWord(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

bool ParseWholeNumber(std::string_view word, long long& value) {
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

std::string LinePrefix(const std::string& path, std::size_t lineNumber) {
    return path + " line " + std::to_string(lineNumber) + ": ";
}

// Reads one line into `spawn`; returns the complaint about it, or empty text.
std::string ParseLine(std::string_view line, const std::string& path, std::size_t lineNumber,
                      SpawnChoice& spawn) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t pos = 0;
    const std::string_view first = NextWord(line, pos);
    const std::string_view second = NextWord(line, pos);
    const std::string_view rest = NextWord(line, pos);
    long long column = 0;
    long long colour = 0;
    if (!rest.empty() || !ParseWholeNumber(first, column) || !ParseWholeNumber(second, colour)) {
        return LinePrefix(path, lineNumber) + "expected \"COLUMN COLOUR\" (two whole numbers), found \"" +
               std::string(line) + "\"";
    }
    if (column < 0 || column > 3) {
        return LinePrefix(path, lineNumber) + "column " + std::to_string(column) +
               " is out of range (0 to 3)";
    }
    if (colour < 1 || colour > 6) {
        return LinePrefix(path, lineNumber) + "colour " + std::to_string(colour) +
               " is out of range (1 to 6)";
    }
    spawn = {static_cast<int>(column), static_cast<int>(colour)};
    return {};
}

}  // namespace

SpawnFile ReadSpawnFile(const std::string& path) {
    SpawnFile result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        result.error = "cannot read " + path + ": " + std::strerror(errno);
        return result;
    }
    std::string text;
    char chunk[1 << 14];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        result.error = "cannot read " + path + ": " + std::strerror(readErrno);
        return result;
    }

    // Every line is a spawn; the newline after the last one is optional.
    std::string_view rest = text;
    std::size_t lineNumber = 0;
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
        ++lineNumber;
        SpawnChoice spawn{};
        result.error = ParseLine(line, path, lineNumber, spawn);
        if (!result.error.empty()) {
            result.spawns.clear();
            return result;
        }
        result.spawns.push_back(spawn);
    }
    return result;
}

}  // namespace huestack::sim
