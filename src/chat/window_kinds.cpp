#include "chat/window_kinds.h"

#include <array>

#include "text/string_names.h"

namespace selk {
namespace {

// Captions (string-table numbers).
using text::kStatusCaption;        // "Статус"
using text::kChannelListCaption;   // "список каналов"
using text::kUserListCaption;      // "список пользователей"
using text::kMentionsCaption;      // "Упоминания"

// Status and query windows are framed and coloured as "swnd", channels as "cwnd",
// the nick list as "pwnd" and the lists as "lwnd".
constexpr WindowKind kWindowKinds[] = {
    {.kind = kStatusWindow, .caption = kStatusCaption, .view = kFrameSwnd, .colors = kColorSwnd, .icon = 16},
    {.kind = kChannelWindow,
     .conversation = true,
     .shownWhenOpened = true,
     .view = kFrameCwnd,
     .colors = kColorCwnd,
     .list = {.frame = kFramePwnd, .x = 352, .sorted = true, .nickRows = true, .rows = PaneRows::members},
     .icon = 17,
     .menu = {.modes = true, .closable = true}},
    {.kind = kQueryWindow,
     .conversation = true,
     .view = kFrameSwnd,
     .colors = kColorSwnd,
     .icon = 18,
     .menu = {.userEntries = true, .closable = true}},
    {.kind = kChannelListWindow,
     .name = kChannelListName,
     .caption = kChannelListCaption,
     .colors = kColorLwnd,
     .list = {.frame = kFrameLwnd, .rows = PaneRows::channels},
     .icon = 19,
     .menu = {.refresh = "COLI", .closable = true}},
    {.kind = kUserListWindow,
     .name = kUserListName,
     .caption = kUserListCaption,
     .colors = kColorLwnd,
     .list = {.frame = kFrameLwnd, .nickRows = true, .rows = PaneRows::users},
     .icon = 20,
     .menu = {.refresh = "COUS", .closable = true}},
    {.kind = kMentionsWindow,
     .name = kMentionsName,
     .caption = kMentionsCaption,
     .colors = kColorLwnd,
     .list = {.frame = kFrameLwnd, .inOrder = true, .rows = PaneRows::mentions},
     .icon = 19,
     .menu = {.closable = true}},
};

constexpr std::array<std::string_view, 5> kFrameElements{"", "pwnd", "swnd", "cwnd", "lwnd"};

constexpr bool rowsFollowTheKinds() {
    for (size_t i = 0; i < std::size(kWindowKinds); ++i)
        if (kWindowKinds[i].kind != static_cast<ChatKind>(i)) return false;
    return true;
}
static_assert(rowsFollowTheKinds(), "a window kind's row is at its value");

}  // namespace

std::string_view paneFrameElementName(intptr_t frame) {
    if (frame < 0 || static_cast<size_t>(frame) >= kFrameElements.size()) return {};
    return kFrameElements[static_cast<size_t>(frame)];
}

std::span<const WindowKind> windowKinds() { return kWindowKinds; }

const WindowKind& windowKind(int32_t kind) {
    if (kind < 0 || static_cast<size_t>(kind) >= std::size(kWindowKinds)) return kWindowKinds[kQueryWindow];
    return kWindowKinds[static_cast<size_t>(kind)];
}

}  // namespace selk
