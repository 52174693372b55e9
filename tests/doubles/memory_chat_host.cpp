#include "doubles/memory_chat_host.h"

#include <algorithm>

#include "config/config_node.h"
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
    ++clears;
    readPresentation();
    shown.clear();
    // Emptied, the view shows the store's lines anew, as it reads them now.
    next_ = options.store ? options.store->firstNumber() : 0;
    if (options.store) showUpTo(options.store->endNumber());
}

void MemoryMessageView::linesAdded() {
    ++added;
    if (options.store) showUpTo(options.store->endNumber());
}

void MemoryMessageView::setBackground(uint32_t color) {
    background = color;
    ViewPresentation presentation = builder_.presentation();
    presentation.background = color;
    builder_.setPresentation(std::move(presentation));
}

void MemoryMessageView::readPresentation() {
    const PrintSettings settings = settings_.read(config(), false, kAllKinds);
    face_ = std::string(settings.face);
    builder_.setPresentation(ViewPresentation::of(settings, background));
}

void MemoryMessageView::showUpTo(uint64_t end) {
    const MessageStore& store = *options.store;
    // Lines that left the store leave the view.
    while (!shown.empty() && next_ - shown.size() < store.firstNumber()) shown.pop_front();
    next_ = std::max(next_, store.firstNumber());
    ViewLine built;
    for (; next_ < end; ++next_) {
        builder_.build(store.byNumber(next_), built);
        ShownLine& line = shown.emplace_back();
        for (const ViewSpan& span : built.spans)
            line.push_back({built.text.substr(span.start, span.end - span.start), span.color, face_});
    }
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
    for (const ShownLine& line : shown) {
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
    view->readPresentation();
    messageViews.push_back(view.get());
    journal.push_back("create view");
    return view;
}

std::unique_ptr<ListView> MemoryChatHost::createListView(const ListViewOptions& options) {
    if (refuseViews) return nullptr;
    auto view = std::make_unique<MemoryListView>();
    view->owner = this;
    view->options = options;
    if (options.everyRow) view->model.setUnbounded();
    view->rect = {options.x, 0, options.x + 160, 384};
    view->model.keepOrder(options.inOrder);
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
