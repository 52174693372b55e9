#pragma once
// The rows of a channel's nick list in the order its list box shows them: by the
// nick collation, and among rows that collate equal, the member who came first
// first (where adding the members one by one, newest first, to the sorted list box
// puts them). A member that comes, goes or changes moves one row; the position it
// takes or leaves is what the list box is told.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace selk {

class UserEntry;

class NickRows {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    struct Row {
        std::string text;
        uint64_t since = 0;   // the membership's age: smaller came first
    };

    // The member's row is now the text: the position it left (npos when it had
    // none) and the position it takes; both npos when it was that row already.
    struct Move {
        size_t from = npos;
        size_t to = npos;
    };
    Move set(const UserEntry* member, std::string_view text, uint64_t since);
    // The position the member's row had; npos when it had none.
    size_t erase(const UserEntry* member);
    void clear();

    size_t size() const { return order_.size(); }
    const Row& operator[](size_t position) const { return *order_[position]; }

private:
    size_t positionOf(const Row& row) const;
    size_t place(const Row& row);

    std::unordered_map<const UserEntry*, Row> rows_;
    std::vector<const Row*> order_;
};

}  // namespace selk
