#include "game/number_caption.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace huestack {

std::string NumberCaption::Text() const {
    char buffer[64];
    // Whole numbers, which is all the game ever writes, print without a
    // decimal point or exponent.
    if (std::isfinite(value_) && value_ == std::trunc(value_) && std::fabs(value_) < 1e15) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value_));
        return {buffer, result.ptr};
    }
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value_, std::chars_format::fixed);
    return {buffer, result.ptr};
}

void NumberCaption::SetText(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    double parsed = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), parsed);
    value_ = (result.ec == std::errc{} && std::isfinite(parsed)) ? parsed : 0;
}

}  // namespace huestack
