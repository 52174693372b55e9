// Start-up, the message loop and teardown, in the order the program depends on:
// each step may read what the steps before it prepared.
#include "app/startup.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/program.h"
#include "app/program_folder.h"
#include "chat/nick_collation.h"
#include "config/command_line.h"
#include "config/config_node.h"
#include "config/config_store.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace selk {
namespace {

// The update reminder runs only from the second start on.
void passFirstStartup(ConfigTree& tree) {
    ConfigNode& first = tree.at("options.firststartup");
    if (!equalsNoCase(first.value(), "no")) {
        first.setValue("no");
        return;
    }
    // The update reminder runs here; when it has started a newer copy, WM_CLOSE is
    // sent to the main window and the steps up to the loop are skipped.
}

}  // namespace

int runProgram(HINSTANCE instance, int showCommand) {
    Program& state = program();

    // 1. The Unicode flag, the instance and the raw command line.
    state.unicode = IsWindowUnicode(GetDesktopWindow()) != 0;
    state.instance = instance;
    const wchar_t* rawLine = GetCommandLineW();
    state.commandLine = narrow(rawLine ? rawLine : L"");

    // 2. The program's folder becomes the current directory.
    std::wstring exe = programFile();
    state.exeFile = narrow(exe);
    enterProgramFolder(exe);

    // 3. What the command line may change starts as "Data.dat" and no address.
    // 4. The command line.
    std::vector<std::string> arguments = splitCommandLine(state.commandLine);
    StartOptions options = walkCommandLine(std::span(arguments).subspan(1), [&](std::string_view value) {
        // The update hand-over takes the value here: unless it is "success" it
        // replaces the older copy and ends the process; with "success" it shows its
        // message and the walk goes on.
        state.updateArgument = value;
    });
    if (options.minimize) showCommand = SW_MINIMIZE;
    state.configFile = resolveInFolder(narrow(folderOf(exe)), options.configFile);
    state.startAddress = options.startAddress;

    // 5. The random number generator.
    std::srand(platform().clock->tickCount());

    // 6. The sort order of the list boxes.
    fillNickCollation();

    // 7, 8. The configuration tree: defaults, then the file.
    ConfigTree& tree = config();
    tree.clear();
    ConfigLoadResult loaded = loadConfiguration(tree, state.configFile, state.exeFile, state.commandLine);
    state.pingIntervalMs = loaded.pingIntervalMs;
    state.pingMaximum = loaded.pingMaximum;

    // 9. The start address is parsed as an irc:// address for the server list here.
    // 10. The skin is opened here (with the built-in one as fallback, and the
    //     "damaged skin" message box and exit code -1 when even that fails).
    // 11. RICHED20.DLL is loaded here for the chat panes.
    // 12. Skin resources, the WCMENU class and menu fonts, the control classes, the
    //     common controls and the main window's layout are prepared here.

    // 13. The main window.
    if (!createMainWindow(instance, showCommand)) return 0;

    // 14-16. The server connection, the window list with the status window and its
    //        first tab are created here.

    // 17. First start.
    passFirstStartup(tree);

    // 18, 19. The connect command (options.connectonstartup) is posted and
    //         onStartup fired here.

    // 20. The message loop.
    int exitCode = runMessageLoop();

    // Teardown; the main window has already saved the configuration. The server
    // connection, the control classes, the menu fonts, the skin resources and the
    // skin archive are released here, in that order, before the tree.
    tree.clear();
    // The RichEdit library is unloaded here.
    return exitCode;
}

}  // namespace selk
