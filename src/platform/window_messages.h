#pragma once
// The program's own window messages, with what their parameters carry. All go to
// the main window, except kMenuFillMessage, which a menu window sends to its
// parent (the main window or a dialog), and a menu's kCommandMessage, which goes
// to the parent of the menu that runs the menu loop.
// The core posts some of them through the seam (ChatHost, IrcHost), so they are
// plain numbers here rather than WM_USER (1024) + n. They never change: the
// end-to-end probe posts kTrayMessage from a process of its own.
namespace selk {

// A new menu window asks its parent for its entries; sent, its answer unused.
//   wParam: the menu id (0 for a bar).
//   lParam: the address of a cell holding the new MenuWindow. The tab bar asks too:
//           its MenuWindow's createParam is tabBarCell(), and it gets no entries.
inline constexpr unsigned kMenuFillMessage = 1281;   // WM_USER + 257

// A command code to carry out, sent (carried out before the send returns) or
// posted (after the current message): a menu's chosen entry, the accelerators and
// the connection's "FICO" are posted; the interpreter's, the input line's and the
// title buttons' requests are sent.
//   wParam: 0.
//   lParam: a CommandRequest; its one reference passes to the receiver. Null asks
//           nothing.
inline constexpr unsigned kCommandMessage = 1282;    // WM_USER + 258

// The notification-area icon's callback, from the shell.
//   wParam: the icon's id (0).
//   lParam: the mouse message over the icon (WM_LBUTTONDOWN, WM_RBUTTONDOWN, ...).
inline constexpr unsigned kTrayMessage = 1297;       // WM_USER + 273

// An event of the server connection's socket, posted by the socket library.
//   wParam: the socket's handle.
//   lParam: the event (kSocketRead, kSocketWrite, kSocketConnect, kSocketClose of
//           platform/socket.h) | the error code << 16.
// With wParam 0 and lParam kSocketRead it is the line pump's own wake-up for the
// next buffered line (app/line_pump.cpp, the one place that posts and reads it).
inline constexpr unsigned kSocketEvent = 1298;       // WM_USER + 274

// The host lookup has finished, posted by the socket library.
//   wParam: the lookup's handle.
//   lParam: the error code << 16 (0: resolved).
inline constexpr unsigned kLookupDone = 1299;        // WM_USER + 275

// A chat window has been made; posted.
//   wParam: its kind | its id << 16.
//   lParam: the address of the window's caption, a NUL-terminated UTF-8 text inside
//           the ChatWindow. It stays valid while that window exists (setCaption
//           rewrites it in place); the window's kWindowDestroyed is always posted
//           after it, but the window may already be gone when a queued
//           kWindowOpened is handled, so the receiver reads the caption only after
//           WindowList::findById(id) has found the window.
inline constexpr unsigned kWindowOpened = 1300;      // WM_USER + 276

// A chat window has been written to (a line printed, or a row added to a list
// window); posted.
//   wParam: its id.
//   lParam: the highlight flag (0 or 1).
inline constexpr unsigned kWindowPrinted = 1301;     // WM_USER + 277

// A chat window is gone; posted.
//   wParam: its id.
//   lParam: 0.
inline constexpr unsigned kWindowDestroyed = 1302;   // WM_USER + 278

// Show a chat window; sent or posted.
//   wParam: the id of the window to show.
//   lParam: 0.
inline constexpr unsigned kSwitchMessage = 1304;     // WM_USER + 280

}  // namespace selk
