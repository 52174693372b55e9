#pragma once
// The main-window side for tests: it records every posted message in order (with
// the caption text of a kWindowOpened read at the moment it was posted) and makes
// views that show what the program's views paint.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/list_model.h"
#include "chat/print_settings.h"
#include "platform/chat_host.h"
#include "portable_ui/message_view/message_view_line.h"

namespace selk {

struct MemoryChatHost;

// One run of a line as the view paints it: a span of the view's own line builder
// (portable_ui/message_view/message_view_line.h), with its text and the face the view took.
struct ViewRun {
    std::u16string text;
    uint32_t color = 0;
    std::string face;
    friend bool operator==(const ViewRun&, const ViewRun&) = default;
};
using ShownLine = std::vector<ViewRun>;

// A view that shows what the program's view paints, without painting: the store's
// lines as its line builder makes them, over the settings it read when it was made
// or emptied, as the program's view reads them.
struct MemoryMessageView final : MessageView {
    MemoryChatHost* owner = nullptr;
    MessageViewOptions options;
    // The lines shown now, the last of them the store's newest one told; a test may
    // empty it to see only what comes next.
    std::deque<ShownLine> shown;
    uint32_t background = 0;
    int showCommand = -1;
    PaneRect rect{0, 0, 352, 384};
    int clears = 0;
    int added = 0;   // linesAdded calls
    std::optional<uint64_t> marked;   // the line showLine scrolled to and marked

    ~MemoryMessageView() override;
    void show(int command) override { showCommand = command; }
    void move(const PaneRect& r) override { rect = r; }
    void clear() override;
    void linesAdded() override;
    void showLine(uint64_t number) override { marked = number; }
    void setBackground(uint32_t color) override;
    // The settings read as the program's view reads them; at creation and clear.
    void readPresentation();

    // Everything shown, as UTF-8 ("\r" between lines).
    std::string text() const;
    // The UTF-8 text of each line.
    std::vector<std::string> lines() const;
    // The last run of the last line; an empty run when there is none.
    ViewRun lastRun() const;

private:
    void showUpTo(uint64_t end);
    PrintSettingsReader settings_;
    ViewLineBuilder builder_;
    std::string face_;
    uint64_t next_ = 0;   // the store's number after the last line shown
};

// A list view over the real list model, as the skinned list box is.
struct MemoryListView final : ListView {
    MemoryChatHost* owner = nullptr;
    ListViewOptions options;
    ListModel model;
    int showCommand = -1;
    PaneRect rect;

    ~MemoryListView() override;
    void show(int command) override { showCommand = command; }
    void move(const PaneRect& r) override { rect = r; }
    int addString(std::string_view utf8) override { return model.add(utf8); }
    int insertString(int index, std::string_view utf8) override { return model.insert(index, utf8); }
    int deleteString(int index) override { return model.remove(index); }
    int setCurrentSelection(int index) override { return model.select(index); }
    void resetContent() override { model.reset(); }
    int count() override { return model.count(); }
    std::string text(int index) override;
    bool setRowDimmed(int index, bool dimmed) override { return model.setDimmed(index, dimmed); }
    bool rowDimmed(int index) override {
        const ListEntry* row = model.entry(index);
        return row && row->dimmed;
    }
    std::vector<std::string> rows() const;
};

struct MemoryChatHost final : ChatHost {
    struct Posted {
        unsigned message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        std::string caption;   // kWindowOpened only
        friend bool operator==(const Posted&, const Posted&) = default;
    };
    std::vector<Posted> posted;
    // Posts, view creations and destructions in order, as short texts
    // (postEntry(kWindowDestroyed, 5001, 0), "destroy list", "destroy view"), for
    // order tests.
    std::vector<std::string> journal;
    // The views made, in order; an entry becomes nullptr when its view is destroyed.
    std::vector<MemoryMessageView*> messageViews;
    std::vector<MemoryListView*> listViews;
    bool refuseViews = false;   // create* give nullptr

    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    // The journal's text for a post: "post <message> <wParam> <lParam>".
    static std::string postEntry(unsigned message, uintptr_t wParam, intptr_t lParam);
    std::unique_ptr<MessageView> createMessageView(const MessageViewOptions& options) override;
    std::unique_ptr<ListView> createListView(const ListViewOptions& options) override;

    // The posted messages with that number.
    std::vector<Posted> postedOf(unsigned message) const;
};

}  // namespace selk
