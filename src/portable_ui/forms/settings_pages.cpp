/*
 * Ties the control numbers of the four plain settings pages to their option keys, and decides
 * which pages are listed. boundPage hands out a page's table by kind, for the functions that fill,
 * compare and apply bound controls. listedPages walks the fixed page table and leaves out
 * prevented pages. applyEnableRule follows a page's enabling check box, while trayRule travels
 * with its page as afterApply, because it overrides keys that the table itself writes.
 */
#include "portable_ui/forms/settings_pages.h"

namespace selk {
namespace {

constexpr BoundControl kIdentity[] = {
    {20546, "options.finger", Binding::check},
    {20481, "irc.realname", Binding::edit, 63},
    {20483, "irc.nick.0", Binding::edit, 32},
    {20484, "irc.nick.1", Binding::edit, 32},
    {20482, "irc.email", Binding::edit, 63},
    {20529, "irc.user", Binding::edit, 16},
};
// These fields are enabled while box 20546 is checked; the two nick fields are not among them and
// stay as they are.
constexpr int kIdentityPersonal[] = {20481, 20482, 20529};

constexpr int kTrayBox = 20496, kHideOnMinimize = 20505, kHideTask = 20544;
constexpr BoundControl kWindowOptions[] = {
    {20547, "options.inputlines", Binding::edit, 63},
    {20516, "options.highlight.text", Binding::edit, 63},
    {20515, "options.highlight.validate", Binding::check},
    {20543, "options.highlight.textonly", Binding::check},
    {kTrayBox, "options.taskbaricon", Binding::check},
    {kHideOnMinimize, "options.hideonminimize", Binding::check},
    {kHideTask, "options.hidetask", Binding::check},
    {20497, "options.animatedicons", Binding::check},
    {20517, "options.alwaysontop", Binding::check},
    {20549, "options.timestamp", Binding::check},
    {20531, "options.docking", Binding::check},
    {20514, "options.flashwindow", Binding::check},
};
constexpr int kTrayDependents[] = {kHideOnMinimize, kHideTask};

// Without the tray icon there is nothing to hide into: both stay off whatever
// their disabled boxes show.
void trayRule(const PageControls& controls, ConfigTree& tree) {
    if (controls.checked(kTrayBox)) return;
    // These writes replace what the table stored from the two boxes, so they must come after it: a
    // ticked hide box under a clear tray box ends as "no".
    tree.at("options.hideonminimize").setValue("no");
    tree.at("options.hidetask").setValue("no");
}

constexpr BoundControl kAutomation[] = {
    {20487, "options.connectonstartup", Binding::check},
    {20488, "options.joinoninvite", Binding::check},
    {20489, "options.joinonkick", Binding::check},
    {20500, "options.joinonconnect", Binding::check},
};

// The location takes up to 259 characters, which storedFieldText turns into a limit of 1036 bytes.
constexpr BoundControl kLogging[] = {
    {20504, "logging.enable", Binding::check},
    {20550, "logging.timestamp", Binding::check},
    {20512, "logging.location", Binding::edit, kPathCharacters},
    {20513, "logging.extension", Binding::edit, 63},
};

// These objects and the arrays their spans refer to live as long as the program, so boundPage can
// return plain pointers to them. An enabler of 0 means the page has no enable rule.
const BoundPage kIdentityPage{kIdentity, 20546, kIdentityPersonal};
const BoundPage kWindowOptionsPage{kWindowOptions, kTrayBox, kTrayDependents, trayRule};
const BoundPage kAutomationPage{kAutomation, 0, {}};
const BoundPage kLoggingPage{kLogging, 0, {}};

}  // namespace

bool pagePrevented(const ConfigTree& tree, std::string_view caption) {
    return tree.value("volatile.prevent." + std::string(caption)) == "yes";
}

ListedPages listedPages(const ConfigTree& tree, std::span<const std::string> captions, int start) {
    ListedPages listed;
    for (size_t row = 0; row < kSettingsPages.size(); ++row) {
        const std::string caption = row < captions.size() ? captions[row] : std::string();
        if (pagePrevented(tree, caption)) continue;
        listed.rows.push_back(static_cast<int>(row));
        // The first listed row is taken at once and replaced if the row for start turns up later.
        // A prevented start page never gets this far, so the first listed row stays: with start on
        // a prevented row 1, row 0 is shown if it is listed.
        if (listed.shown < 0 || kSettingsPages[row].captionId == start) listed.shown = static_cast<int>(row);
    }
    return listed;
}

// Server list, integration, aliases and skin have no table and give nullptr, so test the result
// before using it.
const BoundPage* boundPage(PageKind kind) {
    switch (kind) {
    case PageKind::identity: return &kIdentityPage;
    case PageKind::windowOptions: return &kWindowOptionsPage;
    case PageKind::automation: return &kAutomationPage;
    case PageKind::logging: return &kLoggingPage;
    default: return nullptr;
    }
}

// Sets the dependents both on and off from the box's present state. It does not watch the box, so
// it has to run again after the controls are filled and whenever the box changes.
void applyEnableRule(const BoundPage& page, PageControls& controls) {
    if (!page.enabler) return;
    const bool on = controls.checked(page.enabler);
    for (int control : page.enabled) controls.enable(control, on);
}

}  // namespace selk
