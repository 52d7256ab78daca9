#pragma once
// A label whose caption is a number: the score, the level, the best score
// and the two run counters. The number is kept as the double the game reads
// the caption as, and the caption is always its plain decimal text: setting
// a text keeps what reading that caption back would give, and Text() writes
// the number back out. Adding to the double is the same as reading the
// caption, adding and writing it back, for every number the game writes.

#include <string>
#include <string_view>

namespace huestack {

class NumberCaption {
public:
    NumberCaption() = default;
    explicit NumberCaption(std::string_view text) { SetText(text); }

    // The caption as the label shows it: plain decimal, no thousands separators.
    std::string Text() const;
    // Reads a caption the way the game reads its labels back: the leading
    // number of the text, 0 when there is none.
    void SetText(std::string_view text);

    double Value() const { return value_; }
    void SetValue(double value) { value_ = value; }
    void Add(double amount) { value_ += amount; }

    friend bool operator==(const NumberCaption&, const NumberCaption&) = default;

private:
    double value_ = 0;
};

}  // namespace huestack
