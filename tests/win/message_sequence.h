#pragma once
// Window-message sequences for the Win32 tests. A recorder puts its own window
// procedure in front of each window it watches and notes every message the window
// receives, in order, and whether it came sent (straight into the procedure) or
// posted (taken off the queue and dispatched). A checker compares what one window
// saw with an expected table and, when they differ, reports the test's file and
// line with both sequences whole.
//
// An expected sequence is a table headed by the call that produces it:
//
//   // A press on the second row, sent to the list.
//   const ExpectedMessage kSecondRowChosen[] = {
//       {WM_COMMAND, kSent | kWParam, MAKEWPARAM(7, LBN_SELCHANGE)},
//   };
//   SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 16));
//   EXPECT_SEQUENCE(recorder.take(parent), kSecondRowChosen);
//
// The flags say how the message arrived (kSent, kPosted; neither: either way) and
// which fields are compared (kWParam, kLParam; the others may be anything). A row
// with a note compares the note too: what the recorder read behind a pointer in
// lParam when the message arrived (the command request of 1282, the code of
// WM_NOTIFY).
#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace selk::test {

enum MessageFlags : unsigned {
    kSent = 1u << 0,
    kPosted = 1u << 1,
    kWParam = 1u << 2,
    kLParam = 1u << 3,
};

struct ExpectedMessage {
    UINT message;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string note = {};   // compared unless empty
};

struct SeenMessage {
    HWND window;
    UINT message;
    unsigned how;   // kSent or kPosted
    WPARAM wParam;
    LPARAM lParam;
    std::string note;
};

// What a message carries behind its lParam, read while it is being delivered.
using MessageNote = std::function<std::string(UINT message, WPARAM wParam, LPARAM lParam)>;

// The program's command request of 1282 ("CODE number", " at x,y" when it has a
// position, the text in quotes when it has one) and the code of a WM_NOTIFY.
std::string programMessageNote(UINT message, WPARAM wParam, LPARAM lParam);

class MessageRecorder {
public:
    // Records the listed messages (every message when the list is empty).
    explicit MessageRecorder(std::vector<UINT> messages = {}, MessageNote note = programMessageNote);
    // Gives every window still watched its own procedure back.
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void watch(HWND window);
    // What the window saw (every watched window: nullptr), in order, kept for later.
    std::vector<SeenMessage> seen(HWND window = nullptr) const;
    // The same, and forgotten.
    std::vector<SeenMessage> take(HWND window = nullptr);
    void clear() { seen_.clear(); }

    // Called by the recording procedure.
    void record(SeenMessage message);

private:
    std::vector<UINT> messages_;
    MessageNote note_;
    std::vector<SeenMessage> seen_;
    std::vector<HWND> watched_;
};

// Handles every message queued for this thread (the recorder sees the posted ones
// arrive); the quit is put back for the loop it belongs to.
void dispatchQueued();

// Compares; on a difference adds a failure at file:line that shows where the two
// part and prints both sequences. True when they agree.
bool expectSequence(std::span<const SeenMessage> seen, std::span<const ExpectedMessage> expected,
                    const char* name, const char* file, int line);

std::string describe(const SeenMessage& message);

inline const std::span<const ExpectedMessage> kNoMessages{};

}  // namespace selk::test

#define EXPECT_SEQUENCE(seen, expected) \
    ::selk::test::expectSequence((seen), (expected), #expected, __FILE__, __LINE__)
