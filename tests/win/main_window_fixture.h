#pragma once
// The main window as start-up makes it, driven in process: the built-in defaults
// and skin, the menu and control classes, then for each test the window with its
// bars, input line, connection and chat windows (nothing saved, no connection
// started) and the status window's tab.
#include <windows.h>

#include <gtest/gtest.h>

namespace selk {
class ChatWindow;
class WindowList;
}

namespace selk::test {

// Handles what is queued for this thread in three rounds a little apart, so that
// what the handling posts comes through as well.
void pump();

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // With the skin already loaded and skin.main.layout as the test wants it.
    void createWindowAndSession();
    // As the user closes the window; the connection goes with it.
    void closeWindowAndSession();

    static HWND window();
    static WindowList& windows();
    static HWND viewOf(ChatWindow* chat);
};

}  // namespace selk::test
