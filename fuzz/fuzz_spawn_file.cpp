// Whatever a spawn file of the headless player holds, through the reader the
// player uses: the result may not depend on how the bytes arrive, a file it
// accepts holds nothing but spawns in range, one a line, and a message quotes
// no raw byte and never much of the file.
//
// Each input is also read as the start of an endless file: the input again
// and again, 4 MiB in all. A reader that kept the bytes it read instead of
// the spawns would allocate more than the run's malloc limit (run.sh gives
// 2 MB) and be stopped; the spawns themselves, at least four bytes a spawn
// and one byte kept for each, stay within 1 MiB.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "tools/spawn_file.h"

namespace {

using namespace huestack::sim;
using huestack::fuzzing::Expect;

constexpr std::size_t kEndlessBytes = 4u << 20;
const std::string kName = "fuzz.txt";

SpawnFile InBlocks(std::string_view bytes, std::size_t blockSize) {
    SpawnReader reader(kName);
    while (!bytes.empty()) {
        const std::string_view block = bytes.substr(0, blockSize);
        bytes.remove_prefix(block.size());
        if (!reader.Feed(block)) break;
    }
    return reader.Finish();
}

std::size_t LinesOf(std::string_view bytes) {
    std::size_t lines = 0;
    for (const char ch : bytes) lines += ch == '\n';
    return lines + (!bytes.empty() && bytes.back() != '\n');
}

void CheckOne(const SpawnFile& file, std::string_view bytes) {
    if (file.error.empty()) {
        Expect(file.spawns.size() == LinesOf(bytes), "a spawn for every line");
        for (const PackedSpawn spawn : file.spawns) {
            Expect(ColumnOf(spawn) >= 0 && ColumnOf(spawn) <= 3, "a column out of range was accepted");
            Expect(ColourOf(spawn) >= 1 && ColourOf(spawn) <= 6, "a colour out of range was accepted");
        }
        return;
    }
    Expect(file.spawns.empty(), "spawns kept after a bad line");
    Expect(file.error.starts_with(kName), "the message does not name the file: " + file.error);
    Expect(file.error.size() <= kName.size() + 4 * kQuotedBytes + 120, "a long message: " + file.error);
    for (const char ch : file.error) {
        Expect(ch >= 0x20 && ch < 0x7F, "a raw byte in the message: " + file.error);
    }
}

bool Same(const SpawnFile& a, const SpawnFile& b) { return a.spawns == b.spawns && a.error == b.error; }

const std::filesystem::path& Scratch() {
    static const auto* path = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        auto* made = new std::filesystem::path(base / ("huestack-fuzz-spawns-" + std::to_string(::getpid())));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(Scratch(), ignored);
        });
        return made;
    }();
    return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const SpawnFile whole = InBlocks(bytes, bytes.size() + 1);
    CheckOne(whole, bytes);
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
        Expect(Same(InBlocks(bytes, blockSize), whole), "the result depends on how the bytes arrive");
    }

    // The reader the player runs, on a real file.
    std::ofstream(Scratch(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
    SpawnFile fromFile = ReadSpawnFile(Scratch().string());
    if (!whole.error.empty()) {
        const std::string suffix = whole.error.substr(kName.size());
        Expect(fromFile.error == Scratch().string() + suffix, "the file gives another message: " + fromFile.error);
        fromFile.error = whole.error;
    }
    Expect(fromFile.spawns == whole.spawns && fromFile.error == whole.error, "the file reads otherwise");

    if (size == 0) return 0;
    SpawnReader endless(kName);
    for (std::size_t fed = size; fed <= kEndlessBytes && endless.Feed(bytes); fed += size) {
    }
    const SpawnFile ended = endless.Finish();
    Expect(ended.spawns.size() <= kEndlessBytes / 4, "more spawns than lines");
    return 0;
}
