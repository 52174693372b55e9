// The skin page: the built-in skin and every skin file beside the program, with
// the description, author, page and e-mail of the selected one.
#include <map>
#include <memory>
#include <vector>

#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_folders.h"
#include "portable_ui/forms/skin_choice.h"
#include "skin/skin_archive.h"
#include "text/string_names.h"
#include "text/string_table.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/settings/page_controls_win32.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/settings/settings_messages.h"
#include "ui/dialogs/settings/settings_page_procs.h"
#include "ui/open_address.h"

namespace selk {
namespace {

constexpr int kSkinBox = 20528, kDescription = 20541, kAuthor = 20570, kWeb = 20566, kMail = 20568;
constexpr int kOpenWeb = 20567, kWriteMail = 20569;
using text::kBuiltinText;
constexpr int kBuiltinSkinResource = 4610;

struct SkinPage {
    std::vector<SkinChoice> choices;
};

// One record per page window, from its creation to its destruction.
std::map<HWND, SkinPage>& skinPages() {
    static std::map<HWND, SkinPage> pages;
    return pages;
}

SkinPage* pageState(HWND page) {
    auto found = skinPages().find(page);
    return found == skinPages().end() ? nullptr : &found->second;
}

std::string inFolder(std::string_view name) {
    const std::string& folder = settingsHooks().skinFolder;
    return folder.empty() ? std::string(name) : folder + "\\" + std::string(name);
}

SkinChoice* selectedChoice(HWND page) {
    SkinPage* state = pageState(page);
    HWND box = GetDlgItem(page, kSkinBox);
    const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (!state || selected == CB_ERR) return nullptr;
    const auto index = static_cast<size_t>(SendMessageW(box, CB_GETITEMDATA, selected, 0));
    return index < state->choices.size() ? &state->choices[index] : nullptr;
}

void readInfo(SkinChoice& choice) {
    if (choice.infoRead) return;
    std::unique_ptr<SkinArchive> skin = choice.fileName == kBuiltinTheme
                                            ? SkinArchive::openResource(kBuiltinSkinResource)
                                            : SkinArchive::openPath(inFolder(choice.fileName));
    const ArchiveEntry* layout = skin ? skin->find("layout.cfg") : nullptr;
    readSkinInfo(choice, layout ? layout->text() : std::string_view());
}

void showSelected(HWND page) {
    SkinChoice* choice = selectedChoice(page);
    if (choice) readInfo(*choice);
    setControlText(GetDlgItem(page, kDescription), choice ? choice->description : "");
    setControlText(GetDlgItem(page, kMail), choice ? choice->email : "");
    setControlText(GetDlgItem(page, kWeb), choice ? choice->web : "");
    setControlText(GetDlgItem(page, kAuthor), choice ? choice->author : "");
    // The buttons only for what they may open: the texts come with the skin file.
    EnableWindow(GetDlgItem(page, kOpenWeb), choice && isOpenableWebAddress(choice->web));
    EnableWindow(GetDlgItem(page, kWriteMail), choice && isPlainMailAddress(choice->email));
}

bool differs(HWND page) {
    const SkinChoice* choice = selectedChoice(page);
    return choice && !equalsNoCase(choice->fileName, config().value("options.theme"));
}

INT_PTR onInitDialog(HWND page, WPARAM, LPARAM) {
    SkinPage* state = &skinPages()[page];
    Win32Folders folders;
    const std::string& folder = settingsHooks().skinFolder;
    const std::string theme = config().value("options.theme");
    state->choices = skinChoices(folders.list(folder.empty() ? "." : folder), loadString(kBuiltinText), theme);
    HWND box = GetDlgItem(page, kSkinBox);
    const size_t selected = selectedSkin(state->choices, theme);
    for (size_t i = 0; i < state->choices.size(); ++i) {
        const LRESULT index =
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(state->choices[i].shown).c_str()));
        if (index < 0) continue;
        SendMessageW(box, CB_SETITEMDATA, index, static_cast<LPARAM>(i));
        if (i == selected) SendMessageW(box, CB_SETCURSEL, index, 0);
    }
    showSelected(page);
    return TRUE;
}

INT_PTR onCommand(HWND page, WPARAM wParam, LPARAM) {
    const SkinChoice* choice = selectedChoice(page);
    switch (LOWORD(wParam)) {
    case kSkinBox:
        if (HIWORD(wParam) == CBN_SELCHANGE) showSelected(page);
        break;
    case kOpenWeb:
        if (HIWORD(wParam) == BN_CLICKED && choice && isOpenableWebAddress(choice->web))
            openAddress(page, choice->web, SW_SHOWNORMAL);
        return FALSE;
    case kWriteMail:
        if (HIWORD(wParam) == BN_CLICKED && choice && isPlainMailAddress(choice->email))
            openAddress(page, "mailto:" + choice->email, SW_SHOWNORMAL);
        return FALSE;
    }
    reportPage(page, differs(page));
    return FALSE;
}

INT_PTR onNotify(HWND page, WPARAM, LPARAM lParam) {
    if (!isApplyNotification(lParam)) return FALSE;
    if (const SkinChoice* choice = selectedChoice(page)) config().at("options.theme").setValue(choice->fileName);
    return answerNotification(page, 0);
}

INT_PTR onDestroy(HWND page, WPARAM, LPARAM) {
    skinPages().erase(page);
    return FALSE;
}

constexpr PromptHandler kHandlers[] = {
    {WM_INITDIALOG, onInitDialog},
    {WM_COMMAND, onCommand},
    {WM_NOTIFY, onNotify},
    {WM_DESTROY, onDestroy},
};

}  // namespace

INT_PTR CALLBACK skinPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return dispatchPrompt(kHandlers, page, message, wParam, lParam);
}

}  // namespace selk
