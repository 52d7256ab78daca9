/*
 * Pads a number for display: 42 becomes " 42 " and -7 becomes "-7 ".
 */
#include "scores/printed_number.h"

namespace huestack {

std::string PrintedNumber(long long value) {
    std::string digits = std::to_string(value);
    if (value >= 0) digits.insert(digits.begin(), ' ');
    digits += ' ';
    return digits;
}

}  // namespace huestack
