// Start-up, the message loop and teardown, in the order the program depends on:
// each step may read what the steps before it prepared.
#include "app/startup.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/client_session.h"
#include "app/command_window_win32.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/program.h"
#include "app/program_folder.h"
#include "app/update_hand_over.h"
#include "app/update_reminder.h"
#include "chat/chat_window.h"
#include "chat/nick_collation.h"
#include "chat/window_list.h"
#include "config/command_line.h"
#include "config/config_node.h"
#include "config/config_store.h"
#include "irc/charset.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "irc/password_protection.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "irc/sts_policy.h"
#include "platform/platform.h"
#include "platform/win32/dpapi_data_protection.h"
#include "platform/win32/trust_store_warm_up.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "ui/dialogs/update_hand_over_start.h"
#include "update/hand_over_parameters.h"
#include "ui/chrome/menu_window.h"
#include "ui/controls/control_classes.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

// The update reminder runs only from the second start on. True when the program
// goes on; false when a newer copy has been started and the main window closed.
bool passFirstStartup(ConfigTree& tree, HWND window) {
    ConfigNode& first = tree.at("options.firststartup");
    if (!equalsNoCase(first.value(), "no")) {
        first.setValue("no");
        return true;
    }
    // A newer copy has been started: this one closes (saving its settings) so that
    // the newer one can replace it.
    if (!checkUpdateReminder(window)) return true;
    SendMessageW(window, WM_CLOSE, 0, 0);
    return false;
}

// The status window's tab, posted like every other window's: the list opens it
// without a kWindowOpened, and the tab must follow the menu bar, which is made first.
void postStatusTab(HWND window) {
    ChatWindow* status = session().windows->status();
    WPARAM wParam = static_cast<WPARAM>(status->id()) << 16 | static_cast<WPARAM>(status->kind());
    PostMessageW(window, kWindowOpened, wParam, reinterpret_cast<LPARAM>(status->caption()));
}

// The connect command is posted, so onStartup's commands run before it.
void startSession(ConfigTree& tree, HWND window) {
    if (tree.isYes("options.connectonstartup"))
        postCommandRequest(window, CommandRequest::create(packCode("FICO")));
    session().connection->fireEvent("onStartup");
}

// What start-up did not take from the command line, said where the user sees it.
void reportRefusedArguments(const Program& state) {
    constexpr int kAddressRefused = 26202, kHandOverRefused = 26203;
    ChatWindow* status = session().windows->status();
    if (!state.startAddress.empty() && !isCleanStartAddress(state.startAddress))
        status->printString(kMessageSystem, kAddressRefused, state.startAddress);
    if (state.handOverRefused) status->printString(kMessageSystem, kHandOverRefused);
}

HMODULE richEditLibrary = nullptr;

// What the first frame does not need, once the program waits for input.
constexpr UINT kAfterFirstFrameMs = 100;
void CALLBACK afterFirstFrame(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    hookControlClasses();
}

}  // namespace

int runProgram(HINSTANCE instance, int showCommand) {
    Program& state = program();

    state.instance = instance;
    const wchar_t* rawLine = GetCommandLineW();
    state.commandLine = narrow(rawLine ? rawLine : L"");

    // The program's folder becomes the current directory before any relative file
    // name (configuration, skins, logs) is resolved.
    std::wstring exe = programFile();
    state.exeFile = narrow(exe);
    enterProgramFolder(exe);

    // The command line, over its defaults ("Data.dat" and no address): it names the
    // configuration file that is read next. The proof of a hand-over is taken out
    // of the environment whatever the command line says, so that nothing this
    // program starts inherits it.
    std::vector<std::string> arguments = splitCommandLine(state.commandLine);
    const std::string handOverProof = takeHandOverProof();
    StartOptions options = walkCommandLine(std::span(arguments).subspan(1));
    if (options.handOver) {
        // The update hand-over, when the copy that started this one proves it: unless
        // the value is "success" it replaces the older copy and ends the process;
        // with "success" it shows its message and start-up goes on.
        if (std::optional<uint32_t> starter = provenHandOver(handOverProof, *options.handOver)) {
            state.updateArgument = *options.handOver;
            handleUpdateArgument(*options.handOver, std::span(arguments).subspan(1), *starter);
        } else {
            state.handOverRefused = true;
        }
    }
    if (options.minimize) showCommand = SW_MINIMIZE;
    state.configFile = resolveInFolder(narrow(folderOf(exe)), options.configFile);
    state.startAddress = options.startAddress;

    // The random number generator, seeded once for the whole run.
    std::srand(platform().clock->tickCount());

    // The sort order of the list boxes, before a list box sorts its first row.
    fillNickCollation();

    // The configuration tree: defaults, then the file. Server passwords are kept
    // protected for this user in the file and plain only in memory, so the
    // protection is installed before the file is read.
    static DpapiDataProtection dataProtection;
    installPasswordProtection(dataProtection);
    ConfigTree& tree = config();
    tree.clear();
    ConfigLoadResult loaded = loadConfiguration(tree, state.configFile, state.exeFile, state.commandLine);
    // No chat window exists yet, so the report line is not printed.
    selectCharset(tree, tree.value("options.charset"));
    state.pingIntervalMs = loaded.pingIntervalMs;
    state.pingMaximum = loaded.pingMaximum;

    // The start address, over the file's server list, for the first connection; a
    // malformed one is ignored.
    if (!state.startAddress.empty() && isCleanStartAddress(state.startAddress))
        parseIrcAddress(tree, state.startAddress);
    // A first link over TLS checks its server against the trusted roots: they are
    // read meanwhile (waited for when the program ends).
    TrustStoreWarmUp trustStore;
    if (serverReachedOverTls(tree, serverForNextLink(tree), utcSeconds())) trustStore.start();

    // The skin, with the built-in one as fallback: every window below is drawn from it.
    if (loadStartupSkin(tree) == StartupSkin::unusable) return -1;

    // The rich-text library, before the control classes: the input line is a rich
    // edit control, and without the library there is none. (The message views are
    // the program's own class and need no library.)
    richEditLibrary = LoadLibraryW(L"RICHED20.DLL");

    // Drawing resources, the menu class with its fonts, the input line's class and
    // the main window's layout, all needed while the main window is created. The
    // skinned dialog and control procedures wait for the first frame.
    loadSkinResources();
    registerMenuClass(instance);
    installInputLineClass(instance);
    applyLayout();

    // The main window. Its menu bar asks for its entries while it is created, and
    // the entries' icons come from the settings.
    session().commands.config = &tree;
    if (!createMainWindow(instance, showCommand)) return 0;
    HWND window = mainWindow().window;

    // The server connection and the window list with the status window: their
    // panes are children of the main window, so it exists first.
    if (!createConnectionAndWindows(window)) {
        // Nothing to run a session in: the window closes and the loop ends at once.
        SendMessageW(window, WM_CLOSE, 0, 0);
    } else {
        postStatusTab(window);
        reportRefusedArguments(state);
        // First start (the update reminder may end the program here), then the
        // connect command and onStartup.
        if (passFirstStartup(tree, window)) startSession(tree, window);
    }
    // A timer's message comes only when the queue is empty, and this one only after
    // the program has first waited for input with its main window painted (which
    // takes some tens of milliseconds), so that its work does not delay the frame.
    SetTimer(nullptr, 0, kAfterFirstFrameMs, afterFirstFrame);

    int exitCode = runMessageLoop();

    // Teardown; the main window has already saved the configuration, closed the
    // connection and released the chat windows.
    releaseConnection();
    restoreControlClasses();
    freeMenuFonts();
    freeSkinResources();
    freeCurrentSkinArchive();
    tree.clear();
    if (richEditLibrary) FreeLibrary(richEditLibrary);
    richEditLibrary = nullptr;
    return exitCode;
}

}  // namespace selk
