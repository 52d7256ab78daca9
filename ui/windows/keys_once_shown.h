#pragma once
// A box that takes only the keys the player pressed once it was up. The name
// box opens at the end of a game, while the player may still be holding a
// drop key or typing the last moves: those keys were meant for the well and
// must not replace the name the box offers.

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>
#include <set>

class QEvent;
class QWidget;

namespace huestack::ui {

class KeysOnceShown final : public QObject {
public:
    // Keeps every key away from `box` and the widgets in it until Open().
    explicit KeysOnceShown(QWidget& box);
    ~KeysOnceShown() override;

    // The box is up from `shownAt` on, in the clock of the key events'
    // timestamps (the X server's milliseconds): a key stamped no later was
    // pressed before. Without a clock (nullopt) every key from now on counts
    // except the repeats of a key held down from before. A second call
    // changes nothing.
    void Open(std::optional<std::uint32_t> shownAt);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Takes(const QEvent& event);

    QWidget& box_;
    bool open_ = false;
    std::optional<std::uint32_t> shownAt_;
    // Keys pressed since the box is up: only their repeats reach it.
    std::set<int> pressedSince_;
    // When each key was last let go, to tell a repeat from a new press.
    std::map<int, std::uint32_t> releasedAt_;
};

// Puts a KeysOnceShown on `box` that opens when the box is first shown: on
// X11 from the server's time at that moment, elsewhere at once.
void TakeKeysOnceShown(QWidget& box);

}  // namespace huestack::ui
