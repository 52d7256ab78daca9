/*
 * Refreshes the linked main window before a box opens.
 */
#include "ui/windows/before_each_box.h"

#include "ui/windows/dropling_main_window.h"

namespace huestack::ui {

void BeforeEachBox::Prepare() {
    // With a null window, the box still opens, unrefreshed.
    if (DroplingMainWindow* window = mainWindow_.Window()) window->Refresh();
}

}  // namespace huestack::ui
