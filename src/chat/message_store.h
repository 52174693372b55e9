#pragma once
// The lines a chat window has printed, kept so that the window can be redrawn whole
// and its message view can paint any of them. A line is its text in UTF-8 (a line
// of chat is mostly ASCII and Cyrillic, one or two bytes a character), the local
// time it was printed at, its kind after highlighting and, when it was printed with
// colours on, where its style changes; a record of 16 bytes points at it.
//
// The texts lie one after another in blocks of 64 KiB; the newest block starts at a
// few hundred bytes and grows as it fills, so a window with a few lines holds
// little. A window keeps at most its limit of lines (options.scrollback): the
// oldest leave, and a block goes when its last line has gone. Logs are written
// elsewhere and keep everything.
//
// Lines are numbered from 0 in the order they were printed. A number is never
// given twice, so what the view holds by number (its top line, a selection, a found
// line) keeps naming that line, and a line that has left is known to be gone.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chat/formatting_codes.h"
#include "platform/clock.h"

namespace selk {

// One stored line as read from the store; the text and the style changes stay
// valid until the line leaves the store.
struct StoredMessage {
    std::string_view text;   // UTF-8, as the program's coder writes UTF-16
    int kind = 0;
    CalendarTime time;       // year, month, day, day of week, hour ... milliseconds
    size_t styleCount = 0;
    const char* styleBytes = nullptr;   // where the style changes lie, behind the text

    StyleChange style(size_t index) const;
    std::vector<StyleChange> styles() const;
    // The text in UTF-16, as it was given to the store.
    std::u16string wide() const;
};

class MessageStore {
public:
    static constexpr size_t kMaxUnits = 4095;            // UTF-16 units of a line
    static constexpr size_t kDefaultLimit = 100000;      // lines, options.scrollback
    static constexpr uint32_t kBlockBytes = 1u << 16;
    static constexpr uint32_t kFirstBlockBytes = 256;
    // Beyond this much text held the oldest lines leave whatever the limit says, so
    // a window never holds more than this of text.
    static constexpr size_t kMaxBlocks = 16384;           // 1 GiB

    MessageStore() = default;
    MessageStore(const MessageStore&) = delete;
    MessageStore& operator=(const MessageStore&) = delete;

    // Keeps at most kMaxUnits units of the text (never half of a surrogate pair)
    // and the style changes that fall inside it; then the oldest lines leave while
    // there are more than the limit. Returns the line's number.
    uint64_t append(std::u16string_view text, const CalendarTime& time, int kind,
                    std::span<const StyleChange> styles = {});
    // The same for UTF-8 text, kept as the program's coder reads it: what the UTF-16
    // form would keep of decodeUtf8(text). Text that is already in that form, as
    // nearly every line is, is copied as it comes.
    uint64_t append(std::string_view text, const CalendarTime& time, int kind,
                    std::span<const StyleChange> styles = {});
    // At least 1; lines beyond it leave at once, oldest first.
    void setLimit(size_t lines);
    size_t limit() const { return limit_; }

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    // The numbers of the oldest line kept and of the next line to come.
    uint64_t firstNumber() const { return first_; }
    uint64_t endNumber() const { return first_ + records_.size(); }
    bool holds(uint64_t number) const { return number >= first_ && number < endNumber(); }

    // By position, 0 the oldest line kept.
    StoredMessage operator[](size_t index) const { return read(records_[index]); }
    // By number; the number must be held.
    StoredMessage byNumber(uint64_t number) const { return (*this)[static_cast<size_t>(number - first_)]; }

    // The message view's layout slot: how many rows the line takes at the view's
    // width. The view keeps it in the record, so wrapping costs no array of its own;
    // it belongs to the view's cache, not to the line, and so may be written through
    // a const store. 0 until the view has wrapped the line.
    uint16_t rows(uint64_t number) const { return records_[static_cast<size_t>(number - first_)].rows; }
    void setRows(uint64_t number, uint16_t rows) const {
        records_[static_cast<size_t>(number - first_)].rows = rows;
    }

    // Bytes held by the blocks (taken or not) and the records.
    size_t heldBytes() const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = StoredMessage;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const MessageStore* store, size_t index) : store_(store), index_(index) {}
        StoredMessage operator*() const { return (*store_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

    private:
        const MessageStore* store_ = nullptr;
        size_t index_ = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    // 16 bytes: where the text is, its length, the layout slot, and the time, kind
    // and style flag packed into 64 bits.
    struct Record {
        uint32_t start = 0;          // position of the text in the blocks
        uint16_t length = 0;         // bytes of text
        mutable uint16_t rows = 0;   // the view's layout slot
        uint64_t packed = 0;
    };
    static_assert(sizeof(Record) == 16);

    struct Block {
        std::unique_ptr<char[]> bytes;
        uint32_t capacity = 0;
    };

    StoredMessage read(const Record& record) const;
    const char* at(uint32_t position) const;
    char* at(uint32_t position) { return const_cast<char*>(std::as_const(*this).at(position)); }
    // Room for `bytes` at the end of the newest block (a new block when they do not
    // fit in what is left of its 64 KiB); returns the position.
    uint32_t reserve(uint32_t bytes);
    void dropOldest();
    // The style changes behind the text and the record.
    uint64_t finish(uint32_t position, size_t length, size_t units, const CalendarTime& time, int kind,
                    std::span<const StyleChange> styles);

    std::deque<Record> records_;
    std::deque<Block> blocks_;
    uint32_t base_ = 0;   // position of blocks_.front(); positions count modulo 2^32
    uint32_t end_ = 0;    // position after the last byte taken
    uint64_t first_ = 0;
    size_t limit_ = kDefaultLimit;
};

}  // namespace selk
