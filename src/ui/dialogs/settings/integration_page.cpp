// The integration page: autostart and the irc: handler read from the registry
// when the page is made, written when the dialog applies; a write that fails is
// told to the user and the boxes show what the registry holds.
#include "config/config_node.h"
#include "portable_ui/forms/integration_form.h"
#include "text/string_names.h"
#include "ui/dialogs/numbered_message_box.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

constexpr int kLinksBox = 20564, kAutostartBox = 20565, kSoundsBox = 20571;
using text::kAutostartFailed, text::kLinksFailed, text::kErrorCaption;

constexpr BoundControl kBound[] = {
    {kAutostartBox, "volatile.OrvaAutoStart", Binding::check},
    {kLinksBox, "volatile.OrvaLinks", Binding::check},
    {kSoundsBox, "options.playsounds", Binding::check},
};

void show(HWND page, const IntegrationState& state) {
    Win32PageControls controls(page);
    controls.setChecked(kAutostartBox, state.autostart);
    controls.setChecked(kLinksBox, state.links);
    controls.setChecked(kSoundsBox, state.sounds);
}

// The sounds box is checked for anything but "no"; the others are plain yes/no keys.
bool differs(HWND page) {
    Win32PageControls controls(page);
    const bool sounds = !equalsNoCase(config().value("options.playsounds"), "no");
    return controlDiffersFromKey(controls, kBound[0], config()) || controlDiffersFromKey(controls, kBound[1], config()) ||
           controls.checked(kSoundsBox) != sounds;
}

INT_PTR onInitDialog(HWND page, WPARAM, LPARAM) {
    Registry* registry = settingsHooks().registry;
    IntegrationState state;
    if (registry) state = readIntegration(*registry, config());
    else state.sounds = !equalsNoCase(config().value("options.playsounds"), "no");
    show(page, state);
    return TRUE;
}

INT_PTR onCommand(HWND page, WPARAM, LPARAM) {
    reportPage(page, differs(page));
    return FALSE;
}

INT_PTR onNotify(HWND page, WPARAM, LPARAM lParam) {
    if (!isApplyNotification(lParam)) return FALSE;
    Win32PageControls controls(page);
    const IntegrationState wanted{controls.checked(kAutostartBox), controls.checked(kLinksBox),
                                  controls.checked(kSoundsBox)};
    Registry* registry = settingsHooks().registry;
    if (!registry) {
        config().at("options.playsounds").setValue(wanted.sounds ? "yes" : "no");
        return answerNotification(page, 0);
    }
    const IntegrationFailures failed = applyIntegration(*registry, config(), wanted);
    if (failed.any()) {
        show(page, {config().isYes("volatile.OrvaAutoStart"), config().isYes("volatile.OrvaLinks"), wanted.sounds});
        if (failed.autostart) messageBox(page, kAutostartFailed, kErrorCaption, MB_OK | MB_ICONERROR);
        if (failed.links) messageBox(page, kLinksFailed, kErrorCaption, MB_OK | MB_ICONERROR);
    }
    return answerNotification(page, 0);
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
    {WM_NOTIFY, onNotify},
};

}  // namespace

INT_PTR CALLBACK integrationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, page, message, wParam, lParam);
}

}  // namespace selk
