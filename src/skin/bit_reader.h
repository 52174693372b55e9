#pragma once
// The bit stream of a deflate entry: bits least significant first within a byte,
// bytes in order. Up to 63 bits wait in a 64-bit buffer; the reader never looks
// at a byte past the end it was given.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace selk {

class BitReader {
public:
    explicit BitReader(std::span<const unsigned char> input)
        : start_(input.data()), next_(input.data()), end_(input.data() + input.size()) {}

    // Bits held in the buffer now.
    unsigned held() const { return held_; }
    // Bytes of input not yet taken into the buffer.
    size_t bytesLeft() const { return static_cast<size_t>(end_ - next_); }

    // Tops the buffer up to at least 56 bits with one unaligned load; needs
    // bytesLeft() >= 8.
    void refillFast() {
        uint64_t word;
        std::memcpy(&word, next_, sizeof word);
        buffer_ |= littleEndian(word) << held_;
        next_ += (63 - held_) >> 3;
        held_ |= 56;
    }
    // Tops the buffer up byte by byte as far as the input goes.
    void refill() {
        while (held_ <= 56 && next_ < end_) {
            buffer_ |= static_cast<uint64_t>(*next_++) << held_;
            held_ += 8;
        }
    }

    // The next n bits (n <= 32) as a number, first bit as bit 0; bits past the end
    // of the input read as zero (check held() before believing them).
    uint32_t peek(unsigned n) const { return static_cast<uint32_t>(buffer_ & ((uint64_t{1} << n) - 1)); }
    uint64_t window() const { return buffer_; }
    void consume(unsigned n) {
        buffer_ >>= n;
        held_ -= n;
    }
    // Reads n bits when they are there; false (and nothing consumed) at the end.
    bool read(unsigned n, uint32_t& value) {
        if (held_ < n) refill();
        if (held_ < n) return false;
        value = peek(n);
        consume(n);
        return true;
    }

    // Drops the bits up to the next byte boundary and gives the whole bytes still in
    // the buffer back to the input, so raw bytes can be taken from rawBytes().
    void alignToByte() {
        consume(held_ & 7);
        next_ -= held_ >> 3;
        buffer_ = 0;
        held_ = 0;
    }
    // After alignToByte(): the unread bytes, and a way to take n of them.
    std::span<const unsigned char> rawBytes() const { return {next_, bytesLeft()}; }
    void skipBytes(size_t n) { next_ += n; }

    // Whole input bytes used so far (a partly used byte counts as used).
    size_t bytesUsed() const { return static_cast<size_t>(next_ - start_) - held_ / 8; }

private:
    static uint64_t littleEndian(uint64_t word) {
        if constexpr (std::endian::native == std::endian::little) return word;
        else return __builtin_bswap64(word);
    }

    const unsigned char* start_;
    const unsigned char* next_;
    const unsigned char* end_;
    uint64_t buffer_ = 0;
    unsigned held_ = 0;
};

}  // namespace selk
