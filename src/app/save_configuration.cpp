#include "app/save_configuration.h"

#include "app/program.h"
#include "app/window_placement.h"
#include "config/config_store.h"

namespace selk {

void saveConfiguration(HWND mainWindow) {
    ConfigTree& tree = config();
    // A run on the defaults alone writes nothing, not even the placement.
    if (tree.isYes("volatile.volatile")) return;
    storeWindowPlacement(mainWindow, tree);
    saveConfiguration(tree, program().configFile);
}

}  // namespace selk
