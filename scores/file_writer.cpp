/*
 * Hands each write straight to pwrite(2) through one stateless writer that all callers share;
 * short counts and errno come back untouched, without a retry.
 */
#include "scores/file_writer.h"

#include <unistd.h>

namespace huestack {
namespace {

class PosixFileWriter final : public FileWriter {
public:
    std::ptrdiff_t WriteAt(int fd, const unsigned char* data, std::size_t size,
                           std::int64_t offset) override {
        return ::pwrite(fd, data, size, static_cast<off_t>(offset));
    }
};

}  // namespace

FileWriter& SystemFileWriter() {
    static PosixFileWriter writer;
    return writer;
}

}  // namespace huestack
