/*
 * Reads a spawn file into packed one-byte spawns, or into a single message saying why it could
 * not. ReadSpawnFile opens the file and hands its blocks to a SpawnReader; Feed cuts them into
 * lines, carrying an unfinished one over to the next block, and EndLine has ParseLine check and
 * pack each complete line. The first error ends the work: once result_.error is set, Feed takes
 * nothing more and the spawns are dropped. Finish is called last and once, since it moves the
 * result out.
 */
#include "tools/spawn_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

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

// A leading minus is accepted, so "-1" gets through to the caller's range check and its more exact
// message. A plus sign, trailing characters or a number too big for long long fail here.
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
                      PackedSpawn& spawn) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t pos = 0;
    const std::string_view first = NextWord(line, pos);
    const std::string_view second = NextWord(line, pos);
    // Any third word makes the line bad. A blank line is refused as well, since its first word is
    // empty and does not parse.
    const std::string_view rest = NextWord(line, pos);
    long long column = 0;
    long long colour = 0;
    if (!rest.empty() || !ParseWholeNumber(first, column) || !ParseWholeNumber(second, colour)) {
        return LinePrefix(path, lineNumber) + "expected \"COLUMN COLOUR\" (two whole numbers), found " +
               QuotedStart(line);
    }
    if (column < 0 || column > 3) {
        return LinePrefix(path, lineNumber) + "column " + std::to_string(column) +
               " is out of range (0 to 3)";
    }
    if (colour < 1 || colour > 6) {
        return LinePrefix(path, lineNumber) + "colour " + std::to_string(colour) +
               " is out of range (1 to 6)";
    }
    // The range checks above make the narrowing harmless: column 2 with colour 5 packs to 2 << 3 |
    // 5 = 21, and the largest value is 3 << 3 | 6 = 30.
    spawn = Pack(static_cast<int>(column), static_cast<int>(colour));
    return {};
}

}  // namespace

std::string Escaped(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted;
    for (const char ch : bytes) {
        // Unsigned, so that a byte from 0x80 up compares as a large value and its shifted half is
        // a valid index into kHex: 0x9b comes out as "\x9b".
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (ch == '\t') {
            quoted += "\\t";
        } else if (byte >= 0x20 && byte < 0x7F) {
            quoted += ch;
        } else {
            // A terminal acts on control bytes (and on some bytes above 0x7F)
            // instead of showing them; escaped, the reader sees what is there.
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        }
    }
    return quoted;
}

std::string QuotedStart(std::string_view bytes) {
    // Cut before escaping, so no escape is split; the quoted text can therefore come out longer
    // than kQuotedBytes.
    std::string quoted = "\"" + Escaped(bytes.substr(0, kQuotedBytes)) + '"';
    if (bytes.size() > kQuotedBytes) quoted += " (cut short)";
    return quoted;
}

void SpawnReader::Complain(std::string message) {
    result_.error = std::move(message);
    result_.spawns.clear();
    result_.spawns.shrink_to_fit();
}

bool SpawnReader::EndLine() {
    ++lineNumber_;
    PackedSpawn spawn = 0;
    std::string complaint = ParseLine(line_, name_, lineNumber_, spawn);
    line_.clear();
    if (!complaint.empty()) {
        Complain(std::move(complaint));
        return false;
    }
    result_.spawns.push_back(spawn);
    return true;
}

bool SpawnReader::Feed(std::string_view bytes) {
    while (result_.error.empty() && !bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, newline);
        // Only as much of a line as a spawn can need is kept; one longer is
        // bad whatever follows, and the reading stops there.
        const std::size_t room = kLongestLine + 1 - line_.size();
        // One byte beyond the limit is enough to prove the line too long. With 250 bytes held,
        // room is 7, so a piece of 10 brings line_ to 257 and trips the check below. On entry
        // line_ holds at most kLongestLine bytes, so room is at least 1.
        line_.append(piece.substr(0, room));
        if (line_.size() > kLongestLine) {
            ++lineNumber_;
            Complain(LinePrefix(name_, lineNumber_) + "expected \"COLUMN COLOUR\" (two whole numbers), found " +
                     QuotedStart(line_));
            break;
        }
        // No newline in what is left: the partial line waits in line_ for the next block or for
        // Finish.
        if (newline == std::string_view::npos) break;
        bytes.remove_prefix(newline + 1);
        // The result needs no check here, because the loop condition sees the error that a bad
        // line sets.
        EndLine();
    }
    return result_.error.empty();
}

SpawnFile SpawnReader::Finish() {
    // The newline after the last line is optional.
    if (result_.error.empty() && !line_.empty()) EndLine();
    return std::move(result_);
}

SpawnFile ReadSpawnFile(const std::string& path) {
    const auto cannotRead = [&](int error) {
        SpawnFile failed;
        failed.error = "cannot read " + Escaped(path) + ": " + std::strerror(error);
        return failed;
    };
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return cannotRead(errno);

    SpawnReader reader(path);
    std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return cannotRead(error);
        }
        // The end of the file and a bad line leave the loop alike; Finish returns the spawns or
        // the error, whichever stands.
        if (got == 0 || !reader.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)))) break;
    }
    ::close(fd);
    return reader.Finish();
}

}  // namespace huestack::sim
