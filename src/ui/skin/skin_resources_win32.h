#pragma once
// Everything drawn from the skin. keys, held for the whole program: the control
// colours with a brush of each background, one SkinBitmap per element and the
// tray icon frames. Rebuilt by loadSkinResources at start-up and on every skin
// change; freed at exit after the main window is gone.
#include <windows.h>

#include <span>
#include <string_view>

#include "skin/skin_color.h"
#include "skin/tray_frames.h"
#include "ui/skin/skin_bitmap_win32.h"

namespace selk {

// The element of that name ("TabItem", "main.Button.3"; any letter case), or
// nullptr for a name that is no element.
SkinBitmap* skinBitmap(std::string_view name);

// The solid brush of a colour group's background (SkinColorGroup).
HBRUSH skinBrush(int group);
// The colour table (skinColors()) from the skin. keys and the system colours,
// with a new brush for every entry.
void fillSkinColors();

// An icon of the icons element by the icon index rule, size x size at 96 DPI (the
// cells are cut, and the icon made, at the skin's DPI); nullptr for a negative
// index or when the element is not loaded. The caller destroys it.
HICON makeSkinIcon(int index, int size);
// A window icon: the skin's icon when index is above 0, otherwise the program's
// own icon resource at that size.
HICON makeProgramIcon(int index, int size);

// The tray frames: list kTrayNormal, kTrayAttention or kTrayDisconnected.
std::span<const HICON> trayFrames(int list);
int trayFramePeriod();
// Called after every rebuild of the tray frames with the new period: the main
// window restarts its timer 1, resets its tray state and shows the current frame.
using TrayFramesRebuilt = void (*)(int periodMs);
void setTrayFramesRebuilt(TrayFramesRebuilt listener);
void buildTrayFrames();
void freeTrayFrames();

// Colours, every element in load order, and the tray frames.
void loadSkinResources();
// Counts the loads: what was made from the resources of an older one is made again.
unsigned skinResourcesGeneration();
void freeSkinResources();

}  // namespace selk
