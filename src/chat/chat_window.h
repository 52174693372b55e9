#pragma once
// A conversation pane of the main window: the status window, a channel, a query,
// the channel list or the user list. It owns its controls (a message view, a list
// box or both), its stored lines, its log file and its nick list, and knows the
// channel state the server reports (topic, key, modes).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chat/cut_text.h"
#include "chat/format_text.h"
#include "chat/message_store.h"
#include "chat/nick_list.h"
#include "chat/nick_rows.h"
#include "chat/window_kinds.h"
#include "platform/files.h"
#include "platform/list_view.h"
#include "platform/message_view.h"
#include "platform/reference_counted.h"
#include "skin/dpi_scale.h"

namespace selk {

class WindowList;
struct PrintSettings;

// Message kinds; each selects its colour key.
enum MessageKind : int {
    kMessageNormal = 0,      // skin.message: "<%s> %s"
    kMessageSystem = 1,      // skin.message.system: server replies and numerics
    kMessageCtcp = 2,        // skin.message.ctcp
    kMessageInternal = 3,    // skin.message.intern: the client's own "***" lines
    kMessageEvent = 4,       // skin.message.event: set by print for a highlight
    kMessageMotd = 5,        // skin.message.motd
    kMessageNotice = 6,      // skin.message.notice: "-%s- %s"
    kMessageAction = 7,      // skin.message.action
    kMessageTimestamp = 8,   // skin.message.timestamp: the timestamp prefix only
};

inline constexpr size_t kNameLimit = 63;       // names, captions, keys
inline constexpr size_t kTextLimit = 4095;     // one formatted line
inline constexpr int kFirstWindowId = 5000;

// The channel modes i, m, k, p, s, n, t as last reported.
struct ChannelModes {
    bool inviteOnly = false, moderated = false, keyed = false, privateChannel = false;
    bool secret = false, noExternal = false, topicOps = false;
};

// The kind a window of that name gets, tested in this order: '#', '&' or '!' first
// -> channel; empty -> status; the name of a kind's row (ASCII case-insensitive,
// byte 1 + "List", byte 1 + "User") -> that kind; anything else -> query.
ChatKind kindOfName(std::string_view name);
// The tab caption of a channel or query: the name, and for a '!' channel "!" and the
// name from its seventh character on ("!" alone when it is shorter).
std::string captionOfName(std::string_view name);

class ChatWindow : public RefCounted<ChatWindow> {
public:
    // The count starts at 1; Release destroys the window at 0, in this order: the session-end line (logged too), "part" for an
    // active channel, the controls, kWindowDestroyed, the nick list, the current
    // role handed to the left neighbour (else the right one), the unlinking.

    ChatWindow(const ChatWindow&) = delete;
    ChatWindow& operator=(const ChatWindow&) = delete;

    ChatWindow* previous() const { return previous_; }
    ChatWindow* next() const { return next_; }
    WindowList& windowList() const { return list_; }

    int32_t kind() const { return kind_; }
    const WindowKind& kindRow() const { return windowKind(kind_); }
    int32_t id() const { return id_; }
    int32_t linesPrinted() const { return linesPrinted_; }

    // The window's session is open: set at creation and by reopening, cleared when
    // the connection is lost or the channel is left.
    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }

    const std::string& name() const { return name_; }
    // NUL-terminated; its address stays the same for the window's life.
    const char* caption() const { return caption_.data(); }
    std::string_view captionText() const { return caption_.data(); }
    const std::string& key() const { return key_; }
    const std::string& topic() const { return topic_; }
    const ChannelModes& modes() const { return modes_; }
    // Each cut to 63 bytes.
    void setName(std::string_view name);
    void setCaption(std::string_view caption);
    void setKey(std::string_view key);

    // Replaces the topic and prints it (16394 with a setter, 16395, or 16396 when
    // there is neither a setter nor a topic), kind 3.
    void setTopic(std::string_view topic, std::optional<std::string_view> setter = std::nullopt);
    // "+mk-t": the mode letters up to the end or the first space, each setting its
    // flag to the current sign; a 'k' of either sign with a non-empty argument
    // stores the argument as the key.
    void applyModes(std::string_view modes, std::string_view argument = {});

    NickList& nickList() { return nickList_; }
    ListView* listBox() const { return listBox_.get(); }
    MessageView* messageView() const { return messageView_.get(); }
    bool hasLog() const { return logFile_ != nullptr; }
    File* logFile() const { return logFile_.get(); }
    const MessageStore& messages() const { return messages_; }
    bool separatorShown() const { return separatorShown_; }

    // Platform show command (kShowHide, kShowShow) for both controls.
    void show(int showCommand);
    // With both controls the list box takes the rightmost 120 pixels at 96 DPI,
    // scaled to the window's.
    void layout(const PaneRect& rect, unsigned dpi = kBaseDpi);
    void applyBackground();

    // Formats with printf conventions (the program's own formats only), removes the
    // control codes, decides the highlight, stores the line and announces it as one
    // PrintedLine to the window list's listeners (the view, the log, the main
    // window's notice, ...). The view shows it with its timestamp and colours.
    template <typename... Args>
    void print(int kind, std::string_view format, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        printFormatted(kind, format, std::span<const FormatArg>(list, sizeof...(Args)));
    }
    // print with the string-table text of that number as the format.
    template <typename... Args>
    void printString(int kind, int number, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        printStringFormatted(kind, number, std::span<const FormatArg>(list, sizeof...(Args)));
    }
    void printFormatted(int kind, std::string_view format, std::span<const FormatArg> args);
    void printStringFormatted(int kind, int number, std::span<const FormatArg> args);
    // "<%s> %s", kind 0.
    void printMessage(std::string_view text, std::string_view nick);
    // "-%s- %s", kind 6.
    void printNotice(std::string_view text, std::string_view nick);
    // Status window only: one empty line, unless the last output already was one.
    void printSeparator();
    // Shows the stored lines again, the view reading the settings anew: their kinds'
    // current colours, the times they were printed at. Logs nothing, announces nothing.
    void redraw();

    // Empties the list box row by row from the top and adds a row per member.
    void fillNickList();
    // The nick list's members, each change followed by its one row in the list box,
    // which shows every one of them in the order of nickRows().
    // A member joins (or is there already); its row shows its marks at the time.
    Membership& addMember(UserEntry& user);
    // A member's name or marks changed, or it was added to nickList() directly: its
    // row follows.
    void memberChanged(const Membership& member);
    // A member leaves; nothing when the user is none.
    void removeMember(const UserEntry& user);
    // Every member leaves (the list box empties as fillNickList does).
    void clearMembers();
    // The user went away or came back: its row, if shown, is drawn dimmed or not.
    void memberAwayChanged(const UserEntry& user);
    const NickRows& nickRows() const { return nickRows_; }

private:
    friend class WindowList;
    friend class RefCounted<ChatWindow>;
    ChatWindow(WindowList& list, std::string_view name);
    ~ChatWindow();

    void createControls();
    void printSessionStart();
    void post(unsigned message, uintptr_t wParam, intptr_t lParam);
    bool showsNickRows() const { return listBox_ && kindRow().list.nickRows; }
    // The list box follows one row's move in nickRows_, which holds before rows.
    void showRowMove(NickRows::Move move, size_t before);
    // Row at of nickRows_ into the list box at that index, dimmed when its member is away.
    void showRow(size_t at);

    WindowList& list_;
    ChatWindow* previous_ = nullptr;
    ChatWindow* next_ = nullptr;
    NickList nickList_;
    NickRows nickRows_;
    std::unique_ptr<ListView> listBox_;
    std::unique_ptr<File> logFile_;
    int32_t kind_ = kQueryWindow;
    int32_t id_ = 0;
    int32_t linesPrinted_ = 0;
    bool active_ = true;
    ChannelModes modes_;
    MessageStore messages_;
    std::string topic_;
    std::string name_;
    std::array<char, kNameLimit + 1> caption_{};
    std::string key_;
    std::array<char, kTextLimit + 1> textBuffer_{};
    std::unique_ptr<MessageView> messageView_;
    std::array<char16_t, kTextLimit + 1> wideBuffer_{};
    std::vector<StyleChange> styles_;   // of the line being printed, with options.colors on
    bool separatorShown_ = true;
};

// The next id a new window will get (ids start at 5000 and are never reused).
int32_t nextWindowId();

}  // namespace selk
