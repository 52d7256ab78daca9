/*
 * Stores the window's address in a QPointer, which Qt nulls when the window is destroyed; linking
 * again replaces it.
 */
#include "ui/windows/main_window_link.h"

#include "ui/windows/dropling_main_window.h"

namespace huestack::ui {

MainWindowLink::MainWindowLink() = default;
MainWindowLink::~MainWindowLink() = default;

void MainWindowLink::Link(DroplingMainWindow& window) { window_ = &window; }

DroplingMainWindow* MainWindowLink::Window() const { return window_.data(); }

}  // namespace huestack::ui
