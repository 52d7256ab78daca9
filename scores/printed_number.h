#pragma once

#include <string>

namespace huestack {

// A number as the High Scores window prints it: the minus sign or, for a
// number that has none, a blank in its place, then the digits and a blank.
std::string PrintedNumber(long long value);

}  // namespace huestack
