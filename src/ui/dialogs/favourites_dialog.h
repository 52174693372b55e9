#pragma once
// The favourites organiser (8198): the favourite channels in a sorted tree with
// add, delete and rename, and the join-on-connect box; Apply and OK write
// irc.channel and options.joinonconnect themselves.
#include <windows.h>

namespace selk {

int runFavouritesDialog(HWND owner);

}  // namespace selk
