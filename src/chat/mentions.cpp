#include "chat/mentions.h"

#include "chat/chat_window.h"
#include "chat/printed_line.h"
#include "chat/timestamp.h"
#include "chat/window_list.h"
#include "config/config_node.h"

namespace selk {

void Mentions::printed(WindowList& windows, const PrintedLine& line) {
    if (line.kind != kMessageEvent || line.window.kind() == kMentionsWindow) return;
    entries_.push_back({line.window.id(), std::string(line.window.captionText()), line.number, line.time,
                        std::string(line.text)});
    ChatWindow* shown = windows.find(kMentionsName);
    ListView* rows = shown ? shown->listBox() : nullptr;
    if (entries_.size() > kLimit) {
        entries_.pop_front();
        if (rows) rows->deleteString(0);
    }
    if (rows) rows->addString(rowText(entries_.back()));
}

std::string Mentions::rowText(const Mention& mention) {
    return formatTimestamp(mention.time, config().value("options.timestamp.format")) + " " + mention.window + " " +
           mention.text;
}

void Mentions::fill(ListView& rows) const {
    rows.resetContent();
    for (const Mention& mention : entries_) rows.addString(rowText(mention));
}

ChatWindow* Mentions::windowOf(WindowList& windows, size_t index) const {
    return index < entries_.size() ? windows.findById(entries_[index].windowId) : nullptr;
}

void Mentions::showLine(ChatWindow& window, uint64_t number) {
    if (MessageView* view = window.messageView(); view && window.messages().holds(number)) view->showLine(number);
}

}  // namespace selk
