// The server editor (8212): one entry of the server list's working copy.
#include <cstdio>
#include <string>

#include "config/config_node.h"
#include "platform/prompts.h"
#include "platform/win32/wide.h"
#include "portable_ui/forms/server_list_form.h"
#include "text/string_names.h"
#include "text/string_table.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

constexpr int kServerEditor = 8212;
constexpr int kNameField = 20537, kGroupBox = 20539, kAddressField = 20540, kPortField = 20538, kPasswordField = 20548;
constexpr int kTlsBox = 20582;
using text::kServerEditorCaption;   // "Установки %s"

// One run of the editor: the entry, and whether the TLS box still follows the
// port typed (the entry has no tls key and the user has not set the box).
struct EditorState {
    int server = 0;
    bool tlsFollowsPort = false;
};

std::string itemText(HWND dialog, int control) { return controlText(GetDlgItem(dialog, control)); }
void setItemText(HWND dialog, int control, std::string_view text) { setControlText(GetDlgItem(dialog, control), text); }

// The caption's format is the program's own text; the name only fills its %s.
std::string captionFor(std::string_view name) {
    std::string format = loadString(kServerEditorCaption);
    const size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.replace(at, 2, name);
}

INT_PTR onInitDialog(HWND dialog, WPARAM, LPARAM lParam) {
    setPromptState(dialog, lParam);
    auto* state = promptState<EditorState>(dialog);
    const int server = state->server;
    const ServerFields fields = serverFields(config(), server);
    SetWindowTextW(dialog, widen(captionFor(fields.name)).c_str());
    HWND box = GetDlgItem(dialog, kGroupBox);
    const int group = config().at("volatile.server." + std::to_string(server) + ".group").intValue();
    for (const auto& [index, name] : groupChoices(config())) {
        const LRESULT at = SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(name).c_str()));
        if (at < 0) continue;
        SendMessageW(box, CB_SETITEMDATA, at, index);
        if (index == group) SendMessageW(box, CB_SETCURSEL, at, 0);
    }
    for (int field : {kNameField, kAddressField, kPortField, kPasswordField})
        SendDlgItemMessageW(dialog, field, EM_LIMITTEXT, kServerFieldCharacters, 0);
    SendMessageW(box, CB_LIMITTEXT, kGroupNameCharacters, 0);
    setItemText(dialog, kNameField, fields.name);
    setItemText(dialog, kAddressField, fields.address);
    setItemText(dialog, kPortField, fields.port);
    setItemText(dialog, kPasswordField, fields.password);
    CheckDlgButton(dialog, kTlsBox, fields.tls ? BST_CHECKED : BST_UNCHECKED);
    // Set after the port field was filled, whose change notification would
    // otherwise recompute the box.
    state->tlsFollowsPort = fields.tlsFromPort;
    return TRUE;
}

INT_PTR onCommand(HWND dialog, WPARAM wParam, LPARAM) {
    auto* state = promptState<EditorState>(dialog);
    if (!state) return FALSE;
    switch (LOWORD(wParam)) {
    case kPortField:
        if (HIWORD(wParam) == EN_CHANGE && state->tlsFollowsPort)
            CheckDlgButton(dialog, kTlsBox, tlsForPort(itemText(dialog, kPortField)) ? BST_CHECKED : BST_UNCHECKED);
        return FALSE;
    case kTlsBox:
        if (HIWORD(wParam) == BN_CLICKED) state->tlsFollowsPort = false;
        return FALSE;
    case IDOK: {
        ServerFields fields;
        fields.name = itemText(dialog, kNameField);
        fields.group = itemText(dialog, kGroupBox);
        fields.address = itemText(dialog, kAddressField);
        fields.port = itemText(dialog, kPortField);
        fields.password = itemText(dialog, kPasswordField);
        fields.tls = IsDlgButtonChecked(dialog, kTlsBox) == BST_CHECKED;
        storeServerFields(config(), state->server, fields);
        EndDialog(dialog, kAnswerOk);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, kAnswerCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
};

INT_PTR CALLBACK serverEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, dialog, message, wParam, lParam);
}

}  // namespace

int openServerEditor(HWND owner, int server) {
    EditorState state{server};
    return runPromptDialog(owner, kServerEditor, serverEditorProc, reinterpret_cast<LPARAM>(&state));
}

}  // namespace selk
