#include "ui/control_classes.h"

#include "ui/input_line.h"
#include "ui/list_box.h"
#include "ui/skinned_button.h"
#include "ui/skinned_static.h"

namespace selk {
namespace {

struct HookedClass {
    const wchar_t* name;
    WNDPROC skinned;
    WNDPROC system = nullptr;
};

// The dialog class joins this table when its skinned procedure exists.
HookedClass hookedClasses[] = {
    {L"static", &skinnedStaticProc},
    {L"button", &skinnedButtonProc},
    {L"listbox", &skinnedListProc},
};

HINSTANCE classInstance = nullptr;
bool editRegistered = false;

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

bool installControlClasses(HINSTANCE instance, bool unicode) {
    classInstance = instance;
    editRegistered = registerInputLineClass(instance, unicode);
    for (HookedClass& hooked : hookedClasses)
        if (!hooked.system) replaceClassProcedure(hooked, hooked.skinned, true);
    return editRegistered;
}

void restoreControlClasses() {
    for (HookedClass& hooked : hookedClasses) {
        if (!hooked.system) continue;
        replaceClassProcedure(hooked, hooked.system, false);
        hooked.system = nullptr;
    }
    if (editRegistered) unregisterInputLineClass(classInstance);
    editRegistered = false;
}

}  // namespace selk
