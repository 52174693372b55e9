#pragma once
// The entries of a list model in collation order, in blocks of at most
// kBlockRows: an entry comes or goes by moving the pointers of one block, so a
// nick list of 50,000 members takes a row in its middle about as quickly as one
// of 1,000.
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace selk {

struct ListEntry;

class ListRows {
public:
    static constexpr size_t kBlockRows = 1024;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Callers stay below size().
    ListEntry& operator[](size_t position) const;
    ListEntry& back() const { return *blocks_.back().back(); }
    // The first position whose entry is not before the text, and the first whose
    // entry is after it: for rows kept in collation order (a list that keeps the
    // order its rows come in never searches).
    size_t lowerBound(std::string_view text) const;
    size_t upperBound(std::string_view text) const;
    // At a position up to size().
    void insert(size_t position, std::unique_ptr<ListEntry> entry);
    void erase(size_t position);
    void clear();

private:
    using Block = std::vector<std::unique_ptr<ListEntry>>;
    // The block holding the position and the place in it; a position of size()
    // is the end of the last block.
    std::pair<size_t, size_t> locate(size_t position) const;
    size_t rowsBefore(size_t block) const;

    // No block is ever empty: the searches read each one's last entry.
    std::vector<Block> blocks_;
    size_t size_ = 0;
};

}  // namespace selk
