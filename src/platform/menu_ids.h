#pragma once
// The menus the main window fills on message 1281, by menu id. Any other id is a
// tab's popup and names the tab's window.
namespace selk {

inline constexpr int kMenuBarId = 0;
inline constexpr int kFileMenuId = 12292;
inline constexpr int kCommandsMenuId = 12328;
inline constexpr int kFavouritesMenuId = 12309;
inline constexpr int kWindowMenuId = 12338;
inline constexpr int kHelpMenuId = 12290;
inline constexpr int kNickPopupId = 4999;
inline constexpr int kChannelListPopupId = 4998;
inline constexpr int kTrayPopupId = 4997;
inline constexpr int kWindowPopupId = 4996;

}  // namespace selk
