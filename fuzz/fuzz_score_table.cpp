// The table rules on whatever a score file may hold: the input is the file,
// read as its whole records; the bytes past the last one are no record.

#include <cstddef>
#include <cstdint>

#include "table_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace huestack::fuzzing;
    const auto records = RecordsOf(data, size);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto bytes = records[i].Encode();
        Expect(std::equal(bytes.begin(), bytes.end(), data + i * huestack::kRecordSize),
               "a record does not encode to the bytes it came from");
    }
    CheckBestScore(records);
    CheckEntry(records);
    CheckSort(records);
    return 0;
}
