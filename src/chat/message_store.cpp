#include "chat/message_store.h"

#include <algorithm>
#include <cstring>

#include "text/utf8.h"

namespace selk {
namespace {

// The packed word of a record, lowest bits first.
struct Field {
    unsigned shift;
    unsigned bits;
};
constexpr Field kYear{0, 12}, kMonth{12, 4}, kDay{16, 5}, kDayOfWeek{21, 3}, kHour{24, 5},
    kMinute{29, 6}, kSecond{35, 6}, kMilliseconds{41, 10}, kKind{51, 8}, kStyled{59, 1};

uint64_t put(Field field, int value) {
    const int most = (1 << field.bits) - 1;
    uint64_t kept = static_cast<uint64_t>(std::clamp(value, 0, most));
    return kept << field.shift;
}

int get(Field field, uint64_t packed) {
    return static_cast<int>((packed >> field.shift) & ((uint64_t{1} << field.bits) - 1));
}

// A style change takes 5 bytes after the text: the offset (2 bytes, low first),
// the two colours and the flags; a count of 2 bytes comes first.
constexpr size_t kStyleBytes = 5;
constexpr uint8_t kBoldFlag = 1, kUnderlineFlag = 2, kReverseFlag = 4;

void writeStyle(char* out, const StyleChange& change) {
    uint8_t flags = (change.style.bold ? kBoldFlag : 0) | (change.style.underline ? kUnderlineFlag : 0) |
                    (change.style.reverse ? kReverseFlag : 0);
    const uint8_t bytes[kStyleBytes] = {static_cast<uint8_t>(change.at & 0xFF), static_cast<uint8_t>(change.at >> 8),
                                        change.style.foreground, change.style.background, flags};
    std::memcpy(out, bytes, kStyleBytes);
}

// The program's UTF-8 of the text; runs of ASCII, most of a line of chat, are
// copied as they are. out has room for three bytes a unit.
size_t encode(std::u16string_view text, char* out) {
    size_t length = 0;
    for (size_t i = 0; i < text.size();) {
        for (; i < text.size() && text[i] < 0x80; ++i) out[length++] = static_cast<char>(text[i]);
        size_t run = i;
        while (run < text.size() && text[run] >= 0x80) ++run;
        length += encodeUtf8(text.data() + i, static_cast<ptrdiff_t>(run - i), out + length, (run - i) * 3);
        i = run;
    }
    return length;
}

// Room for the style changes, at most one a unit, behind the text.
size_t styleRoom(std::span<const StyleChange> styles) {
    return styles.empty() ? 0 : 2 + std::min(styles.size(), MessageStore::kMaxUnits) * kStyleBytes;
}

// How many bytes from the start the program's coder reads and writes back the same
// (ASCII, and two- and three-byte sequences in their shortest form), up to
// kMaxUnits units; units gets their count. Nearly every line is that way to its end
// and is copied as it comes.
size_t canonicalPrefix(std::string_view bytes, size_t& units) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* p = begin;
    const auto* end = begin + bytes.size();
    size_t count = 0;
    while (p < end && count < MessageStore::kMaxUnits) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
        } else if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
                   (b != 0xE0 || p[1] >= 0xA0)) {
            p += 3;
        } else {
            break;
        }
        ++count;
    }
    units = count;
    return static_cast<size_t>(p - begin);
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

StyleChange StoredMessage::style(size_t index) const {
    uint8_t bytes[kStyleBytes];
    std::memcpy(bytes, styleBytes + index * kStyleBytes, kStyleBytes);
    StyleChange change;
    change.at = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    change.style.foreground = bytes[2];
    change.style.background = bytes[3];
    change.style.bold = (bytes[4] & kBoldFlag) != 0;
    change.style.underline = (bytes[4] & kUnderlineFlag) != 0;
    change.style.reverse = (bytes[4] & kReverseFlag) != 0;
    return change;
}

std::vector<StyleChange> StoredMessage::styles() const {
    std::vector<StyleChange> out;
    out.reserve(styleCount);
    for (size_t i = 0; i < styleCount; ++i) out.push_back(style(i));
    return out;
}

std::u16string StoredMessage::wide() const { return utf8ToUtf16(text); }

const char* MessageStore::at(uint32_t position) const {
    uint32_t relative = position - base_;
    return blocks_[relative / kBlockBytes].bytes.get() + relative % kBlockBytes;
}

uint32_t MessageStore::reserve(uint32_t bytes) {
    if (blocks_.empty()) {
        uint32_t capacity = kFirstBlockBytes;
        while (capacity < bytes) capacity *= 2;
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity});
    }
    uint32_t newest = base_ + static_cast<uint32_t>(blocks_.size() - 1) * kBlockBytes;
    uint32_t used = end_ - newest;
    // An empty line, too, starts inside a block, never at the end of a full one.
    if (kBlockBytes - used < std::max<uint32_t>(bytes, 1)) {
        // A window that filled a block is a busy one: its next block starts as
        // large as the last one grew.
        uint32_t capacity = blocks_.back().capacity;
        while (capacity < bytes) capacity *= 2;
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity});
        newest += kBlockBytes;
        end_ = newest;
        used = 0;
    }
    Block& block = blocks_.back();
    if (block.capacity - used < bytes) {
        uint32_t capacity = block.capacity;
        while (capacity - used < bytes) capacity *= 2;
        capacity = std::min(capacity, kBlockBytes);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(grown.get(), block.bytes.get(), used);
        block.bytes = std::move(grown);
        block.capacity = capacity;
    }
    uint32_t position = end_;
    end_ += bytes;
    return position;
}

uint64_t MessageStore::append(std::u16string_view text, const CalendarTime& time, int kind,
                              std::span<const StyleChange> styles) {
    size_t units = std::min(text.size(), kMaxUnits);
    if (units < text.size() && units > 0 && isHighSurrogate(text[units - 1]) && isLowSurrogate(text[units]))
        --units;
    uint32_t position = reserve(static_cast<uint32_t>(units * 3 + styleRoom(styles)));
    size_t length = encode(text.substr(0, units), at(position));
    return finish(position, length, units, time, kind, styles);
}

uint64_t MessageStore::append(std::string_view utf8, const CalendarTime& time, int kind,
                              std::span<const StyleChange> styles) {
    // A byte read alone becomes at most two; a unit at most three.
    const size_t room = std::min(utf8.size() * 2, kMaxUnits * 3);
    uint32_t position = reserve(static_cast<uint32_t>(room + styleRoom(styles)));
    char* out = at(position);
    size_t units = 0;
    size_t length = canonicalPrefix(utf8, units);
    std::memcpy(out, utf8.data(), length);
    if (length < utf8.size()) {
        // Past the last unit kept, or at bytes the coder does not write back as they
        // are: the rest as it reads them, cut as the UTF-16 form would be.
        std::u16string rest(utf8.size() - length, u'\0');
        rest.resize(decodeUtf8(utf8.substr(length), rest));
        size_t take = std::min(rest.size(), kMaxUnits - units);
        if (take == 0 && !rest.empty() && isLowSurrogate(rest[0]) && length >= 3) {
            // Cut right after a first half: it goes too.
            char16_t last = 0;
            decodeUtf8(utf8.substr(length - 3, 3), std::span<char16_t>(&last, 1));
            if (isHighSurrogate(last)) {
                length -= 3;
                --units;
            }
        }
        if (take < rest.size() && take > 0 && isHighSurrogate(rest[take - 1]) && isLowSurrogate(rest[take])) --take;
        length += encode(std::u16string_view(rest).substr(0, take), out + length);
        units += take;
    }
    return finish(position, length, units, time, kind, styles);
}

uint64_t MessageStore::finish(uint32_t position, size_t length, size_t units, const CalendarTime& time, int kind,
                              std::span<const StyleChange> styles) {
    // Only changes inside the kept text, in order, count.
    char* style = at(position) + length + 2;
    size_t kept = 0;
    uint16_t lastAt = 0;
    for (size_t i = 0; i < styles.size() && styles[i].at < units && kept < kMaxUnits; ++i) {
        if (kept > 0 && styles[i].at <= lastAt) continue;
        writeStyle(style, styles[i]);
        style += kStyleBytes;
        lastAt = styles[i].at;
        ++kept;
    }
    size_t styleBytes = 0;
    if (kept) {
        const uint8_t count[2] = {static_cast<uint8_t>(kept & 0xFF), static_cast<uint8_t>(kept >> 8)};
        std::memcpy(at(position) + length, count, 2);
        styleBytes = 2 + kept * kStyleBytes;
    }
    // The reservation was for the longest encoding; the rest goes back.
    end_ = position + static_cast<uint32_t>(length + styleBytes);

    Record record;
    record.start = position;
    record.length = static_cast<uint16_t>(length);
    record.packed = put(kYear, time.year) | put(kMonth, time.month) | put(kDay, time.day) |
                    put(kDayOfWeek, time.dayOfWeek) | put(kHour, time.hour) | put(kMinute, time.minute) |
                    put(kSecond, time.second) | put(kMilliseconds, time.milliseconds) | put(kKind, kind) |
                    put(kStyled, kept ? 1 : 0);
    records_.push_back(record);
    const uint64_t number = endNumber() - 1;
    while (records_.size() > limit_ || blocks_.size() > kMaxBlocks) dropOldest();
    return number;
}

void MessageStore::setLimit(size_t lines) {
    limit_ = std::max<size_t>(lines, 1);
    while (records_.size() > limit_) dropOldest();
}

void MessageStore::dropOldest() {
    records_.pop_front();
    ++first_;
    uint32_t kept = records_.empty() ? end_ : records_.front().start;
    while (blocks_.size() > 1 && kept - base_ >= kBlockBytes) {
        blocks_.pop_front();
        base_ += kBlockBytes;
    }
}

StoredMessage MessageStore::read(const Record& record) const {
    StoredMessage message;
    const char* text = at(record.start);
    message.text = std::string_view(text, record.length);
    const uint64_t p = record.packed;
    message.kind = get(kKind, p);
    message.time = {get(kYear, p),   get(kMonth, p),  get(kDay, p),    get(kDayOfWeek, p),
                    get(kHour, p),   get(kMinute, p), get(kSecond, p), get(kMilliseconds, p)};
    if (get(kStyled, p)) {
        uint8_t count[2];
        std::memcpy(count, text + record.length, 2);
        message.styleCount = static_cast<size_t>(count[0] | count[1] << 8);
        message.styleBytes = text + record.length + 2;
    }
    return message;
}

size_t MessageStore::heldBytes() const {
    size_t bytes = records_.size() * sizeof(Record);
    for (const Block& block : blocks_) bytes += block.capacity;
    return bytes;
}

}  // namespace selk
