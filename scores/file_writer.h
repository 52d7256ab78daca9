#pragma once
// The one way bytes reach the score file. The game writes straight to the
// system; a test puts a writer in between that runs out of room part-way,
// the way a full disk does.

#include <cstddef>
#include <cstdint>

namespace huestack {

class FileWriter {
public:
    virtual ~FileWriter() = default;
    // The contract of pwrite(2): writes up to `size` bytes at `offset` of the
    // open descriptor `fd`; returns how many it wrote (possibly fewer than
    // asked), or -1 with errno set.
    virtual std::ptrdiff_t WriteAt(int fd, const unsigned char* data, std::size_t size,
                                   std::int64_t offset) = 0;
};

// Writes with pwrite(2).
FileWriter& SystemFileWriter();

}  // namespace huestack
