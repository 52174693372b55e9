// The update dialog against a scripted HTTP server on loopback, driven from
// inside its own message loop: what it asks for, what it reports for each kind of
// answer (sound, odd and hostile), what it stores, and what it starts.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/command_line.h"
#include "config/config_node.h"
#include "dialog_driver.h"
#include "platform/platform.h"
#include "platform/prompts.h"
#include "platform/win32/wide.h"
#include "text/calendar_date.h"
#include "text/string_table.h"
#include "ui/dialogs/update_dialog.h"
#include "ui/dialogs/win32_prompts.h"

namespace selk {
namespace {

using namespace selk::test;

// --- a server that answers each connection as its script says -------------

struct Answer {
    std::vector<std::string> pieces;   // sent in order
    DWORD pauseMs = 0;                 // between two pieces
    bool hold = false;                 // keep the connection open until the server stops
};

// Serves on one thread, one connection after the other, and gives the nth connection the nth
// answer. When the script is used up the thread ends and accepts nothing more, so a test needs one
// Answer for each request it expects.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<Answer> answers) : answers_(std::move(answers)) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port stays zero, which lets the system choose a free one. getsockname() below reads
        // back which it was, and settle() passes it to the dialog.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        int size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        // Started last, because serve() uses the listener at once and a caller may ask for the
        // port as soon as the constructor returns.
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedServer() {
        // The flag ends a held answer within about 20 ms, and closing the listener makes a waiting
        // accept() fail, so that serve() returns. Both must come before the join, or it could wait
        // forever. WSACleanup() follows the join because the thread still uses its sockets until
        // then.
        stopping_ = true;
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    int port() const { return port_; }
    // Each request's text up to its empty line.
    std::vector<std::string> requests() {
        // Returns a copy made under the lock, since the server thread may be adding a request at
        // the same time.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        for (const Answer& answer : answers_) {
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            std::string request;
            char buffer[1024];
            // TCP may split the request anywhere, even inside the empty line, so the whole text
            // gathered so far is searched each time. If the client closes early, what did arrive
            // is still noted.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                // Noted before the answer is sent, so once the dialog has reacted to an answer its
                // request is already in the list.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            for (size_t i = 0; i < answer.pieces.size(); ++i) {
                // No pause before the first piece, so pauseMs has no effect on an answer of a
                // single piece.
                if (i > 0 && answer.pauseMs) Sleep(answer.pauseMs);
                send(client, answer.pieces[i].data(), static_cast<int>(answer.pieces[i].size()), 0);
            }
            while (answer.hold && !stopping_) Sleep(20);
            // Ends the sending side after the last byte, so the client sees the end of the stream.
            // The case with a body cut short relies on this: 50 bytes are announced and 13 arrive.
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    std::vector<Answer> answers_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

std::string ok(std::string_view body) {
    // The length is counted from the body. For "version=1.3.0\r\n" it is 15.
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// Each byte becomes a piece of its own and so a send() of its own, which makes the client put
// status line, header and body together from fragments.
std::vector<std::string> bytesOf(const std::string& text) {
    std::vector<std::string> pieces;
    for (char c : text) pieces.emplace_back(1, c);
    return pieces;
}

std::string signingFile(const char* name) {
    // Binary mode keeps line ends and 0x1A bytes as they are. A file that cannot be opened gives
    // an empty string and no error.
    std::ifstream in(std::string(SELK_UPDATE_SIGNING_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tests compare whole requests for equality, so a change to the order, spelling or number of
// the header lines the dialog sends has to be made here as well.
std::string request(const char* path, int port) {
    return std::string("GET /") + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nConnection: Close\r\n\r\n";
}

// --- the driver: steps on the dialog, message boxes answered and noted ------

constexpr wchar_t kDialogTitle[] = L"Поиск обновлений";
// Well above the 10 seconds that the silent server case needs, so a slow but correct run is not
// cut off.
constexpr DWORD kDriveLimitMs = 40000;

struct Box {
    std::string caption, text;
    // Lets whole lists of boxes be compared, so a missing, additional or reordered message box
    // fails a test just as a wrong text does.
    bool operator==(const Box&) const = default;
};
// Stands in the namespace of Box so that GoogleTest finds it and prints caption and text when a
// comparison fails.
std::ostream& operator<<(std::ostream& o, const Box& b) { return o << "[" << b.caption << "] " << b.text; }

// A step is tried on each tick until it reports that it is done.
using Step = std::function<bool(HWND dialog)>;

// Holds the state of one run. next is the index of the step being tried and moves on only when
// that step returns true. started is taken when the object is made, not when the dialog opens, so
// make a Drive just before running it.
struct Drive {
    std::vector<Step> steps;
    size_t next = 0;
    std::vector<Box> boxes;
    std::string statusAtBox;
    DWORD started = GetTickCount();
};

// A timer callback gets no pointer of its own to pass data through, so the drive is reached by way
// of this static. It is set only while runDriven() is at work, and a tick outside that time does
// nothing.
Drive*& currentDrive() {
    static Drive* drive = nullptr;
    return drive;
}

// Looks only at windows of this thread. The update dialog and a message box share the class
// #32770, and what tells them apart is the control 0xFFFF, the one driveTick() reads the text of
// the box from.
HWND shownBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            // A longer class name is cut to 15 characters and a terminator, which cannot make it
            // equal to the six characters looked for.
            wchar_t name[16];
            GetClassNameW(window, name, 16);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(window) || !GetDlgItem(window, 0xFFFF))
                return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            // Stops the enumeration at the first match. EnumThreadWindows() then returns FALSE as
            // well, so the result is taken from found and not from the return value.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND updateDialog() {
    HWND dialog = FindWindowW(L"#32770", kDialogTitle);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Runs inside the message loop of whichever window is modal at the moment, the dialog or a message
// box over it. A box is dealt with first and ends the tick, so no step ever acts on the dialog
// while a box covers it.
void CALLBACK driveTick(HWND, UINT, UINT_PTR, DWORD) {
    Drive* drive = currentDrive();
    if (!drive) return;
    HWND dialog = updateDialog();
    if (HWND box = shownBox()) {
        if (dialog) drive->statusAtBox = itemText(dialog, 20579);
        drive->boxes.push_back({windowText(box), itemText(box, 0xFFFF)});
        // Posted, not sent, so the callback returns before the box closes. Posted messages are
        // taken before timer messages, so the box gets its answer before the next tick could note
        // it again.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
    }
    if (!dialog) return;
    if (drive->next < drive->steps.size()) {
        // A step that returns false is tried again on the next tick, about 20 ms later. At most
        // one step is completed in a tick, which gives the dialog time to react in between.
        if (drive->steps[drive->next](dialog)) ++drive->next;
    } else if (GetTickCount() - drive->started > kDriveLimitMs) {
        EndDialog(dialog, kStillOpen);
    }
}

// Reports done at once, whatever the click leads to. A step that depends on its effect needs a
// whenStatus() before it.
Step press(int button) {
    return [button](HWND dialog) {
        click(dialog, button);
        return true;
    };
}

// Keeps its own copy of the text, because the step runs long after this function has returned.
Step whenStatus(std::string text) {
    return [text](HWND dialog) { return itemText(dialog, 20579) == text; };
}

// The dialog is modal, so open() returns only when it has closed and the steps must run from a
// timer. The drive is set before the timer starts and cleared after it is stopped.
int runDriven(Drive& drive, const std::function<int()>& open = [] { return runUpdateDialog(nullptr); }) {
    currentDrive() = &drive;
    // Without a window the id passed in is ignored and the system assigns one. The returned value
    // is the one KillTimer() needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, driveTick);
    const int answer = open();
    KillTimer(nullptr, timer);
    currentDrive() = nullptr;
    return answer;
}

std::string today() { return formatDate(platform().clock->utcTime()); }

// GetTempPathW() ends the path with a backslash, so callers append a file name directly.
std::wstring temporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    return std::wstring(folder, n);
}

class UpdateDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installPromptClasses()); }
    static void TearDownTestSuite() { removePromptClasses(); }
    // Port 30000 only fills the setting. A test with a server calls settle() again once it knows
    // the real port.
    void SetUp() override { settle(30000); }
    // The server, the reminder and the program the download is to replace.
    void settle(int port) {
        config().at("options.updatehost").setValue("127.0.0.1:" + std::to_string(port));
        config().at("options.updatereminder").setValue("30");
        // A date that cannot be today's, so a test can tell whether the dialog stored a new one.
        config().at("action.lastupdate").setValue("2000-01-01");
        config().at("volatile.ExeFile").setValue("C:\\Program Files\\Selk IRC\\Selk.exe");
        // Holds an old --update= that must not be handed on, and an argument with a blank that
        // must survive as one. The signed download test checks both.
        config().at("volatile.CommandLine")
            .setValue("\"C:\\Program Files\\Selk IRC\\Selk.exe\" --update=success \"--config=my settings.cfg\" --minimize");
    }
};

TEST_F(UpdateDialogTest, EachAnswerOfTheServerGetsItsReport) {
    const std::string noConnection = loadString(16652), noUpdates = loadString(16653),
                      refused = loadString(16678);
    const Box info{"Инфо", noUpdates};
    struct Case {
        const char* description;
        std::vector<Answer> answers;
        int result;
        std::vector<Box> boxes;
        std::vector<const char*> paths;
        bool checked;   // the version file was read: action.lastupdate is today
    } cases[] = {
        {"1.3.0 is no newer version", {{{ok("version=1.3.0\r\n")}}}, kAnswerNo, {info}, {"version.dat"}, true},
        {"an answer in single bytes", {{bytesOf(ok("version=1.3.0\r\n")), 2}}, kAnswerNo, {info}, {"version.dat"},
         true},
        {"a version file of another form", {{{ok("<html>version=9.9.9</html>")}}}, kAnswerNo, {info},
         {"version.dat"}, true},
        {"1.3.1 is newer: an unsigned download is refused",
         {{{ok("version=1.3.1")}}, {{ok(signingFile("unsigned.exe"))}}}, kAnswerCancel, {{"Ошибка", refused}},
         {"version.dat", "pub/selk-ru.exe"}, true},
        {"2.0.0 is newer: a download changed after signing is refused",
         {{{ok("VERSION=2.0.0\r\n")}}, {{ok(signingFile("tampered.exe"))}}}, kAnswerCancel, {{"Ошибка", refused}},
         {"version.dat", "pub/selk-ru.exe"}, true},
        {"a download signed by someone else is refused",
         {{{ok("version=2.0.0")}}, {{ok(signingFile("foreign.exe"))}}}, kAnswerCancel, {{"Ошибка", refused}},
         {"version.dat", "pub/selk-ru.exe"}, true},
        // Signed by our publisher, but not a newer version of this program.
        {"an older build of ours, announced as newer, is refused",
         {{{ok("version=9.9.9")}}, {{ok(signingFile("starter-older.exe"))}}}, kAnswerCancel, {{"Ошибка", refused}},
         {"version.dat", "pub/selk-ru.exe"}, true},
        {"another product of our publisher is refused",
         {{{ok("version=9.9.9")}}, {{ok(signingFile("starter-other-product.exe"))}}}, kAnswerCancel,
         {{"Ошибка", refused}}, {"version.dat", "pub/selk-ru.exe"}, true},
        {"a program without a version resource is refused",
         {{{ok("version=9.9.9")}}, {{ok(signingFile("starter-no-version.exe"))}}}, kAnswerCancel,
         {{"Ошибка", refused}}, {"version.dat", "pub/selk-ru.exe"}, true},
        {"the download is not found",
         {{{ok("version=2.0.0")}}, {{"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"}}},
         kAnswerCancel, {{"Ошибка", noConnection}}, {"version.dat", "pub/selk-ru.exe"}, true},
        {"no Content-Length", {{{"HTTP/1.0 200 OK\r\n\r\nversion=2.0.0"}}}, kAnswerCancel,
         {{"Ошибка", noConnection}}, {"version.dat"}, false},
        {"more than announced, the rest later",
         {{{"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nversi", "on=2.0.0"}, 300}}, kAnswerCancel,
         {{"Ошибка", noConnection}}, {"version.dat"}, false},
        {"an absurd length", {{{"HTTP/1.0 200 OK\r\nContent-Length: 100000000\r\n\r\nversion=2.0.0"}, 0, true}},
         kAnswerCancel, {{"Ошибка", noConnection}}, {"version.dat"}, false},
        {"a body cut short", {{{"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nversion=2.0.0"}}}, kAnswerCancel,
         {{"Ошибка", noConnection}}, {"version.dat"}, false},
        {"a header line that never ends", {{{"HTTP/1.0 200 OK\r\nX: " + std::string(5000, 'x')}, 0, true}},
         kAnswerCancel, {{"Ошибка", noConnection}}, {"version.dat"}, false},
        {"a server that accepts and never answers: the 10 seconds run out", {{{}, 0, true}}, kAnswerCancel,
         {{"Ошибка", noConnection}}, {"version.dat"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ScriptedServer server(c.answers);
        settle(server.port());
        Drive drive{{press(6)}};
        EXPECT_EQ(runDriven(drive), c.result);
        EXPECT_EQ(drive.boxes, c.boxes);
        std::vector<std::string> expected;
        for (const char* path : c.paths) expected.push_back(request(path, server.port()));
        EXPECT_EQ(server.requests(), expected);
        EXPECT_EQ(config().value("action.lastupdate"), c.checked ? today() : "2000-01-01");
        // The check box was checked ("30" is not "no") and is stored as it stood.
        EXPECT_EQ(config().value("options.updatereminder"), "yes");
    }
}

TEST_F(UpdateDialogTest, ASignedDownloadOfOurPublisherStartsWithTheHandOverArguments) {
    const std::wstring record = temporaryFolder() + L"selk-stand-in.txt";
    const std::wstring download = temporaryFolder() + L"SELK.EXE";
    // A record left by an earlier run would otherwise be read below as if this download had been
    // started.
    DeleteFileW(record.c_str());
    // Set before the dialog runs, because a process gets its environment when it is created.
    SetEnvironmentVariableW(L"SELK_STAND_IN_RECORD", record.c_str());
    const std::string starter = signingFile("starter.exe");
    // A missing file would read as empty and be served as an empty download, so the test stops
    // here with a clearer failure.
    ASSERT_FALSE(starter.empty());
    ScriptedServer server({{{ok("version=1.3.1\r\n")}}, {{ok(starter)}, 0}});
    settle(server.port());
    Drive drive{{press(6)}};
    EXPECT_EQ(runDriven(drive), kAnswerYes);
    EXPECT_EQ(drive.boxes, std::vector<Box>{});

    std::string recorded;
    // The started program runs on its own and writes its record at some later time. The loop waits
    // up to 300 times 100 ms, that is 30 seconds, and leaves at the first record that is not
    // empty.
    for (int i = 0; i < 300 && recorded.empty(); ++i) {
        Sleep(100);
        std::ifstream in(narrow(record), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        // The record is read as UTF-16, two bytes to a character, so the byte count is halved.
        recorded = narrow(std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2));
    }
    ASSERT_FALSE(recorded.empty()) << "the download was not started";
    // The first line of the record is the command line, and what follows the line break is the
    // folder the program was started in.
    const std::string line = recorded.substr(0, recorded.find('\n'));
    const std::string folder = recorded.substr(recorded.find('\n') + 1);
    std::vector<std::string> arguments = splitCommandLine(line);
    ASSERT_FALSE(arguments.empty());
    // The first argument is the path of the started program itself, which is not part of what is
    // handed over.
    arguments.erase(arguments.begin());
    // This program's path, then its arguments but its own --update=.
    EXPECT_EQ(arguments, (std::vector<std::string>{"--update=C:\\Program Files\\Selk IRC\\Selk.exe",
                                                   "--config=my settings.cfg", "--minimize"}));
    std::string temporary = narrow(temporaryFolder());
    // The recorded folder is compared without a closing backslash, which GetTempPathW() adds.
    if (!temporary.empty() && temporary.back() == '\\') temporary.pop_back();
    // Windows paths ignore case, so the comparison does too.
    EXPECT_EQ(CompareStringOrdinal(widen(folder).c_str(), -1, widen(temporary).c_str(), -1, TRUE), CSTR_EQUAL)
        << folder;

    // What was started is what was downloaded.
    std::ifstream in(narrow(download), std::ios::binary);
    // A plain comparison inside EXPECT_TRUE keeps the bytes of a whole program out of the failure
    // message.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == starter);
    // The file cannot be deleted while this stream holds it open.
    in.close();
    // Windows does not delete a program that is still running, so the deletion is tried for up to
    // 5 seconds. The loop also ends when the file is already gone.
    for (int i = 0; i < 50 && !DeleteFileW(download.c_str()) && GetFileAttributesW(download.c_str()) != INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    DeleteFileW(record.c_str());
}

TEST_F(UpdateDialogTest, ARefusedDownloadIsDeleted) {
    const std::wstring download = temporaryFolder() + L"SELK.EXE";
    ScriptedServer server({{{ok("version=2.0.0")}}, {{ok(signingFile("broken.exe"))}}});
    settle(server.port());
    Drive drive{{press(6)}};
    EXPECT_EQ(runDriven(drive), kAnswerCancel);
    EXPECT_EQ(drive.boxes, (std::vector<Box>{{"Ошибка", loadString(16678)}}));
    // The call fails for a path that does not exist, which here means the refused file was
    // removed.
    EXPECT_EQ(GetFileAttributesW(download.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(UpdateDialogTest, NoServerListeningIsReported) {
    // A server is started only to learn a free port and is closed again by the end of the block,
    // so that the connection finds nobody listening.
    int port;
    {
        ScriptedServer closed({});
        port = closed.port();
    }
    settle(port);
    Drive drive{{press(6)}};
    EXPECT_EQ(runDriven(drive), kAnswerCancel);
    EXPECT_EQ(drive.boxes, (std::vector<Box>{{"Ошибка", loadString(16652)}}));
    EXPECT_EQ(config().value("action.lastupdate"), "2000-01-01");
}

TEST_F(UpdateDialogTest, TheDialogShowsItsTextsAndChangesItsButtonsWhenTheCheckRuns) {
    // An empty answer that is held keeps the dialog waiting, which leaves time to look at its
    // buttons during the check.
    ScriptedServer server({{{}, 0, true}});
    settle(server.port());
    config().at("options.updatereminder").setValue("no");
    std::string caption, question, checkBox, label, status, checkNow, later;
    // Each flag starts with the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool checked = true, cancelShown = true, checkNowShownAfter = true, laterShownAfter = true,
         cancelShownAfter = false;
    // The order matters: the first step reads the dialog before the check starts, and the fourth
    // must wait for the status text, because press(6) does not wait for the buttons to change. The
    // steps write to the locals above by reference.
    Drive drive{{[&](HWND d) {
                     caption = windowText(d);
                     question = itemText(d, 24637);
                     checkBox = itemText(d, 20562);
                     label = itemText(d, 24673);
                     status = itemText(d, 20579);
                     checkNow = itemText(d, 6);
                     later = itemText(d, 7);
                     checked = IsDlgButtonChecked(d, 20562) == BST_CHECKED;
                     cancelShown = IsWindowVisible(GetDlgItem(d, 2));
                     return true;
                 },
                 press(6), whenStatus("Sende..."),
                 [&](HWND d) {
                     checkNowShownAfter = IsWindowVisible(GetDlgItem(d, 6));
                     laterShownAfter = IsWindowVisible(GetDlgItem(d, 7));
                     cancelShownAfter = IsWindowVisible(GetDlgItem(d, 2)) && IsWindowEnabled(GetDlgItem(d, 2));
                     return true;
                 },
                 press(2)}};
    EXPECT_EQ(runDriven(drive), kAnswerCancel);
    EXPECT_EQ(caption, "Поиск обновлений");
    EXPECT_EQ(question, "Произвести поиск обновлений?");
    EXPECT_EQ(checkBox, "Производить поиск обновлений каждые 14 дней");
    EXPECT_EQ(label, "Процесс:");
    EXPECT_EQ(status, "");
    EXPECT_EQ(checkNow, "Искать сейчас");
    EXPECT_EQ(later, "Позже");
    EXPECT_FALSE(checked);
    EXPECT_FALSE(cancelShown);
    EXPECT_FALSE(checkNowShownAfter);
    EXPECT_FALSE(laterShownAfter);
    EXPECT_TRUE(cancelShownAfter);
    // Cancelled while waiting: no report, and the unchecked box is stored.
    EXPECT_EQ(drive.boxes, std::vector<Box>{});
    EXPECT_EQ(config().value("options.updatereminder"), "no");
    EXPECT_EQ(config().value("action.lastupdate"), "2000-01-01");
}

TEST_F(UpdateDialogTest, LaterPostponesFromToday) {
    Drive drive{{[](HWND d) {
                     // settle() left the reminder at "30", which shows as checked, so this is a
                     // real change that the dialog has to store as "no".
                     CheckDlgButton(d, 20562, BST_UNCHECKED);
                     return true;
                 },
                 press(7)}};
    // As UPDT asks for it.
    Win32Prompts prompts;
    // Opens the dialog through the prompt interface instead of calling runUpdateDialog() directly,
    // so the mapping from kUpdateDialog to the dialog is tested too.
    EXPECT_EQ(runDriven(drive, [&] { return prompts.run(kUpdateDialog); }), kAnswerNo);
    EXPECT_EQ(config().value("action.lastupdate"), today());
    EXPECT_EQ(config().value("options.updatereminder"), "no");
    EXPECT_EQ(drive.boxes, std::vector<Box>{});
}

TEST_F(UpdateDialogTest, WithoutAnUpdateServerOnlyLaterIsLeft) {
    // Besides an empty host, one with a line break, which would put a line of its own into the
    // request header. Both must be treated as no server at all.
    for (const char* host : {"", "bad host\r\nX: 1"}) {
        SCOPED_TRACE(host);
        config().at("options.updatehost").setValue(host);
        bool checkNowEnabled = true;
        Drive drive{{[&](HWND d) {
                         checkNowEnabled = enabled(d, 6);
                         return true;
                     },
                     press(6), press(7)}};
        // The press on button 6 is expected to do nothing because it is disabled, which leaves
        // button 7 to close the dialog with No and without a report.
        EXPECT_EQ(runDriven(drive), kAnswerNo);
        EXPECT_FALSE(checkNowEnabled);
        EXPECT_EQ(drive.boxes, std::vector<Box>{});
    }
}

}  // namespace
}  // namespace selk
