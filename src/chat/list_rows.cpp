#include "chat/list_rows.h"

#include <algorithm>

#include "chat/list_model.h"
#include "chat/nick_collation.h"

namespace selk {

std::pair<size_t, size_t> ListRows::locate(size_t position) const {
    size_t block = 0;
    for (; block + 1 < blocks_.size() && position >= blocks_[block].size(); ++block) position -= blocks_[block].size();
    return {block, position};
}

size_t ListRows::rowsBefore(size_t block) const {
    size_t rows = 0;
    for (size_t i = 0; i < block; ++i) rows += blocks_[i].size();
    return rows;
}

ListEntry& ListRows::operator[](size_t position) const {
    auto [block, at] = locate(position);
    return *blocks_[block][at];
}

size_t ListRows::lowerBound(std::string_view text) const {
    auto block = std::lower_bound(blocks_.begin(), blocks_.end(), text, [](const Block& b, std::string_view t) {
        return compareCollated(b.back()->text, t) < 0;
    });
    if (block == blocks_.end()) return size_;
    auto at = std::lower_bound(block->begin(), block->end(), text,
                               [](const std::unique_ptr<ListEntry>& e, std::string_view t) {
                                   return compareCollated(e->text, t) < 0;
                               });
    const auto index = static_cast<size_t>(block - blocks_.begin());
    return rowsBefore(index) + static_cast<size_t>(at - block->begin());
}

size_t ListRows::upperBound(std::string_view text) const {
    auto block = std::upper_bound(blocks_.begin(), blocks_.end(), text, [](std::string_view t, const Block& b) {
        return compareCollated(t, b.back()->text) < 0;
    });
    if (block == blocks_.end()) return size_;
    auto at = std::upper_bound(block->begin(), block->end(), text,
                               [](std::string_view t, const std::unique_ptr<ListEntry>& e) {
                                   return compareCollated(t, e->text) < 0;
                               });
    const auto index = static_cast<size_t>(block - blocks_.begin());
    return rowsBefore(index) + static_cast<size_t>(at - block->begin());
}

void ListRows::insert(size_t position, std::unique_ptr<ListEntry> entry) {
    if (blocks_.empty()) blocks_.emplace_back();
    auto [block, at] = locate(std::min(position, size_));
    Block& rows = blocks_[block];
    rows.insert(rows.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
    ++size_;
    if (rows.size() > kBlockRows) {
        // A full block splits in two halves, each with room to grow.
        Block upper(std::make_move_iterator(rows.begin() + static_cast<ptrdiff_t>(kBlockRows / 2)),
                    std::make_move_iterator(rows.end()));
        rows.resize(kBlockRows / 2);
        blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(block) + 1, std::move(upper));
    }
}

void ListRows::erase(size_t position) {
    auto [block, at] = locate(position);
    Block& rows = blocks_[block];
    rows.erase(rows.begin() + static_cast<ptrdiff_t>(at));
    --size_;
    if (rows.empty()) blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(block));
}

void ListRows::clear() {
    blocks_.clear();
    size_ = 0;
}

}  // namespace selk
