// Ogg page handling for tests that rebuild a Vorbis file with different
// header packets: splits a file into its three header packets and the audio
// pages after them, and lays packets out on fresh pages again.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A Vorbis file taken apart: the identification, comment and setup packets,
// the stream's serial number, and the bytes of every page after the headers.
struct OggHeaders {
    Bytes packets[3];
    uint32_t serial = 0;
    Bytes audioPages;
};

// Splits a file whose header pages carry only header packets (as oggenc
// writes them). False when the file does not look like that.
inline bool SplitOggHeaders(const Bytes &file, OggHeaders *out) {
    size_t at = 0;
    int packet = 0;
    while (packet < 3) {
        if (at + 27 > file.size() || memcmp(&file[at], "OggS", 4) != 0) return false;
        if (at == 0) memcpy(&out->serial, &file[14], 4);
        size_t segments = file[at + 26];
        size_t data = at + 27 + segments;
        for (size_t i = 0; i < segments; ++i) {
            size_t size = file[at + 27 + i];
            if (packet >= 3 || data + size > file.size()) return false;
            out->packets[packet].insert(out->packets[packet].end(), &file[data],
                                        &file[data] + size);
            data += size;
            if (size < 255) ++packet;
        }
        at = data;
    }
    out->audioPages.assign(file.begin() + long(at), file.end());
    return true;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, no reflection,
// zero initial value.
inline uint32_t OggCrc(const unsigned char *bytes, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint32_t(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Writes packets one after another on pages of at most 255 segments, with a
// zero granule position (they are header packets). The first page gets
// `firstFlags`; a page that starts inside a packet is marked continued.
// Returns the next page sequence number.
inline uint32_t WriteOggPages(const std::vector<const Bytes *> &packets, uint32_t serial,
                              uint32_t sequence, unsigned char firstFlags, Bytes *out) {
    std::vector<unsigned char> lacing;
    Bytes body;
    bool continued = false, first = true;
    auto flush = [&](bool nextContinued) {
        Bytes page = {'O', 'g', 'g', 'S', 0, 0};
        page[5] = static_cast<unsigned char>((first ? firstFlags : 0) | (continued ? 1 : 0));
        page.resize(page.size() + 8, 0);  // granule position
        for (uint32_t v : {serial, sequence++, 0u})
            for (int i = 0; i < 4; ++i) page.push_back(static_cast<unsigned char>(v >> (8 * i)));
        page.push_back(static_cast<unsigned char>(lacing.size()));
        page.insert(page.end(), lacing.begin(), lacing.end());
        page.insert(page.end(), body.begin(), body.end());
        uint32_t crc = OggCrc(page.data(), page.size());
        for (int i = 0; i < 4; ++i)
            page[22 + size_t(i)] = static_cast<unsigned char>(crc >> (8 * i));
        out->insert(out->end(), page.begin(), page.end());
        lacing.clear();
        body.clear();
        continued = nextContinued;
        first = false;
    };
    for (const Bytes *packet : packets) {
        size_t left = packet->size();
        const unsigned char *p = packet->data();
        for (;;) {
            size_t size = left < 255 ? left : 255;
            lacing.push_back(static_cast<unsigned char>(size));
            body.insert(body.end(), p, p + size);
            p += size;
            left -= size;
            bool more = size == 255;  // a full segment: the packet goes on
            if (lacing.size() == 255) flush(more);
            if (!more) break;
        }
    }
    if (!lacing.empty()) flush(false);
    return sequence;
}
