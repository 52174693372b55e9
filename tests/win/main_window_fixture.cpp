#include "main_window_fixture.h"

#include "app/client_session.h"
#include "app/main_window.h"
#include "app/program.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "config/config_store.h"
#include "irc/charset.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "ui/chrome/menu_window.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/message_view/chat_view.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk::test {

void pump() {
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

void MainWindowFixture::SetUpTestSuite() {
    // The menu bar asks for its entries while the main window is created; the
    // icons of its entries need the command context's configuration by then.
    session().commands.config = &config();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    program().instance = instance;
    LoadLibraryW(L"RICHED20.DLL");
    config().clear();
    loadConfiguration(config(), "Z:\\nonexistent\\selk-no-such.cfg", "Selk.exe", "Selk.exe");
    selectCharset(config(), config().value("options.charset"));
    config().at("options.theme").setValue("builtin");
    ASSERT_NE(loadStartupSkin(config()), StartupSkin::unusable);
    loadSkinResources();
    ASSERT_TRUE(registerMenuClass(instance));
    ASSERT_TRUE(installControlClasses(instance));
}

void MainWindowFixture::TearDownTestSuite() {
    restoreControlClasses();
    freeMenuFonts();
    freeSkinResources();
    freeCurrentSkinArchive();
    config().clear();
}

void MainWindowFixture::createWindowAndSession() {
    config().at("volatile.volatile").setValue("yes");
    config().at("options.connectonstartup").setValue("no");
    config().at("options.window").setValue("100,100,640,480");
    applyLayout();
    ASSERT_TRUE(createMainWindow(program().instance, SW_SHOWNORMAL));
    ASSERT_TRUE(createConnectionAndWindows(mainWindow().window));
    ChatWindow* status = session().windows->status();
    PostMessageW(mainWindow().window, kWindowOpened, static_cast<WPARAM>(status->id()) << 16,
                 reinterpret_cast<LPARAM>(status->caption()));
    pump();
}

void MainWindowFixture::closeWindowAndSession() {
    if (HWND main = mainWindow().window) {
        SendMessageW(main, WM_CLOSE, 0, 0);
        if (IsWindow(main)) DestroyWindow(main);
    }
    releaseConnection();
    pump();
}

HWND MainWindowFixture::window() { return mainWindow().window; }

WindowList& MainWindowFixture::windows() { return *session().windows; }

HWND MainWindowFixture::viewOf(ChatWindow* chat) {
    return static_cast<ChatViewWin32*>(chat->messageView())->window();
}

}  // namespace selk::test
