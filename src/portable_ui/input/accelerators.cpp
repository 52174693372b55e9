#include "portable_ui/input/accelerators.h"

#include <array>

#include "platform/menu_ids.h"

namespace selk {
namespace {

struct AcceleratorRow {
    int commandId;
    AcceleratorAction action;
};

constexpr std::array kAccelerators{
    AcceleratorRow{kAltDCommand, {kFileMenuId, 0, 0}},
    AcceleratorRow{kAltHCommand, {kHelpMenuId, 0, 0}},
    AcceleratorRow{kAltSCommand, {-1, packCode("FIOP"), 0}},
    AcceleratorRow{kCtrlMCommand, {-1, packCode("WIME"), 0}},
};

}  // namespace

AcceleratorAction acceleratorAction(int commandId) {
    for (const AcceleratorRow& row : kAccelerators)
        if (row.commandId == commandId) return row.action;
    return {};
}

}  // namespace selk
