#pragma once
// The few ways the game reaches outside itself. The window implements these
// with Qt; tests implement them with scripted answers, and the headless
// player with the quiet ones of game/quiet_ports.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace huestack {

// Modal boxes. Each call returns only once the player has answered.
class DialogPort {
public:
    virtual ~DialogPort() = default;
    // A box with the text, the title and a single OK button.
    virtual void ShowMessage(std::string_view text, std::string_view title) = 0;
    // A box with Yes and No; true only for Yes (closing the box counts as No).
    virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
    // A text-input box; returns the typed text, or empty text on Cancel.
    virtual std::string AskText(std::string_view prompt, std::string_view title,
                                std::string_view defaultText) = 0;
};

// The secondary windows the game opens at game over.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual void ShowHighScores() = 0;
    virtual void ShowSubTotals() = 0;
};

// Where the spawn gets its column and colour from.
class RandomPort {
public:
    virtual ~RandomPort() = default;
    // Called before each draw of a spawn, as the game's rules ask.
    virtual void Reseed() = 0;
    // Uniform in [0, 1).
    virtual double Draw() = 0;
};

// Escape and Exit end the program at once.
class ProgramPort {
public:
    virtual ~ProgramPort() = default;
    virtual void EndProgram() = 0;
};

// The top-ten table as the main window uses it: the best score for the
// High Score label, the entry test at game over and the name entry.
class HighScorePort {
public:
    virtual ~HighScorePort() = default;
    // Makes sure the table holds at least its first, blank record.
    virtual void InitHighScoreFile() = 0;
    // The best stored score; 0 when nothing is stored; nullopt when the table
    // could not be read (the player has been told).
    virtual std::optional<std::int32_t> BestStoredScore() = 0;
    // True when a final score of `score` enters the top ten.
    virtual bool NewHighScore(double score) = 0;
    // Asks for the name (or, in a demo, whether the computer may take the
    // place) and stores at most one entry.
    virtual void UpdateHighScore(bool demoOn, double score, double level) = 0;
};

class Well;
struct Block;

// The computer player: the column in which the block that has just appeared
// is to land, chosen from the landed blocks and the falling block alone. The
// game moves the block there and, in a fast demo, drops it.
class PlacementPort {
public:
    virtual ~PlacementPort() = default;
    virtual int ChooseColumn(const Well& well, const Block& falling) = 0;
};

// The ports a game talks through, every one of them required. Whoever puts
// the program together (the window's main, the headless player, a test)
// builds them and keeps them alive for as long as the game.
struct GamePorts {
    RandomPort& random;
    DialogPort& dialogs;
    WindowPort& windows;
    ProgramPort& program;
    HighScorePort& highScores;
    PlacementPort& placement;
};

}  // namespace huestack
