#pragma once
// The main-window side for tests: it records every posted message in order (with
// the caption text of a kWindowOpened read at the moment it was posted) and makes
// views that keep what was written into them.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chat/list_model.h"
#include "platform/chat_host.h"

namespace selk {

struct MemoryChatHost;

// One run of a line a message view was given.
struct ViewRun {
    std::u16string text;
    uint32_t color = 0;
    std::string face;
    friend bool operator==(const ViewRun&, const ViewRun&) = default;
};
using ViewLine = std::vector<ViewRun>;

struct MemoryMessageView final : MessageView {
    MemoryChatHost* owner = nullptr;
    MessageViewOptions options;
    std::vector<ViewLine> shown;   // the lines since the last clear, each as its runs
    uint32_t background = 0;
    int showCommand = -1;
    PaneRect rect{0, 0, 352, 384};
    int clears = 0;

    ~MemoryMessageView() override;
    void show(int command) override { showCommand = command; }
    void move(const PaneRect& r) override { rect = r; }
    void clear() override;
    void appendLine(std::span<const TextRun> runs) override;
    void setBackground(uint32_t color) override { background = color; }

    // Everything shown, as UTF-8 ("\r" between lines).
    std::string text() const;
    // The UTF-8 text of each line.
    std::vector<std::string> lines() const;
    // The last run of the last line; an empty run when there is none.
    ViewRun lastRun() const;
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
