#pragma once
// The boxes of a game whose checks run in a child process, where a test
// framework failure would never reach the test: every question is answered
// (Yes, and "Zed" for a name), and the texts of the plain boxes are kept for
// the check to look at.

#include <string>
#include <string_view>
#include <vector>

#include "game/ports.h"

namespace huestack::reliability {

class Boxes final : public DialogPort {
public:
    std::vector<std::string> messages;
    void ShowMessage(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    std::string AskText(std::string_view, std::string_view, std::string_view) override { return "Zed"; }
};

}  // namespace huestack::reliability
