#include "chat/nick_rows.h"

#include <algorithm>

#include "chat/nick_collation.h"

namespace selk {
namespace {

bool before(const NickRows::Row* a, const NickRows::Row* b) {
    int order = compareCollated(a->text, b->text);
    return order != 0 ? order < 0 : a->since < b->since;
}

}  // namespace

size_t NickRows::blockFor(const Row& row) const {
    auto at = std::lower_bound(blocks_.begin(), blocks_.end(), &row,
                               [](const Block& block, const Row* r) { return before(block.back(), r); });
    // Past every row: the last block takes it.
    if (at == blocks_.end() && !blocks_.empty()) --at;
    return static_cast<size_t>(at - blocks_.begin());
}

size_t NickRows::rowsBefore(size_t block) const {
    size_t rows = 0;
    for (size_t i = 0; i < block; ++i) rows += blocks_[i].size();
    return rows;
}

const NickRows::Row& NickRows::operator[](size_t position) const {
    for (const Block& block : blocks_) {
        if (position < block.size()) return *block[position];
        position -= block.size();
    }
    return *blocks_.back().back();   // past the end: callers stay below size()
}

size_t NickRows::positionOf(const Row& row) const {
    if (blocks_.empty()) return npos;
    const size_t b = blockFor(row);
    const Block& block = blocks_[b];
    auto at = std::lower_bound(block.begin(), block.end(), &row, before);
    // Two members never share an age, so the row is the one found.
    if (at == block.end() || *at != &row) return npos;
    return rowsBefore(b) + static_cast<size_t>(at - block.begin());
}

size_t NickRows::place(const Row& row) {
    // No block is ever empty: blockFor reads each one's last row.
    if (blocks_.empty()) {
        blocks_.push_back({&row});
        size_ = 1;
        return 0;
    }
    const size_t b = blockFor(row);
    Block& block = blocks_[b];
    auto at = std::lower_bound(block.begin(), block.end(), &row, before);
    const size_t inBlock = static_cast<size_t>(at - block.begin());
    block.insert(at, &row);
    ++size_;
    if (block.size() > kBlockRows) {
        // A full block splits in two halves.
        Block upper(block.begin() + kBlockRows / 2, block.end());
        block.resize(kBlockRows / 2);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    }
    return rowsBefore(b) + inBlock;
}

void NickRows::unplace(const Row& row) {
    if (blocks_.empty()) return;
    const size_t b = blockFor(row);
    Block& block = blocks_[b];
    auto at = std::lower_bound(block.begin(), block.end(), &row, before);
    if (at == block.end() || *at != &row) return;
    block.erase(at);
    --size_;
    if (block.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
}

NickRows::Move NickRows::set(const UserEntry* member, std::string_view text, uint64_t since) {
    auto [it, added] = rows_.try_emplace(member);
    Row& row = it->second;
    Move move;
    if (!added) {
        if (row.text == text && row.since == since) return move;
        move.from = positionOf(row);
        if (move.from != npos) unplace(row);
    }
    row.text = text;
    row.since = since;
    row.member = member;
    move.to = place(row);
    return move;
}

size_t NickRows::erase(const UserEntry* member) {
    auto it = rows_.find(member);
    if (it == rows_.end()) return npos;
    size_t position = positionOf(it->second);
    if (position != npos) unplace(it->second);
    rows_.erase(it);
    return position;
}

size_t NickRows::position(const UserEntry* member) const {
    auto it = rows_.find(member);
    return it == rows_.end() ? npos : positionOf(it->second);
}

void NickRows::clear() {
    blocks_.clear();
    rows_.clear();
    size_ = 0;
}

}  // namespace selk
