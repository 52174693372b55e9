#include "doubles/memory_chat_host.h"

#include <algorithm>

#include "platform/window_messages.h"
#include "text/utf8.h"

namespace selk {

MemoryMessageView::~MemoryMessageView() {
    if (!owner) return;
    owner->journal.push_back("destroy view");
    std::replace(owner->messageViews.begin(), owner->messageViews.end(), this,
                 static_cast<MemoryMessageView*>(nullptr));
}

void MemoryMessageView::clear() {
    shown.clear();
    ++clears;
}

void MemoryMessageView::appendLine(std::span<const TextRun> runs) {
    ViewLine& line = shown.emplace_back();
    for (const TextRun& run : runs) line.push_back({std::u16string(run.text), run.color, std::string(run.face)});
}

std::string MemoryMessageView::text() const {
    std::vector<std::string> each = lines();
    std::string all;
    for (size_t i = 0; i < each.size(); ++i) {
        if (i > 0) all += '\r';
        all += each[i];
    }
    return all;
}

std::vector<std::string> MemoryMessageView::lines() const {
    std::vector<std::string> out;
    for (const ViewLine& line : shown) {
        std::u16string text;
        for (const ViewRun& run : line) text += run.text;
        out.push_back(utf16ToUtf8(text));
    }
    return out;
}

ViewRun MemoryMessageView::lastRun() const {
    return shown.empty() || shown.back().empty() ? ViewRun{} : shown.back().back();
}

MemoryListView::~MemoryListView() {
    if (!owner) return;
    owner->journal.push_back("destroy list");
    std::replace(owner->listViews.begin(), owner->listViews.end(), this,
                 static_cast<MemoryListView*>(nullptr));
}

std::string MemoryListView::text(int index) {
    const ListEntry* entry = model.entry(index);
    return entry ? entry->text : std::string();
}

std::vector<std::string> MemoryListView::rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < model.count(); ++i) out.push_back(model.entry(i)->text);
    return out;
}

void MemoryChatHost::post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    Posted p{message, wParam, lParam, {}};
    // The caption lives in the window; read it while it surely exists.
    if (message == kWindowOpened && lParam) p.caption = reinterpret_cast<const char*>(lParam);
    posted.push_back(p);
    journal.push_back(postEntry(message, wParam, lParam));
}

std::string MemoryChatHost::postEntry(unsigned message, uintptr_t wParam, intptr_t lParam) {
    return "post " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
}

std::unique_ptr<MessageView> MemoryChatHost::createMessageView(const MessageViewOptions& options) {
    if (refuseViews) return nullptr;
    auto view = std::make_unique<MemoryMessageView>();
    view->owner = this;
    view->options = options;
    messageViews.push_back(view.get());
    journal.push_back("create view");
    return view;
}

std::unique_ptr<ListView> MemoryChatHost::createListView(const ListViewOptions& options) {
    if (refuseViews) return nullptr;
    auto view = std::make_unique<MemoryListView>();
    view->owner = this;
    view->options = options;
    view->rect = {options.x, 0, options.x + 160, 384};
    listViews.push_back(view.get());
    journal.push_back("create list");
    return view;
}

std::vector<MemoryChatHost::Posted> MemoryChatHost::postedOf(unsigned message) const {
    std::vector<Posted> out;
    for (const Posted& p : posted) {
        if (p.message == message) out.push_back(p);
    }
    return out;
}

}  // namespace selk
