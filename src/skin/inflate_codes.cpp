#include "skin/inflate_codes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "skin/deflate_format.h"

namespace selk {
namespace {

// The fast loop refills with one 8-byte load, and its match copies move whole words,
// so they may write up to kCopySlack bytes past a match's end.
constexpr size_t kFastInputBytes = 8;
constexpr size_t kCopySlack = 24;
constexpr size_t kFastOutputRoom = deflate::kMaxMatch + kCopySlack;

void copyMatchFast(unsigned char* out, size_t distance, unsigned length) {
    const unsigned char* from = out - distance;
    unsigned char* const end = out + length;
    if (distance >= 8) {
        // Each 8-byte load reads only bytes already written, even when the copy
        // overlaps its own output. Most matches are short: three words without a
        // test first.
        std::memcpy(out, from, 8);
        std::memcpy(out + 8, from + 8, 8);
        std::memcpy(out + 16, from + 16, 8);
        out += 24;
        from += 24;
        while (out < end) {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        }
    } else if (distance == 1) {
        std::memset(out, *from, length);
    } else {
        // A short period: [from, out) repeats it a whole number of times, so copying
        // all of it again keeps the pattern and doubles its length each time.
        while (static_cast<size_t>(end - out) > static_cast<size_t>(out - from)) {
            const size_t chunk = static_cast<size_t>(out - from);
            std::memcpy(out, from, chunk);
            out += chunk;
        }
        std::memcpy(out, from, static_cast<size_t>(end - out));
    }
}

// Decodes while at least kFastInputBytes of input and kFastOutputRoom of output are
// left, without checking each bit and byte; nothing when the careful loop must go on.
std::optional<CodesEnd> decodeFast(BitReader& reader, InflateOutput& out, const HuffmanTable& literals,
                                   const HuffmanTable& distances) {
    if (out.buffer.size() < kFastOutputRoom) return std::nullopt;
    BitReader bits = reader;  // a local copy stays in registers
    unsigned char* const base = out.buffer.data();
    const size_t limit = out.buffer.size() - kFastOutputRoom;
    size_t pos = out.position;
    const HuffmanSlot* const lit = literals.slots.data();
    const uint64_t litMask = (uint64_t{1} << literals.rootBits) - 1;
    const HuffmanSlot* const dist = distances.exists() ? distances.slots.data() : nullptr;
    const uint64_t distMask = (uint64_t{1} << distances.rootBits) - 1;

    std::optional<CodesEnd> end;
    // One refill holds the longest length and distance with their extra bits
    // (15 + 5 + 15 + 13 = 48 bits).
    while (pos <= limit && bits.bytesLeft() >= kFastInputBytes) {
        bits.refillFast();
        HuffmanSlot s = lit[bits.window() & litMask];
        if (s.op > kOpLiteral) {
            if (s.op == kOpInvalid) { end = CodesEnd::invalidCode; break; }
            bits.consume(s.bits);
            s = lit[s.value + bits.peek(s.op - kOpSubTable)];
            if (s.op == kOpInvalid) { end = CodesEnd::invalidCode; break; }
        }
        bits.consume(s.bits);
        if (s.op == kOpLiteral) {
            base[pos++] = static_cast<unsigned char>(s.value);
            // A second literal usually fits in what is left of the buffer.
            HuffmanSlot t = lit[bits.window() & litMask];
            if (t.op == kOpLiteral) {
                bits.consume(t.bits);
                base[pos++] = static_cast<unsigned char>(t.value);
            }
            continue;
        }
        if (s.op == kOpEndOfBlock) { end = CodesEnd::endOfBlock; break; }
        const unsigned length = s.value + bits.peek(s.op);
        bits.consume(s.op);
        if (!dist) { end = CodesEnd::noDistances; break; }
        s = dist[bits.window() & distMask];
        if (s.op > kOpLiteral) {
            if (s.op == kOpInvalid) { end = CodesEnd::invalidCode; break; }
            bits.consume(s.bits);
            s = dist[s.value + bits.peek(s.op - kOpSubTable)];
            if (s.op == kOpInvalid) { end = CodesEnd::invalidCode; break; }
        }
        bits.consume(s.bits);
        const size_t distance = s.value + bits.peek(s.op);
        bits.consume(s.op);
        if (distance > pos) { end = CodesEnd::distanceTooFar; break; }
        copyMatchFast(base + pos, distance, length);
        pos += length;
    }
    // Bytes a chunked copy wrote past the output position are not output yet.
    std::memset(base + pos, 0, std::min(kCopySlack, out.buffer.size() - pos));
    out.position = pos;
    reader = bits;
    return end;
}

// Reads the extra bits of a length or distance.
bool readExtra(BitReader& bits, const HuffmanSlot& s, size_t& value) {
    uint32_t extra = 0;
    if (s.op && !bits.read(s.op, extra)) return false;
    value = s.value + extra;
    return true;
}

CodesEnd decodeCareful(BitReader& bits, InflateOutput& out, const HuffmanTable& literals,
                       const HuffmanTable& distances) {
    for (;;) {
        HuffmanSlot s;
        switch (readSymbol(bits, literals, s)) {
        case SymbolRead::ok: break;
        case SymbolRead::invalid: return CodesEnd::invalidCode;
        case SymbolRead::inputEnded: return CodesEnd::inputEnded;
        }
        if (s.op == kOpLiteral) {
            if (out.room() == 0) return CodesEnd::outputFull;
            out.buffer[out.position++] = static_cast<unsigned char>(s.value);
            continue;
        }
        if (s.op == kOpEndOfBlock) return CodesEnd::endOfBlock;
        size_t length = 0, distance = 0;
        if (!readExtra(bits, s, length)) return CodesEnd::inputEnded;
        if (!distances.exists()) return CodesEnd::noDistances;
        switch (readSymbol(bits, distances, s)) {
        case SymbolRead::ok: break;
        case SymbolRead::invalid: return CodesEnd::invalidCode;
        case SymbolRead::inputEnded: return CodesEnd::inputEnded;
        }
        if (!readExtra(bits, s, distance)) return CodesEnd::inputEnded;
        if (distance > out.position) return CodesEnd::distanceTooFar;
        const size_t n = std::min(length, out.room());
        unsigned char* to = out.buffer.data() + out.position;
        for (size_t i = 0; i < n; ++i) to[i] = *(to + i - distance);
        out.position += n;
        if (n < length) return CodesEnd::outputFull;
    }
}

}  // namespace

SymbolRead readSymbol(BitReader& bits, const HuffmanTable& table, HuffmanSlot& slot) {
    bits.refill();
    HuffmanSlot s = table.slots[bits.peek(table.rootBits)];
    if (s.op > kOpLiteral && s.op != kOpInvalid) {
        if (bits.held() < s.bits) return SymbolRead::inputEnded;
        bits.consume(s.bits);
        bits.refill();
        s = table.slots[s.value + bits.peek(s.op - kOpSubTable)];
    }
    // Bits past the end read as zero: believe a slot only when its bits are there.
    if (bits.held() < s.bits) return SymbolRead::inputEnded;
    if (s.op == kOpInvalid) return SymbolRead::invalid;
    bits.consume(s.bits);
    slot = s;
    return SymbolRead::ok;
}

CodesEnd decodeCodes(BitReader& bits, InflateOutput& out, const HuffmanTable& literals,
                     const HuffmanTable& distances) {
    if (auto end = decodeFast(bits, out, literals, distances)) return *end;
    return decodeCareful(bits, out, literals, distances);
}

}  // namespace selk
