#include "ui/skin/skin_resources_win32.h"

#include <algorithm>
#include <array>
#include <vector>

#include "config/config_node.h"
#include "platform/resources.h"
#include "skin/skin_description.h"
#include "skin/theme_loading.h"

namespace selk {
namespace {

struct Resources {
    std::array<SkinBitmap, kSkinElementNames.size()> elements;
    std::array<HBRUSH, kSkinColorGroups> brushes{};
    std::array<std::vector<HICON>, kTrayFrameLists> tray;
    int trayPeriod = kTrayPeriodDefault;
    TrayFramesRebuilt listener = nullptr;
};

Resources& resources() {
    static Resources r;
    return r;
}

void freeBrushes() {
    for (HBRUSH& brush : resources().brushes) {
        if (brush) DeleteObject(brush);
        brush = nullptr;
    }
}

}  // namespace

SkinBitmap* skinBitmap(std::string_view name) {
    for (size_t i = 0; i < kSkinElementNames.size(); ++i)
        if (equalsNoCase(kSkinElementNames[i], name)) return &resources().elements[i];
    return nullptr;
}

HBRUSH skinBrush(int group) {
    if (group < 0 || group >= kSkinColorGroups) return nullptr;
    return resources().brushes[group];
}

void fillSkinColors() {
    fillSkinColorTable(config(), skinColors(), GetSysColor(COLOR_WINDOWTEXT),
                       GetSysColor(COLOR_WINDOW));
    freeBrushes();
    for (int i = 0; i < kSkinColorGroups; ++i)
        resources().brushes[i] = CreateSolidBrush(skinColors()[i].background);
}

HICON makeSkinIcon(int index, int size) {
    const SkinBitmap* icons = skinBitmap("icons");
    if (index < 0 || !icons || !icons->loaded) return nullptr;
    // The element is made for the skin's DPI, and so are its cells.
    const int cell = scaleToDpi(size, skinDpi());
    return icons->makeIcon(cell, cell, index % kIconColumns, index / kIconColumns);
}

HICON makeProgramIcon(int index, int size) {
    // The system asks for its icon sizes at its DPI; the skin's cells are at 96.
    if (index > 0) return makeSkinIcon(index, std::max(rescaleDpi(size, skinDpi(), kBaseDpi), 1));
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon),
                                         IMAGE_ICON, size, size, 0));
}

std::span<const HICON> trayFrames(int list) {
    if (list < 0 || list >= kTrayFrameLists) return {};
    return resources().tray[list];
}

int trayFramePeriod() { return resources().trayPeriod; }

void setTrayFramesRebuilt(TrayFramesRebuilt listener) { resources().listener = listener; }

void buildTrayFrames() {
    const TrayFramePlan plan = trayFramePlan(config());
    resources().trayPeriod = plan.periodMs;
    for (int i = 0; i < kTrayFrameLists; ++i)
        for (int index : plan.lists[i])
            if (HICON icon = makeSkinIcon(index, 16)) resources().tray[i].push_back(icon);
    if (resources().listener) resources().listener(plan.periodMs);
}

void freeTrayFrames() {
    for (auto& list : resources().tray) {
        for (HICON icon : list) DestroyIcon(icon);
        list.clear();
    }
}

namespace {
unsigned loads = 0;
}  // namespace

unsigned skinResourcesGeneration() { return loads; }

void loadSkinResources() {
    ++loads;
    fillSkinColors();
    for (size_t i = 0; i < kSkinElementNames.size(); ++i) {
        SkinBitmap& element = resources().elements[i];
        element.load(kSkinElementNames[i], config(), currentSkinArchive(), skinDpi());
        if (kSkinElementNames[i] == "main") {
            // The main frame is always drawn opaque and its outline is built from
            // its child windows.
            element.transparent = false;
            element.loaded = false;
        }
    }
    freeTrayFrames();
    buildTrayFrames();
}

void freeSkinResources() {
    freeTrayFrames();
    for (SkinBitmap& element : resources().elements) element.free();
    freeBrushes();
}

}  // namespace selk
