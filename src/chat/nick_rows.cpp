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

size_t NickRows::positionOf(const Row& row) const {
    auto at = std::lower_bound(order_.begin(), order_.end(), &row, before);
    // Two members never share an age, so the row is the one found.
    return at != order_.end() && *at == &row ? static_cast<size_t>(at - order_.begin()) : npos;
}

size_t NickRows::place(const Row& row) {
    auto at = std::lower_bound(order_.begin(), order_.end(), &row, before);
    size_t position = static_cast<size_t>(at - order_.begin());
    order_.insert(at, &row);
    return position;
}

NickRows::Move NickRows::set(const UserEntry* member, std::string_view text, uint64_t since) {
    auto [it, added] = rows_.try_emplace(member);
    Row& row = it->second;
    Move move;
    if (!added) {
        if (row.text == text && row.since == since) return move;
        move.from = positionOf(row);
        if (move.from != npos) order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(move.from));
    }
    row.text = text;
    row.since = since;
    move.to = place(row);
    return move;
}

size_t NickRows::erase(const UserEntry* member) {
    auto it = rows_.find(member);
    if (it == rows_.end()) return npos;
    size_t position = positionOf(it->second);
    if (position != npos) order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position));
    rows_.erase(it);
    return position;
}

void NickRows::clear() {
    order_.clear();
    rows_.clear();
}

}  // namespace selk
