#pragma once
// The settings dialog's pages: the fixed page table in its order, which pages are
// listed and which is shown first, and the pages that are plain tables of bound
// controls (identity, window options, connection automation, logging) with their
// enable rules.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "portable_ui/forms/settings_binding.h"
#include "text/string_names.h"

namespace selk {

enum class PageKind { serverList, identity, windowOptions, automation, integration, aliases, logging, skin };

struct SettingsPageRow {
    int templateId;
    int captionId;
    PageKind kind;
};

// In this order the captions are added to the page list and the pages apply.
inline constexpr std::array<SettingsPageRow, 8> kSettingsPages{{
    {8194, text::kConnectionPage, PageKind::serverList},
    {8209, text::kIdentityPage, PageKind::identity},
    {8196, text::kWindowOptionsPage, PageKind::windowOptions},
    {8195, text::kAutomationPage, PageKind::automation},
    {8213, text::kIntegrationPage, PageKind::integration},
    {8211, text::kAliasesPage, PageKind::aliases},
    {8199, text::kLoggingPage, PageKind::logging},
    {8208, text::kSkinPage, PageKind::skin},
}};

// A page is hidden when "volatile.prevent." followed by its caption holds exactly "yes".
bool pagePrevented(const ConfigTree& tree, std::string_view caption);

// The rows listed (table order) and the one shown first: the row whose caption
// number is start, else the first listed row; -1 when none is listed.
struct ListedPages {
    std::vector<int> rows;
    int shown = -1;
};
ListedPages listedPages(const ConfigTree& tree, std::span<const std::string> captions, int start);

// A page made of bound controls.
struct BoundPage {
    std::span<const BoundControl> controls;
    // Controls enabled while another is checked: {the check box, the controls}.
    int enabler = 0;
    std::span<const int> enabled;
    // Run after the table has been applied (window options: the tray rule).
    void (*afterApply)(const PageControls&, ConfigTree&) = nullptr;
};

const BoundPage* boundPage(PageKind kind);

// Enables the page's dependent controls from their check box.
void applyEnableRule(const BoundPage& page, PageControls& controls);

// The log folder browser's result as the location field takes it: the folder as
// the system gave it, which the field holds whole.
inline constexpr size_t kPathCharacters = 259;

}  // namespace selk
