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
    static constexpr size_t kBlockRows = 1024;

    struct Row {
        std::string text;
        uint64_t since = 0;   // the membership's age: smaller came first
        const UserEntry* member = nullptr;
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
    // The member's position; npos when it has no row.
    size_t position(const UserEntry* member) const;

    size_t size() const { return size_; }
    // Counting the blocks before the position: quick for the first rows, which are
    // the ones a list box shows.
    const Row& operator[](size_t position) const;

private:
    using Block = std::vector<const Row*>;
    // The block the row belongs in: the first whose last row is not before it.
    size_t blockFor(const Row& row) const;
    // The rows before the block.
    size_t rowsBefore(size_t block) const;
    size_t positionOf(const Row& row) const;
    size_t place(const Row& row);
    void unplace(const Row& row);

    std::unordered_map<const UserEntry*, Row> rows_;
    // The rows in order, in blocks of at most kBlockRows: a row comes or goes by
    // moving the pointers of one block, not of the whole list, so a names reply of
    // tens of thousands of members in no order takes no time quadratic in them.
    std::vector<Block> blocks_;
    size_t size_ = 0;
};

}  // namespace selk
