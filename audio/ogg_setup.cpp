// Vorbis setup header codebooks, read the way the decoder reads them, so
// that its tables stay small and its arithmetic on the header's counts
// stays in range. The decoder sizes each table as an int from products of
// the 24-bit entry count and the 16-bit dimension count, which wrap for
// large codebooks, and computes lookup table sizes through floating-point
// powers that overflow an int for large dimension counts.

#include "audio/ogg_setup.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr size_t kPacketHeaderBytes = 7;
constexpr uint32_t kCodebookSync = 0x564342;
constexpr int kMaxLookupType = 2;
// Vorbis allows codewords of up to 32 bits, but the decoder forms
// 1 << length in an int, which overflows from 31 bits: such codebooks,
// which no encoder writes, are refused.
constexpr int kMaxCodewordLength = 30;

// Most bytes the decoder's codebook tables may take in all, estimated from
// the header: per entry a length byte, a codeword and a sorted codeword and
// value; the multiplicand table and its 16-bit source values. Encoders'
// codebooks need well under 1 MiB; the decoder may hold 64 MiB in all.
constexpr uint64_t kMaxCodebookBytes = 16 * 1024 * 1024;
constexpr uint64_t kBytesPerEntry = 1 + 4 + 4 + 4;
constexpr uint64_t kBytesPerMultiplicand = 4;
constexpr uint64_t kBytesPerLookupValue = 2;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// Reads a Vorbis packet's bits, least significant first. Reading past the
// end sets `past_end` and gives zeros.
class BitReader {
public:
    BitReader(const std::vector<unsigned char> &bytes, size_t start)
        : bytes_(bytes), bit_(uint64_t(start) * 8) {}

    uint32_t Get(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit_) {
            if (bit_ >= uint64_t(bytes_.size()) * 8) {
                past_end = true;
                return 0;
            }
            if (bytes_[size_t(bit_ / 8)] >> (bit_ % 8) & 1) value |= uint32_t(1) << i;
        }
        return value;
    }

    uint64_t BitsLeft() const {
        uint64_t total = uint64_t(bytes_.size()) * 8;
        return bit_ < total ? total - bit_ : 0;
    }

    bool past_end = false;

private:
    const std::vector<unsigned char> &bytes_;
    uint64_t bit_;
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Number of bits needed to hold v (0 for 0).
int BitLength(uint32_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

// base to the power exponent, or `limit` + 1 once it passes limit.
uint64_t PowerUpTo(uint64_t base, uint32_t exponent, uint64_t limit) {
    uint64_t result = 1;
    for (uint32_t i = 0; i < exponent; ++i) {
        if (base != 0 && result > limit / base) return limit + 1;
        result *= base;
    }
    return result;
}

// The codeword lengths: a sparse or dense list of 5-bit lengths, or runs of
// increasing length when ordered.
bool SkipLengths(BitReader *bits, uint32_t entries) {
    if (bits->Get(1)) {  // ordered
        int length = int(bits->Get(5)) + 1;
        uint32_t entry = 0;
        while (entry < entries) {
            if (length > kMaxCodewordLength) return false;
            entry += bits->Get(BitLength(entries - entry));
            if (entry > entries || bits->past_end) return false;
            ++length;
        }
        return true;
    }
    bool sparse = bits->Get(1);
    // Every entry takes at least one bit: the length list must fit.
    if (entries > bits->BitsLeft()) return false;
    for (uint32_t i = 0; i < entries && !bits->past_end; ++i) {
        if (!sparse || bits->Get(1)) {
            if (int(bits->Get(5)) + 1 > kMaxCodewordLength) return false;
        }
    }
    return !bits->past_end;
}

// Reads one codebook and adds its tables' estimated size to `bytes`.
bool CheckCodebook(BitReader *bits, uint64_t *bytes) {
    if (bits->Get(24) != kCodebookSync) return false;
    uint32_t dimensions = bits->Get(16);
    uint32_t entries = bits->Get(24);
    if (bits->past_end || (dimensions == 0 && entries != 0)) return false;
    *bytes += uint64_t(entries + 1) * kBytesPerEntry;
    if (!SkipLengths(bits, entries)) return false;

    uint32_t lookupType = bits->Get(4);
    if (lookupType > kMaxLookupType) return false;
    if (lookupType == 0) return !bits->past_end;
    bits->Get(32);  // minimum value
    bits->Get(32);  // delta value
    int valueBits = int(bits->Get(4)) + 1;
    bits->Get(1);  // sequence flag
    if (bits->past_end || entries == 0) return false;

    uint64_t values;
    if (lookupType == 1) {
        // The largest r with r^dimensions <= entries; the decoder also
        // evaluates (r + 1)^dimensions as an int, from a floating-point r
        // that may be one too high.
        uint64_t r = 1, above = uint64_t(entries) + 1;  // r^d <= entries < above^d
        while (above - r > 1) {
            uint64_t middle = r + (above - r) / 2;
            (PowerUpTo(middle, dimensions, entries) <= entries ? r : above) = middle;
        }
        if (PowerUpTo(r + 2, dimensions, INT_MAX) > INT_MAX) return false;
        values = r;
        *bytes += uint64_t(entries) * dimensions * kBytesPerMultiplicand;
    } else {
        values = uint64_t(entries) * dimensions;
        *bytes += values * kBytesPerMultiplicand;
    }
    *bytes += values * kBytesPerLookupValue;
    if (*bytes > kMaxCodebookBytes) return false;
    if (values * uint64_t(valueBits) > bits->BitsLeft()) return false;
    for (uint64_t i = 0; i < values; ++i) bits->Get(valueBits);
    return !bits->past_end;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry point
// ---------------------------------------------------------------------------

bool CheckSetupCodebooks(const std::vector<unsigned char> &packet) {
    if (packet.size() < kPacketHeaderBytes) return false;
    BitReader bits(packet, kPacketHeaderBytes);
    uint32_t count = bits.Get(8) + 1;
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!CheckCodebook(&bits, &bytes) || bytes > kMaxCodebookBytes) return false;
    }
    return true;
}
