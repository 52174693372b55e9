// Starts a program under Wine the way Explorer does and times it: until the
// program first waits for input with nothing left to handle (its main window
// created, shown and painted, everything it posted itself handled), and with
// --irc until it sends JOIN to a server this program plays on 127.0.0.1 (the
// text %PORT% in the arguments is replaced by that server's port). A second after
// the first wait it reads the program's working set. Then it closes the program's
// windows and waits for it to end. Built by bench/startup.sh; not a test.
//   launch_timer.exe [--irc] PROGRAM [ARGUMENTS...]
// prints: window_ms=... working_set_mb=... [join_ms=...]
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include "../win/seconds_now.h"

namespace {

double now() { return secondsNow(); }

double started = 0;
volatile double joined = -1;
SOCKET listener = INVALID_SOCKET;

// One client: welcome it after its first NICK or USER, note the time of its first JOIN. Gives
// up after 30 seconds without a line.
DWORD WINAPI serve(void*) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listener, &set);
    timeval wait{30, 0};
    if (select(0, &set, nullptr, nullptr, &wait) != 1) return 0;
    SOCKET client = accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) return 0;
    std::string buffer;
    std::string nick = "bencher";   // the nick bench/startup.sh writes into Data.dat
    bool welcomed = false;
    char chunk[4096];
    for (;;) {
        FD_ZERO(&set);
        FD_SET(client, &set);
        timeval lineWait{30, 0};
        if (select(0, &set, nullptr, nullptr, &lineWait) != 1) break;
        int n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("NICK ", 0) == 0) nick = line.substr(5);
            if (!welcomed && (line.rfind("NICK ", 0) == 0 || line.rfind("USER ", 0) == 0)) {
                std::string welcome = ":srv.test 001 " + nick + " :Welcome\r\n";
                send(client, welcome.data(), static_cast<int>(welcome.size()), 0);
                welcomed = true;
            } else if (line.rfind("JOIN ", 0) == 0 && joined < 0) {
                joined = now() - started;
            }
        }
    }
    closesocket(client);
    return 0;
}

BOOL CALLBACK closeWindow(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process) && IsWindowVisible(window)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

std::wstring quoted(const wchar_t* argument) { return L"\"" + std::wstring(argument) + L"\""; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    bool irc = argc > 1 && wcscmp(argv[1], L"--irc") == 0;
    if (irc) ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: launch_timer.exe [--irc] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    wchar_t port[16] = L"0";
    if (irc) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return 3;
        swprintf(port, 16, L"%u", ntohs(address.sin_port));
    }
    std::wstring command = quoted(argv[first]);
    for (int i = first + 1; i < argc; ++i) {
        std::wstring argument = argv[i];
        size_t at = argument.find(L"%PORT%");
        if (at != std::wstring::npos) argument.replace(at, 6, port);
        command += L" " + quoted(argument.c_str());
    }
    HANDLE server = irc ? CreateThread(nullptr, 0, serve, nullptr, 0, nullptr) : nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    started = now();
    if (!CreateProcessW(argv[first], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
        return 4;
    }
    DWORD idle = WaitForInputIdle(process.hProcess, 30000);
    const double window = now() - started;
    if (idle != 0) std::fprintf(stderr, "the program did not wait for input within 30 s\n");
    if (irc) {
        for (int i = 0; i < 300 && joined < 0; ++i) Sleep(10);
    }
    Sleep(std::max(0, 1000 - static_cast<int>((now() - started - window) * 1000)));
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    std::printf("window_ms=%.1f working_set_mb=%.1f", window * 1000,
                static_cast<double>(memory.WorkingSetSize) / 1048576.0);
    if (irc) std::printf(" join_ms=%.1f", joined < 0 ? -1.0 : joined * 1000);
    std::printf("\n");
    std::fflush(stdout);
    EnumWindows(closeWindow, static_cast<LPARAM>(process.dwProcessId));
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    if (server) {
        closesocket(listener);
        WaitForSingleObject(server, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
