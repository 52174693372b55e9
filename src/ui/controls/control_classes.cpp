#include "ui/controls/control_classes.h"

#include "ui/chrome/dialog_frame.h"
#include "ui/controls/input_line.h"
#include "ui/controls/list_box.h"
#include "ui/controls/skinned_button.h"
#include "ui/controls/skinned_static.h"

namespace selk {
namespace {

struct HookedClass {
    const wchar_t* name;
    WNDPROC skinned;
    WNDPROC system = nullptr;
};

HookedClass hookedClasses[] = {
    {L"static", &skinnedStaticProc},
    {L"button", &skinnedButtonProc},
    {L"listbox", &skinnedListProc},
};

HINSTANCE classInstance = nullptr;
bool editRegistered = false;
bool dialogHooked = false;

INT_PTR CALLBACK probeDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// An empty dialog made from a template in memory: what counts is its class, the
// system dialog class every template of the program uses.
HWND createProbeDialog() {
    struct alignas(4) {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } probe{};
    probe.header.style = WS_POPUP;
    return CreateDialogIndirectParamW(classInstance, &probe.header, nullptr, probeDialogProc, 0);
}

void replaceDialogProcedure(WNDPROC procedure) {
    HWND probe = createProbeDialog();
    if (!probe) return;
    SetClassLongPtrW(probe, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    DestroyWindow(probe);
}

// A class procedure is changed through a window of the class; a throw-away one.
void replaceClassProcedure(HookedClass& hooked, WNDPROC procedure, bool keepOld) {
    HWND probe = CreateWindowExW(0, hooked.name, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, classInstance,
                                 nullptr);
    if (!probe) return;
    auto old = reinterpret_cast<WNDPROC>(
        SetClassLongPtrW(probe, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (keepOld) hooked.system = old;
    DestroyWindow(probe);
}

}  // namespace

bool installControlClasses(HINSTANCE instance) {
    const bool registered = installInputLineClass(instance);
    hookControlClasses();
    return registered;
}

bool installInputLineClass(HINSTANCE instance) {
    classInstance = instance;
    if (!editRegistered) editRegistered = registerInputLineClass(instance);
    return editRegistered;
}

void hookControlClasses() {
    if (!classInstance) return;
    if (!dialogHooked) {
        replaceDialogProcedure(&dialogFrameProc);
        dialogHooked = true;
    }
    for (HookedClass& hooked : hookedClasses)
        if (!hooked.system) replaceClassProcedure(hooked, hooked.skinned, true);
}

void restoreControlClasses() {
    if (dialogHooked) {
        // The platform's default dialog procedure, as the class had it.
        replaceDialogProcedure(reinterpret_cast<WNDPROC>(&DefDlgProcW));
        dialogHooked = false;
    }
    for (HookedClass& hooked : hookedClasses) {
        if (!hooked.system) continue;
        replaceClassProcedure(hooked, hooked.system, false);
        hooked.system = nullptr;
    }
    if (editRegistered) unregisterInputLineClass(classInstance);
    editRegistered = false;
}

}  // namespace selk
