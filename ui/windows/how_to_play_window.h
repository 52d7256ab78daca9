#pragma once
// The How to Play window: the aim of the game and the keys, on light yellow.
// Its contents never change; it only opens and closes.

#include "ui/windows/secondary_window.h"

class QShowEvent;

namespace huestack::ui {

class Dropling4 : public SecondaryWindow {
    Q_OBJECT

public:
    explicit Dropling4(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace huestack::ui
