#include "chat/chat_window.h"

#include <algorithm>

#include "chat/chat_log.h"
#include "chat/control_codes.h"
#include "chat/formatting_codes.h"
#include "chat/line_attention.h"
#include "chat/nick_collation.h"
#include "chat/print_settings.h"
#include "chat/timestamp.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "platform/chat_host.h"
#include "platform/platform.h"
#include "platform/window_messages.h"
#include "skin/skin_color.h"
#include "text/string_names.h"
#include "text/string_table.h"
#include "text/utf8.h"

namespace selk {
namespace {

// String-table texts of the windows.
using text::kSessionStart;         // "*** начало сессии (%s)"
using text::kSessionEnd;           // "*** прекращение сессии"
using text::kTopicChanged;         // "*** %s сменил топик на: '%s'"
using text::kTopicIs;              // "*** топик '%s'"
using text::kNoTopic;              // "*** без топика"
using text::kLogNotOpened;         // "!!! лог-файл %s не открылся: ..."
using text::kLogPathTooLong;       // "!!! путь лог-файла %s длиннее 259 знаков: ..."

constexpr size_t kStringLimit = 1023;        // a string-table text used as a format
constexpr int kListBoxWidth = 120;

int32_t windowIdCounter = kFirstWindowId;

void copyCut(std::array<char, kNameLimit + 1>& out, std::string_view text) {
    text = cutText(text, kNameLimit);
    std::copy(text.begin(), text.end(), out.begin());
    out[text.size()] = '\0';
}

}  // namespace

ChatKind kindOfName(std::string_view name) {
    if (!name.empty() && (name[0] == '#' || name[0] == '&' || name[0] == '!')) return kChannelWindow;
    if (name.empty()) return kStatusWindow;
    for (const WindowKind& row : windowKinds())
        if (!row.name.empty() && equalsNoCase(name, row.name)) return row.kind;
    return kQueryWindow;
}

std::string captionOfName(std::string_view name) {
    // A '!' channel's name carries a five-character identifier after the '!'.
    if (!name.empty() && name[0] == '!') return "!" + std::string(name.size() > 6 ? name.substr(6) : "");
    return std::string(name);
}

int32_t nextWindowId() { return windowIdCounter; }

ChatWindow::ChatWindow(WindowList& list, std::string_view name) : list_(list) {
    name_ = cutText(name, kNameLimit);
    id_ = windowIdCounter++;
    kind_ = kindOfName(name_);
    const WindowKind& row = kindRow();
    copyCut(caption_, row.caption ? loadString(row.caption) : captionOfName(name_));
    active_ = true;
    const bool logged = row.conversation && config().isYes("logging.enable");
    if (logged) logFile_ = openLog(*this);
    createControls();
    // A log that is not written is said, never left to be found missing later.
    if (logged && !logFile_) {
        const std::string path = logFilePath(*this);
        printString(kMessageInternal, logPathTooLong(path) ? kLogPathTooLong : kLogNotOpened, path);
    }
    if (!name_.empty()) printSessionStart();
    // Ask the server for the channel's modes.
    if (kind_ == kChannelWindow && list_.context().executeInput)
        list_.context().executeInput(*this, "/MODE " + name_);
}

ChatWindow::~ChatWindow() {
    if (!name_.empty()) printString(kMessageInternal, kSessionEnd);
    if (kind_ == kChannelWindow && active_ && list_.context().connection)
        list_.context().connection->sendText(formatString("part %s", name_));
    listBox_.reset();
    messageView_.reset();
    post(kWindowDestroyed, static_cast<uintptr_t>(id_), 0);
    nickList_.clear();
    if (list_.current() == this) list_.setCurrent(previous_ ? previous_ : next_);
    if (list_.status() == this) list_.setStatus(nullptr);
    list_.unlink(*this);
    // The topic, the log file and the stored lines go with the members.
}

void ChatWindow::setName(std::string_view name) { name_ = cutText(name, kNameLimit); }
void ChatWindow::setCaption(std::string_view caption) { copyCut(caption_, caption); }
void ChatWindow::setKey(std::string_view key) { key_ = cutText(key, kNameLimit); }

void ChatWindow::setTopic(std::string_view topic, std::optional<std::string_view> setter) {
    topic_ = topic;
    if (setter) printString(kMessageInternal, kTopicChanged, *setter, topic_);
    else if (!topic_.empty()) printString(kMessageInternal, kTopicIs, topic_);
    else printString(kMessageInternal, kNoTopic);
}

void ChatWindow::applyModes(std::string_view modes, std::string_view argument) {
    modes = modes.substr(0, modes.find(' '));
    bool sign = true;
    bool keySeen = false;
    for (char c : modes) {
        switch (c) {
        case '+': sign = true; break;
        case '-': sign = false; break;
        case 'i': modes_.inviteOnly = sign; break;
        case 'm': modes_.moderated = sign; break;
        case 'k': modes_.keyed = sign; keySeen = true; break;
        case 'p': modes_.privateChannel = sign; break;
        case 's': modes_.secret = sign; break;
        case 'n': modes_.noExternal = sign; break;
        case 't': modes_.topicOps = sign; break;
        default: break;
        }
    }
    if (keySeen && !argument.empty()) setKey(argument);
}

void ChatWindow::show(int showCommand) {
    if (listBox_) listBox_->show(showCommand);
    if (messageView_) messageView_->show(showCommand);
}

void ChatWindow::layout(const PaneRect& rect, unsigned dpi) {
    if (listBox_ && messageView_) {
        int split = rect.right - scaleToDpi(kListBoxWidth, dpi);
        listBox_->move({split, rect.top, rect.right, rect.bottom});
        messageView_->move({rect.left, rect.top, split, rect.bottom});
    } else if (listBox_) {
        listBox_->move(rect);
    } else if (messageView_) {
        messageView_->move(rect);
    }
}

void ChatWindow::applyBackground() {
    if (!messageView_) return;
    messageView_->setBackground(skinColors()[kindRow().colors].background);
}

void ChatWindow::createControls() {
    ChatHost* parent = list_.context().mainWindow;
    if (!parent) return;
    const WindowKind& row = kindRow();
    // Only the status window is shown at once: it is the first, current window.
    if (row.view != kNoPane) messageView_ = parent->createMessageView({kind_ == kStatusWindow, row.view, &messages_});
    // A list of nick-list rows holds every member; the other lists stop at 1,023.
    if (row.list.frame != kNoPane)
        listBox_ = parent->createListView(
            {row.list.x, row.list.sorted, row.list.frame, row.list.inOrder, row.list.nickRows});
    if (listBox_ && row.list.rows == PaneRows::mentions) list_.mentions().fill(*listBox_);
    applyBackground();
    post(kLayoutMessage, kSizeRestored, 0);
}

void ChatWindow::post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (ChatHost* parent = list_.context().mainWindow) parent->post(message, wParam, lParam);
}

void ChatWindow::printSessionStart() {
    printString(kMessageInternal, kSessionStart, dateAndTime(list_.context().dateTime, platform().clock->localTime()));
}

void ChatWindow::printFormatted(int kind, std::string_view format, std::span<const FormatArg> args) {
    separatorShown_ = false;
    const CalendarTime now = list_.lineTime() ? *list_.lineTime() : platform().clock->localTime();
    size_t length = formatText(textBuffer_, format, args);
    const bool decides = kindRow().conversation;
    const PrintSettings settings = list_.printSettings().read(config(), decides, kind);
    size_t units = 0;
    if (settings.colorCodes) {
        // Read in UTF-16, where every code is one unit; the highlight test and the
        // log take the text without them.
        std::span<char16_t> wideOut(wideBuffer_.data(), kTextLimit);
        units = decodeUtf8(std::string_view(textBuffer_.data(), length), wideOut);
        units = takeFormattingCodes(wideBuffer_.data(), units, styles_);
        length = encodeUtf8(wideBuffer_.data(), static_cast<ptrdiff_t>(units), textBuffer_.data(), kTextLimit);
        textBuffer_[length] = '\0';
    } else {
        length = removeControlCodes(textBuffer_.data(), length);
        styles_.clear();
    }
    const std::string_view text(textBuffer_.data(), length);
    const ChatContext& context = list_.context();
    const std::string_view own = decides && context.ownNick ? context.ownNick() : std::string_view();
    const HighlightDecision decided = decideHighlight(kind_, text, kind, settings, own);

    messages_.setLimit(settings.scrollback);
    // With colours on the style changes count UTF-16 units of the text.
    const uint64_t number = settings.colorCodes
                                ? messages_.append(std::u16string_view(wideBuffer_.data(), units), now, decided.kind, styles_)
                                : messages_.append(text, now, decided.kind);
    list_.announce({*this, decided.kind, text, styles_, now, decided.flag, number});
    ++linesPrinted_;
}

void ChatWindow::printStringFormatted(int kind, int number, std::span<const FormatArg> args) {
    char format[kStringLimit + 1];
    size_t length = loadString(number, format, sizeof format);
    printFormatted(kind, std::string_view(format, length), args);
}

void ChatWindow::printMessage(std::string_view text, std::string_view nick) {
    print(kMessageNormal, "<%s> %s", nick, text);
}

void ChatWindow::printNotice(std::string_view text, std::string_view nick) {
    print(kMessageNotice, "-%s- %s", nick, text);
}

void ChatWindow::printSeparator() {
    if (kind_ != kStatusWindow || separatorShown_) return;
    print(kMessageInternal, "");
    separatorShown_ = true;
}

void ChatWindow::redraw() {
    // A smaller scrollback set since the last line takes effect here.
    messages_.setLimit(list_.printSettings().read(config(), false, kAllKinds).scrollback);
    linesPrinted_ = static_cast<int32_t>(messages_.size());
    if (messageView_) messageView_->clear();
}

void ChatWindow::fillNickList() {
    nickRows_.clear();
    for (const Membership& member : nickList_) nickRows_.set(member.user, nickListRow(member), member.since);
    if (!showsNickRows()) return;
    // Removing row 0 while it can be selected leaves the list unselected and
    // scrolled to its top.
    while (listBox_->setCurrentSelection(0) != -1) listBox_->deleteString(0);
    // Each row goes in at the end, in the order adding the members one by one would
    // leave them.
    for (size_t i = 0; i < nickRows_.size(); ++i) showRow(i);
}

Membership& ChatWindow::addMember(UserEntry& user) {
    Membership& member = nickList_.add(user);
    memberChanged(member);
    return member;
}

void ChatWindow::memberChanged(const Membership& member) {
    const size_t before = nickRows_.size();
    NickRows::Move move = nickRows_.set(member.user, nickListRow(member), member.since);
    showRowMove(move, before);
}

void ChatWindow::removeMember(const UserEntry& user) {
    if (!nickList_.find(user)) return;
    const size_t before = nickRows_.size();
    size_t from = nickRows_.erase(&user);
    nickList_.remove(user);
    showRowMove({from, NickRows::npos}, before);
}

void ChatWindow::clearMembers() {
    nickList_.clear();
    fillNickList();
}

void ChatWindow::showRowMove(NickRows::Move move, size_t before) {
    if (!showsNickRows()) return;
    // The list box holds the rows of nickRows_ as it was; the list itself is not
    // asked, since asking would draw it.
    // A fresh list shows its rows from the top.
    if (before == 0 && move.to != NickRows::npos) listBox_->resetContent();
    if (move.from < before) listBox_->deleteString(static_cast<int>(move.from));
    if (move.to != NickRows::npos) showRow(move.to);
}

void ChatWindow::showRow(size_t at) {
    const NickRows::Row& row = nickRows_[at];
    int taken = listBox_->insertString(static_cast<int>(at), row.text);
    if (taken >= 0 && row.member && row.member->away) listBox_->setRowDimmed(taken, true);
}

void ChatWindow::memberAwayChanged(const UserEntry& user) {
    if (!showsNickRows()) return;
    const size_t at = nickRows_.position(&user);
    if (at < nickRows_.size()) listBox_->setRowDimmed(static_cast<int>(at), user.away);
}

}  // namespace selk
