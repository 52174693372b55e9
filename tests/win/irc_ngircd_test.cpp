// The server connection on the Winsock socket against a real ngircd on a free
// loopback port: register, be welcomed, join the favourites, answer PING, survive
// the server going away, and connect again. The socket's messages reach the
// connection through a hidden message-only window, as they reach the main window.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chat/window_list.h"
#include "config/config_node.h"
#include "irc/connection_messages.h"
#include "irc/server_connection.h"
#include "platform/win32/winsock_socket.h"
#include "platform/window_messages.h"
#include "text/string_table.h"
#include "text/utf8.h"

namespace selk {
namespace {

// The window's own message for the connection's request for its next line.
constexpr UINT kNextLine = WM_APP;

ServerConnection* gConnection = nullptr;
int gConnectCommands = 0;

LRESULT CALLBACK pumpProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gConnection && message == kLookupDone) handleLookupDone(*gConnection, wParam, lParam);
    else if (gConnection && message == kSocketEvent) handleSocketEvent(*gConnection, wParam, lParam);
    else if (gConnection && message == kNextLine) handleNextLine(*gConnection);
    else if (message == kCommandMessage) {
        // What the command "FICO" does when the main window dispatches it.
        ++gConnectCommands;
        if (gConnection) gConnection->connect();
    }
    else return DefWindowProcW(window, message, wParam, lParam);
    return 0;
}

struct PostingHost final : IrcHost {
    HWND window;
    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override { PostMessageW(window, message, wParam, lParam); }
    void requestNextLine() override { PostMessageW(window, kNextLine, 0, 0); }
    void postConnectCommand() override { PostMessageW(window, kCommandMessage, 0, 0); }
    bool askNick() override { return false; }
    void frameChanged() override {}
    void setAttention() override {}
};

struct NoViews final : ChatHost {
    void post(unsigned, uintptr_t, intptr_t) override {}
    std::unique_ptr<MessageView> createMessageView(const MessageViewOptions&) override { return nullptr; }
    std::unique_ptr<ListView> createListView(const ListViewOptions&) override { return nullptr; }
};

// Handles the window's messages until the condition holds or the time is up.
template <typename Condition>
bool pumpUntil(Condition done, DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    return true;
}

int freeLoopbackPort() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    closesocket(s);
    return ntohs(address.sin_port);
}

SOCKET connectLoopback(int port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return s;
    closesocket(s);
    return INVALID_SOCKET;
}

// ngircd in the foreground with a private configuration. Wine starts it as a Unix
// program, out of reach of TerminateProcess: it is stopped with the operator's
// DIE, and it runs under timeout(1), so that even a test that dies on the way
// leaves no server behind.
// (It runs under sh for the redirection of its log.)
class Ngircd {
public:
    explicit Ngircd(int port) : port_(port), password_("p" + std::to_string(GetTickCount()) + std::to_string(port)) {
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        config_ = std::string(folder) + "selk-irc-ngircd-" + std::to_string(port) + ".conf";
        FILE* f = std::fopen(config_.c_str(), "w");
        std::fprintf(f,
                     "[Global]\nName = irc.selk.test\nInfo = test\nListen = 127.0.0.1\nPorts = %d\nPassword = %s\n"
                     "[Limits]\nPingTimeout = 3\nPongTimeout = 20\nMaxConnectionsIP = 0\n"
                     "[Options]\nPAM = no\nIdent = no\nDNS = no\n"
                     "[Operator]\nName = selkop\nPassword = %s\n",
                     port, serverPassword().c_str(), password_.c_str());
        std::fclose(f);
    }
    ~Ngircd() {
        stop();
        DeleteFileA(config_.c_str());
    }
    // What a client must send with PASS before registering.
    static std::string serverPassword() { return "letmein"; }
    bool start() {
        // Its log would only crowd the test's output.
        std::string command = "Z:\\bin\\sh -c \"exec /usr/bin/timeout 120 /usr/sbin/ngircd -n -f '" + unixName(config_) +
                              "' >/dev/null 2>&1\"";
        STARTUPINFOA startup{sizeof startup};
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return false;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        running_ = true;
        for (int i = 0; i < 100; ++i) {   // ready when the port takes a connection
            SOCKET s = connectLoopback(port_);
            if (s != INVALID_SOCKET) {
                closesocket(s);
                return true;
            }
            Sleep(100);
        }
        return false;
    }
    // OPER and DIE from a client of its own, then wait until the port is closed.
    void stop() {
        if (!running_) return;
        running_ = false;
        SOCKET s = connectLoopback(port_);
        if (s == INVALID_SOCKET) return;
        std::string lines = "PASS " + serverPassword() + "\r\nNICK stopper\r\nUSER stop 0 * :stop\r\nOPER selkop " + password_ + "\r\nDIE\r\n";
        ::send(s, lines.data(), static_cast<int>(lines.size()), 0);
        DWORD timeout = 5000;
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        char buffer[512];
        for (int i = 0; i < 100 && recv(s, buffer, sizeof buffer, 0) > 0; ++i) {}
        closesocket(s);
        for (int i = 0; i < 50; ++i) {
            SOCKET probe = connectLoopback(port_);
            if (probe == INVALID_SOCKET) return;
            closesocket(probe);
            Sleep(100);
        }
    }

private:
    // The Unix name of a Windows path, for the Unix program.
    static std::string unixName(const std::string& path) {
        std::wstring wide(path.begin(), path.end());
        using GetUnixName = char*(CDECL*)(const wchar_t*);
        auto convert = reinterpret_cast<GetUnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        if (!convert) return path;
        char* name = convert(wide.c_str());
        std::string result = name ? name : path;
        if (name) HeapFree(GetProcessHeap(), 0, name);
        return result;
    }

    int port_;
    std::string password_;
    std::string config_;
    bool running_ = false;
};

std::string storedText(const ChatWindow& w, size_t i) {
    return std::string(w.messages()[i].text);
}

bool printedSomewhere(const ChatWindow& w, const std::string& text) {
    for (size_t i = 0; i < w.messages().size(); ++i)
        if (storedText(w, i) == text) return true;
    return false;
}

TEST(ServerConnectionOnWinsock, RegistersJoinsAnswersPingSurvivesTheServerAndConnectsAgain) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    int port = freeLoopbackPort();
    Ngircd server(port);
    ASSERT_TRUE(server.start()) << "ngircd did not start on port " << port;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = pumpProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SelkIrcPump";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"SelkIrcPump", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    ConfigTree& tree = config();
    tree.clear();
    tree.at("options.timestamp").setValue("no");
    tree.at("options.finger").setValue("yes");
    tree.at("options.joinonconnect").setValue("yes");
    tree.at("options.showpings").setValue("yes");
    tree.at("irc.user").setValue("selk");
    tree.at("irc.realname").setValue("Selk Test");
    tree.at("irc.quit").setValue("bye");
    tree.at("irc.nick.0").setValue("selktest");
    tree.at("irc.channel.0").setValue("#selk");
    tree.at("server").setValue("0");
    tree.at("server.0.addr").setValue("127.0.0.1");
    tree.at("server.0.port").setInt(port);
    tree.at("server.0.pwd").setValue(Ngircd::serverPassword());   // without PASS first, no welcome
    tree.at("volatile.charset").setValue("65001");

    NoViews views;
    ChatContext chat;
    chat.mainWindow = &views;
    WindowListPtr windows(WindowList::create(chat));
    windows->setCurrent(windows->createStatusWindow());
    WinsockSocket socket(window);
    PostingHost host;
    host.window = window;
    ConnectionContext context;
    context.config = &tree;
    context.socket = &socket;
    context.host = &host;
    ServerConnection* connection = ServerConnection::create(context);
    connection->setWindows(windows.get());
    windows->setConnection(connection);
    gConnection = connection;

    ASSERT_TRUE(connection->connect());
    ASSERT_TRUE(pumpUntil([&] { return windows->find("#selk") != nullptr; }, 15000)) << "no welcome and join";
    EXPECT_EQ(connection->ownNick(), "selktest");
    // ngircd pings after its PingTimeout of 3 s; the answer keeps the link.
    EXPECT_TRUE(pumpUntil([&] { return printedSomewhere(*windows->status(), loadString(16449)); }, 15000));
    EXPECT_TRUE(connection->connected());

    server.stop();
    ASSERT_TRUE(pumpUntil([&] { return !connection->connected(); }, 15000)) << "the closed link went unnoticed";
    EXPECT_TRUE(printedSomewhere(*windows->status(), loadString(16403)));
    EXPECT_TRUE(printedSomewhere(*windows->find("#selk"), loadString(16403)));
    EXPECT_FALSE(windows->find("#selk")->active());

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(connection->connect());
    ASSERT_TRUE(pumpUntil([&] { return windows->find("#selk")->active(); }, 15000)) << "no second session";

    // Connecting while connected: QUIT, then the new connection through the posted FICO.
    EXPECT_FALSE(connection->connect());
    EXPECT_FALSE(windows->find("#selk")->active());
    ASSERT_TRUE(pumpUntil([&] { return windows->find("#selk")->active(); }, 15000)) << "no session after FICO";
    EXPECT_EQ(gConnectCommands, 1);
    connection->disconnect();
    server.stop();

    gConnection = nullptr;
    windows.reset();
    connection->Release();
    DestroyWindow(window);
    tree.clear();
    WSACleanup();
}

}  // namespace
}  // namespace selk
