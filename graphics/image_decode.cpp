// Image decoding for LoadImageData. The bytes are read whole and their PNG
// chunk layout is checked first: files whose chunks overrun the file are
// refused, zero-length data chunks are dropped (they carry no pixels, and
// the decoder mishandles one that comes first), the palette of a paletted
// image is widened to 256 entries (see image_decode.h), and the rest goes
// to stb_image.
#include "graphics/image_decode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <stb_image.h>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkHeaderBytes = 8;  // length, type
constexpr std::size_t kChunkCrcBytes = 4;

// IHDR: 13 data bytes, the colour type at offset 9; type 3 is paletted.
constexpr std::size_t kHeaderDataBytes = 13;
constexpr std::size_t kColourTypeOffset = 9;
constexpr unsigned char kPalettedColour = 3;

// A palette holds at most 256 entries of 3 bytes.
constexpr std::size_t kPaletteEntryBytes = 3;
constexpr std::size_t kPaletteMaxEntries = 256;

// Ask the decoder for the file's own component count.
constexpr int kOwnComponents = 0;

// Bytes read from a file per step.
constexpr std::size_t kReadBlockBytes = 64 * 1024;

// ---------------------------------------------------------------------------
// PNG chunk walk
// ---------------------------------------------------------------------------

std::uint32_t ReadBigEndian32(const unsigned char *p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

bool IsPng(const unsigned char *bytes, std::size_t size) {
    return size >= sizeof kPngSignature &&
           std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

void PutBigEndian32(std::vector<unsigned char> &out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

std::uint32_t Crc32(const unsigned char *p, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool IsChunk(const unsigned char *chunk, const char *type) {
    return std::memcmp(chunk + 4, type, 4) == 0;
}

bool IsEmptyDataChunk(const unsigned char *chunk) {
    return ReadBigEndian32(chunk) == 0 && IsChunk(chunk, "IDAT");
}

// A palette chunk the decoder accepts (whole entries, 1 to 256 of them)
// that declares fewer than 256 entries. An empty palette stays as it is, so
// the decoder still refuses it.
bool IsShortPalette(const unsigned char *chunk) {
    std::size_t length = ReadBigEndian32(chunk);
    return IsChunk(chunk, "PLTE") && length > 0 && length % kPaletteEntryBytes == 0 &&
           length < kPaletteEntryBytes * kPaletteMaxEntries;
}

// True when a whole chunk header starting at pos lies within the bytes and
// its data and CRC do too; *next is then the position after the chunk.
bool WholeChunkAt(std::size_t size, const unsigned char *bytes, std::size_t pos,
                  std::size_t *next) {
    if (size - pos < kChunkHeaderBytes) return false;
    std::size_t length = ReadBigEndian32(bytes + pos);
    std::size_t rest = size - pos - kChunkHeaderBytes;
    if (length > rest || rest - length < kChunkCrcBytes) return false;
    *next = pos + kChunkHeaderBytes + length + kChunkCrcBytes;
    return true;
}

bool IsEndChunk(const unsigned char *chunk) {
    return IsChunk(chunk, "IEND");
}

// The chunk layout of a PNG, from the signature up to and including IEND.
struct ChunkScan {
    bool whole = false;           // every chunk up to IEND lies within the bytes
    bool hasEmptyData = false;    // some IDAT chunk has length 0
    bool paletted = false;        // IHDR declares a paletted image
    bool shortPalette = false;    // ... whose PLTE has fewer than 256 entries
    bool longAlpha = false;       // ... and a tRNS longer than its PLTE
    std::size_t endOfChunks = 0;  // position after IEND

    bool NeedsRewrite() const { return hasEmptyData || (paletted && shortPalette); }
};

// Notes what one whole chunk tells about the palette. The decoder refuses
// a tRNS with more entries than the PLTE before it; once the palette is
// widened it could no longer tell, so such files are marked here.
void ScanPaletteChunk(const unsigned char *chunk, std::size_t *paletteEntries, ChunkScan *scan) {
    const std::size_t length = ReadBigEndian32(chunk);
    if (IsChunk(chunk, "IHDR") && length == kHeaderDataBytes) {
        scan->paletted = chunk[kChunkHeaderBytes + kColourTypeOffset] == kPalettedColour;
    } else if (IsChunk(chunk, "PLTE")) {
        *paletteEntries = length / kPaletteEntryBytes;
        if (IsShortPalette(chunk)) scan->shortPalette = true;
    } else if (IsChunk(chunk, "tRNS") && scan->paletted && *paletteEntries > 0 &&
               length > *paletteEntries) {
        scan->longAlpha = true;
    }
}

// A chunk that declares more bytes than the file holds makes the file
// undecodable, but the decoder reserves memory for the declared length
// before it notices: a file of a few hundred bytes could ask for gigabytes.
// Such files, and files without IEND, are refused here.
ChunkScan ScanChunks(const unsigned char *bytes, std::size_t size) {
    ChunkScan scan;
    std::size_t pos = sizeof kPngSignature, next = 0, paletteEntries = 0;
    while (WholeChunkAt(size, bytes, pos, &next)) {
        if (IsEmptyDataChunk(bytes + pos)) scan.hasEmptyData = true;
        ScanPaletteChunk(bytes + pos, &paletteEntries, &scan);
        bool end = IsEndChunk(bytes + pos);
        pos = next;
        if (end) {
            scan.whole = true;
            scan.endOfChunks = pos;
            break;
        }
    }
    return scan;
}

// The palette chunk widened to 256 entries: the declared entries, then
// opaque black. With a tRNS chunk the added entries stay opaque, as
// entries past the end of tRNS always are.
void AppendWidenedPalette(const unsigned char *chunk, std::vector<unsigned char> &out) {
    const std::size_t length = ReadBigEndian32(chunk);
    std::vector<unsigned char> typed(chunk + 4, chunk + kChunkHeaderBytes + length);
    typed.resize(4 + kPaletteEntryBytes * kPaletteMaxEntries, 0);
    PutBigEndian32(out, static_cast<std::uint32_t>(typed.size() - 4));
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian32(out, Crc32(typed.data(), typed.size()));
}

// A copy of the PNG without its zero-length IDAT chunks and, in a paletted
// image, with every short palette widened; whatever follows IEND is kept
// as it is.
std::vector<unsigned char> Rewritten(const unsigned char *bytes, std::size_t size,
                                     const ChunkScan &scan) {
    std::vector<unsigned char> out(bytes, bytes + sizeof kPngSignature);
    std::size_t pos = sizeof kPngSignature, next = 0;
    while (pos < scan.endOfChunks && WholeChunkAt(size, bytes, pos, &next)) {
        const unsigned char *chunk = bytes + pos;
        if (scan.paletted && IsShortPalette(chunk)) {
            AppendWidenedPalette(chunk, out);
        } else if (!IsEmptyDataChunk(chunk)) {
            out.insert(out.end(), chunk, bytes + next);
        }
        pos = next;
    }
    out.insert(out.end(), bytes + pos, bytes + size);
    return out;
}

unsigned char *DecodeWithStb(const unsigned char *bytes, std::size_t size, int *width, int *height,
                             int *depth) {
    if (size == 0 || size > kImageFileMaxBytes) return nullptr;
    int w = 0, h = 0, n = 0;
    unsigned char *pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, kOwnComponents);
    if (!pixels) return nullptr;
    *width = w;
    *height = h;
    *depth = n;
    return pixels;
}

}  // namespace

// ---------------------------------------------------------------------------
// Decoding
// ---------------------------------------------------------------------------

unsigned char *graphics_DecodeImage(const unsigned char *bytes, std::size_t size, int *width,
                                    int *height, int *depth) {
    if (!bytes || !IsPng(bytes, size)) return nullptr;
    ChunkScan scan = ScanChunks(bytes, size);
    if (!scan.whole || scan.longAlpha) return nullptr;
    if (scan.NeedsRewrite()) {
        std::vector<unsigned char> cleaned = Rewritten(bytes, size, scan);
        return DecodeWithStb(cleaned.data(), cleaned.size(), width, height, depth);
    }
    return DecodeWithStb(bytes, size, width, height, depth);
}

unsigned char *graphics_DecodeImageFile(FILE *file, int *width, int *height, int *depth) {
    std::vector<unsigned char> bytes;
    unsigned char block[kReadBlockBytes];
    for (;;) {
        std::size_t got = std::fread(block, 1, sizeof block, file);
        if (bytes.size() + got > kImageFileMaxBytes) return nullptr;
        bytes.insert(bytes.end(), block, block + got);
        if (got < sizeof block) break;
    }
    if (std::ferror(file)) return nullptr;
    return graphics_DecodeImage(bytes.data(), bytes.size(), width, height, depth);
}
