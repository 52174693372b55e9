#pragma once
// The input line: class WCEDIT over the rich edit control in plain-text mode. Enter
// hands the line to the interpreter, Up and Down browse the history, Tab completes
// the word before the caret (portable_ui/input/tab_completion.h), a pasted block is sent
// line by line, Ctrl+Tab, Ctrl+F6 and Ctrl+F4 ask the parent for window switching
// and closing (message 1282), the keys that scroll and search the chat go on to the
// current message view, and the frame is the skin element "input".
#include <windows.h>

#include <functional>
#include <string_view>

#include "portable_ui/input/tab_completion.h"

namespace selk {

// What the input line calls: the interpreter for the current chat window, the id
// of that window (for Ctrl+F4), the names Tab completes to there, and that window's
// message view, which takes Page Up/Down, Ctrl+Home/End, Ctrl+F and F3 (null: none).
struct InputLineHost {
    std::function<void(std::string_view utf8)> execute;
    std::function<int()> currentWindowId;
    CompletionNames completionNames;
    std::function<HWND()> currentView;
};
void setInputLineHost(InputLineHost host);

// Registers WCEDIT with the description of RichEdit20W; false when that class is
// not there (RICHED20.DLL not loaded). Called by installControlClasses.
bool registerInputLineClass(HINSTANCE instance);
void unregisterInputLineClass(HINSTANCE instance);

// A visible child of the parent at (64, 64), 128 x 16, with the text, in plain-text
// mode with multi-level undo, already through applyInputLineSettings. nullptr
// when WCEDIT is not registered.
HWND createInputLine(HWND parent, HINSTANCE instance, std::wstring_view text = {});

// After creation and after every change of the window settings: options.inputlines
// kept to 1..6, the window re-created (with its text) when it switches between one
// and several lines, limit, mode and skin colours set, frames recomputed and the
// parent's layout run again (WM_SIZE). Returns the input line, new or not.
HWND applyInputLineSettings(HWND inputLine);

}  // namespace selk
