#pragma once
// The game's boxes answered from a script, for every test: each box shown is
// kept in order; a Yes/No or text question takes the next answer of its
// queue, and a question the test gave no answer for fails the test (through
// the test framework's own failure, which tests/support/gtest_dialogs.h and
// qtest_dialogs.h pass in). Plain OK boxes need no answer. In a child process,
// where no failure reaches the test framework, the complaints are kept for
// the child's check to report.
//
// A test that answers as it goes (a name that depends on the score, answers
// drawn at random) puts the answer in its queue from whileOpen.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ports.h"

namespace huestack::testing {

class ScriptedDialogs : public DialogPort {
public:
    struct Box {
        std::string kind;  // "message", "yesno" or "text"
        std::string text;  // the prompt, for a text box
        std::string title;
        std::string defaultText;
        // For window tests: whether the window's timers ran while the box
        // was open, as whileOpen notes them.
        bool timer1Running = false;
        bool timer2Running = false;
    };
    using Complaint = std::function<void(const std::string&)>;

    explicit ScriptedDialogs(Complaint complain) : complain_(std::move(complain)) {}
    // Keeps the complaints in `complaints`.
    ScriptedDialogs()
        : complain_([this](const std::string& what) { complaints.push_back(what); }) {}
    // The complaint may hold on to this very object.
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    std::deque<bool> yesNoAnswers;
    // nullopt accepts the default text as it stands.
    std::deque<std::optional<std::string>> textAnswers;
    std::vector<Box> boxes;
    // Runs while each box is open, after it has been noted: a test can look
    // at the program as the player would see it behind the box, and note it.
    std::function<void(Box&)> whileOpen;
    // The questions asked with no answer given, for a check in a child process.
    std::vector<std::string> complaints;

    void ShowMessage(std::string_view text, std::string_view title) override {
        Open({"message", std::string(text), std::string(title), ""});
    }
    bool AskYesNo(std::string_view text, std::string_view title) override {
        Open({"yesno", std::string(text), std::string(title), ""});
        if (yesNoAnswers.empty()) {
            complain_("unexpected question: \"" + std::string(text) + "\" (" + std::string(title) + ")");
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override {
        Open({"text", std::string(prompt), std::string(title), std::string(defaultText)});
        if (textAnswers.empty()) {
            complain_("unexpected text box: \"" + std::string(prompt) + "\" (" + std::string(title) + ")");
            return {};
        }
        const std::optional<std::string> answer = textAnswers.front();
        textAnswers.pop_front();
        return answer ? *answer : std::string(defaultText);
    }

    std::vector<Box> Messages() const { return OfKind(false); }
    std::vector<Box> Questions() const { return OfKind(true); }
    // The texts of the plain boxes, in order.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const Box& box : boxes) {
            if (box.kind == "message") texts.push_back(box.text);
        }
        return texts;
    }

private:
    void Open(Box box) {
        boxes.push_back(std::move(box));
        if (whileOpen) whileOpen(boxes.back());
    }
    std::vector<Box> OfKind(bool questions) const {
        std::vector<Box> found;
        for (const Box& box : boxes) {
            if ((box.kind != "message") == questions) found.push_back(box);
        }
        return found;
    }

    Complaint complain_;
};

}  // namespace huestack::testing
