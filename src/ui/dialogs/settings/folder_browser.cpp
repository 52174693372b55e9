#include "ui/dialogs/settings/folder_browser.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <utility>

namespace selk {
namespace {

// An item list freed with the shell's allocator.
struct ItemList {
    PIDLIST_ABSOLUTE items = nullptr;
    ItemList() = default;
    explicit ItemList(PIDLIST_ABSOLUTE items) : items(items) {}
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ~ItemList() { CoTaskMemFree(items); }
};

template <typename T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() { if (p) p->Release(); }
};

// The child of the folder that names the same item as the one given, as the
// folder lists it: the browser finds the start folder in its tree by comparing
// the listed items byte for byte, and a parsed item may differ from the listed
// one in its extra bytes (Wine's do).
PITEMID_CHILD listedChild(IShellFolder* folder, PCUITEMID_CHILD wanted) {
    Com<IEnumIDList> children;
    if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, &children.p) != S_OK || !children.p)
        return nullptr;
    constexpr int kMostChildren = 100000;   // a folder listing that never ends is given up
    PITEMID_CHILD child = nullptr;
    for (int i = 0; i < kMostChildren && children.p->Next(1, &child, nullptr) == S_OK; ++i) {
        const HRESULT order = folder->CompareIDs(0, child, wanted);
        if (SUCCEEDED(order) && HRESULT_CODE(order) == 0) return child;
        CoTaskMemFree(child);
    }
    return nullptr;
}

// The start folder's item list made of listed items, level by level from the
// desktop; the parsed list where a level is not found in its folder's listing.
PIDLIST_ABSOLUTE listedItems(const std::wstring& path) {
    PIDLIST_ABSOLUTE parsed = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &parsed, 0, nullptr)) || !parsed) return nullptr;
    ItemList parsedList(parsed);
    Com<IShellFolder> folder;
    if (FAILED(SHGetDesktopFolder(&folder.p)) || !folder.p) return ILCloneFull(parsed);
    ItemList built;
    for (PCUIDLIST_RELATIVE level = parsed; level && level->mkid.cb; level = ILNext(level)) {
        PITEMID_CHILD wanted = ILCloneFirst(level);
        PITEMID_CHILD listed = wanted ? listedChild(folder.p, wanted) : nullptr;
        CoTaskMemFree(wanted);
        if (!listed) return ILCloneFull(parsed);
        PIDLIST_ABSOLUTE longer = ILCombine(built.items, listed);
        Com<IShellFolder> inner;
        const bool deeper = ILNext(level)->mkid.cb != 0;
        const HRESULT bound =
            deeper ? folder.p->BindToObject(listed, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&inner.p)) : S_OK;
        CoTaskMemFree(listed);
        CoTaskMemFree(built.items);
        built.items = longer;
        if (!built.items) return nullptr;
        if (!deeper) break;
        if (FAILED(bound) || !inner.p) return ILCloneFull(parsed);
        std::swap(folder.p, inner.p);
    }
    PIDLIST_ABSOLUTE whole = built.items;
    built.items = nullptr;
    return whole;
}

// Whether the path names the item itself: a path cut at the limit names another
// folder or none (Wine's shell cuts long paths and reports success).
bool namesItem(const std::wstring& path, PCIDLIST_ABSOLUTE item) {
    PIDLIST_ABSOLUTE parsed = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &parsed, 0, nullptr)) || !parsed) return false;
    ItemList parsedList(parsed);
    Com<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop.p)) || !desktop.p) return false;
    const HRESULT order = desktop.p->CompareIDs(0, parsed, item);
    return SUCCEEDED(order) && HRESULT_CODE(order) == 0;
}

int CALLBACK onBrowserMessage(HWND browser, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start) SendMessageW(browser, BFFM_SETSELECTIONW, FALSE, start);
    return 0;
}

}  // namespace

BrowsedFolder browseForFolder(HWND owner, const std::wstring& title, const std::wstring& start) {
    // The shell's folders are COM objects; the thread may have joined already.
    struct ComApartment {
        HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        ~ComApartment() { if (SUCCEEDED(joined)) CoUninitialize(); }
    } apartment;
    ItemList startItems(start.empty() ? nullptr : listedItems(start));
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = onBrowserMessage;
    info.lParam = reinterpret_cast<LPARAM>(startItems.items);
    ItemList chosen(SHBrowseForFolderW(&info));
    BrowsedFolder result;
    if (!chosen.items) return result;
    // The whole path, however long, and then only when it names the chosen folder:
    // SHGetPathFromIDListW fills a buffer of the path limit, and Wine's shell cuts
    // a longer path there (here too) and reports success.
    PWSTR name = nullptr;
    if (FAILED(SHGetNameFromIDList(chosen.items, SIGDN_FILESYSPATH, &name)) || !name) {
        result.outcome = BrowsedFolder::Outcome::unusable;
        return result;
    }
    std::wstring path(name);
    CoTaskMemFree(name);
    if (path.empty() || path.size() >= MAX_PATH || !namesItem(path, chosen.items)) {
        result.outcome = BrowsedFolder::Outcome::unusable;
        return result;
    }
    result.outcome = BrowsedFolder::Outcome::chosen;
    result.path = std::move(path);
    return result;
}

}  // namespace selk
