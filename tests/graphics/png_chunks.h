// Building PNG files byte by byte for decoder tests: chunks with their CRC,
// and image data as zlib's stored (uncompressed) blocks, so a test can make
// layouts no encoder writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png_chunks {

using Bytes = std::vector<unsigned char>;

inline std::uint32_t Crc32(const unsigned char *p, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBigEndian32(Bytes &out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(v >> shift));
}

// One chunk with its length and CRC.
inline Bytes Chunk(const char *type, const Bytes &data) {
    Bytes out;
    PutBigEndian32(out, std::uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian32(out, Crc32(typed.data(), typed.size()));
    return out;
}

// A zlib stream holding the bytes in stored blocks.
inline Bytes ZlibStored(const Bytes &raw) {
    constexpr std::size_t kMaxStoredBlock = 65535;
    Bytes out = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n =
            raw.size() - pos < kMaxStoredBlock ? raw.size() - pos : kMaxStoredBlock;
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back((unsigned char)(n & 0xff));
        out.push_back((unsigned char)(n >> 8));
        out.push_back((unsigned char)(~n & 0xff));
        out.push_back((unsigned char)((~n >> 8) & 0xff));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(out, b << 16 | a);
    return out;
}

inline Bytes Signature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}

inline Bytes HeaderData(std::uint32_t w, std::uint32_t h, int bitDepth, int colourType,
                        int interlace) {
    Bytes d;
    PutBigEndian32(d, w);
    PutBigEndian32(d, h);
    d.push_back((unsigned char)bitDepth);
    d.push_back((unsigned char)colourType);
    d.push_back(0);  // compression
    d.push_back(0);  // filter method
    d.push_back((unsigned char)interlace);
    return d;
}

}  // namespace png_chunks
