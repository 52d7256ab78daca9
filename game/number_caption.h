#pragma once
// A label whose caption is a number: the score, the level, the best score
// and the two run counters. The caption is the only store of the number;
// every change reads it as a double, adds, and writes it back as plain
// decimal text.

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
