// WAV decoding: reads a PCM RIFF/WAVE stream chunk by chunk and returns the
// bytes of its "data" chunk.
//
// Chunks before "fmt " (JUNK, bext, LIST and the like) are skipped, and so
// is the pad byte that follows a chunk of odd size. The format is plain PCM
// (tag 1) or the extensible format (tag 0xFFFE) with the PCM sub-format.
//
// The file is trusted for nothing: a chunk size larger than what remains of
// the file is refused before anything is allocated, and a format header with
// no channels or fewer than 8 bits per sample is refused before it is used
// as a divisor.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/audio_data.h"

namespace {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr uint32_t kFormatTagPcm = 1;
constexpr uint32_t kFormatTagExtensible = 0xfffe;
// Bytes of the fmt chunk fields every format has: tag, channels, rate, byte
// rate, block align, bits per sample.
constexpr uint32_t kPcmFmtSize = 16;
// Bytes of the extensible fmt chunk: the fields above, then the extension
// size, valid bits per sample, speaker mask and the 16-byte sub-format GUID.
constexpr uint32_t kExtensibleFmtSize = 40;
// Bytes of the extension that follow the extension size field.
constexpr uint32_t kExtensibleExtensionSize = 22;
// The PCM sub-format GUID 00000001-0000-0010-8000-00aa00389b71 as stored.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr uint32_t kMinBitsPerSample = 8;
constexpr uint32_t kBitsPerByte = 8;
// Chunk names are four printable ASCII characters.
constexpr unsigned char kFirstPrintable = 0x20, kLastPrintable = 0x7e;
// A failed read counts as this value, as if the bytes were all ones.
constexpr uint32_t kFailedRead = 0xffffffffu;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

struct PcmFormat {
    uint32_t channels = 0;
    uint32_t hertz = 0;
    uint32_t bits = 0;  // per sample, as stored
};

// ---------------------------------------------------------------------------
// Stream helpers
// ---------------------------------------------------------------------------

uint32_t Read16(FILE *file) {
    unsigned char b[2];
    if (fread(b, 1, 2, file) != 2) return kFailedRead;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8;
}

uint32_t Read32(FILE *file) {
    unsigned char b[4];
    if (fread(b, 1, 4, file) != 4) return kFailedRead;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool ReadTag(FILE *file, const char *expected) {
    char tag[4];
    return fread(tag, 1, 4, file) == 4 && memcmp(tag, expected, 4) == 0;
}

// Bytes between the stream position and the end of the file.
long Remaining(FILE *file) {
    long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0) return 0;
    long end = ftell(file);
    fseek(file, here, SEEK_SET);
    return end > here ? end - here : 0;
}

// Skips size bytes; false when the file ends first (the stream is then left
// at its end).
bool Skip(FILE *file, uint32_t size) {
    if (long(size) > Remaining(file)) {
        fseek(file, 0, SEEK_END);
        return false;
    }
    return fseek(file, long(size), SEEK_CUR) == 0;
}

bool PlausibleTag(const unsigned char tag[4]) {
    for (int i = 0; i < 4; ++i) {
        if (tag[i] < kFirstPrintable || tag[i] > kLastPrintable) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Chunks
// ---------------------------------------------------------------------------

// Reads the next chunk's tag. After a chunk of odd size the RIFF format puts
// a pad byte, but some writers leave it out, so both positions are possible.
// The position without the pad byte is tried first: the pad byte is zero, so
// in a file that has it a tag read from there starts with a zero byte and is
// never plausible, and the walk moves on by one byte. The other order would
// go wrong on files without the pad byte whenever the low byte of the next
// chunk's size happens to be printable, as the shifted tag would then pass.
// When neither position holds a plausible tag the unshifted one is kept, as
// chunk sizes were taken before pad bytes were known.
bool ReadChunkTag(FILE *file, bool afterOddChunk, unsigned char tag[4]) {
    if (fread(tag, 1, 4, file) != 4 || feof(file)) return false;
    if (!afterOddChunk || PlausibleTag(tag)) return true;
    int next = fgetc(file);
    if (next == EOF) return true;
    unsigned char shifted[4] = {tag[1], tag[2], tag[3], static_cast<unsigned char>(next)};
    if (PlausibleTag(shifted)) {
        memcpy(tag, shifted, 4);
        return true;
    }
    return fseek(file, -1, SEEK_CUR) == 0;
}

// Reads the body of the extensible fmt chunk past its first 16 bytes: the
// sub-format must be PCM, the container a whole number of bytes and the
// valid bits between 1 and the container's. Samples with fewer valid bits
// sit in the high bits of their container and play as they are.
bool ReadExtensibleFields(FILE *file, uint32_t fmtSize, uint32_t bits) {
    if (fmtSize < kExtensibleFmtSize) return false;
    uint32_t extensionSize = Read16(file);
    uint32_t validBits = Read16(file);
    Read32(file);  // speaker mask
    unsigned char subFormat[sizeof kPcmSubFormat];
    if (fread(subFormat, 1, sizeof subFormat, file) != sizeof subFormat) return false;
    if (extensionSize == kFailedRead || extensionSize < kExtensibleExtensionSize) return false;
    if (memcmp(subFormat, kPcmSubFormat, sizeof subFormat) != 0) return false;
    if (bits % kBitsPerByte != 0) return false;
    return validBits != kFailedRead && validBits >= 1 && validBits <= bits;
}

// Reads a fmt chunk body of fmtSize bytes; the stream is then at its end.
bool ReadFormat(FILE *file, uint32_t fmtSize, PcmFormat *format) {
    if (fmtSize < kPcmFmtSize || long(fmtSize) > Remaining(file)) return false;
    uint32_t tag = Read16(file);
    uint32_t channels = Read16(file);
    uint32_t hertz = Read32(file);
    Read32(file);  // byte rate
    Read16(file);  // block align
    uint32_t bits = Read16(file);
    if (tag == kFailedRead || channels == kFailedRead || hertz == kFailedRead ||
        bits == kFailedRead) {
        return false;
    }
    uint32_t fieldsRead = kPcmFmtSize;
    if (tag == kFormatTagExtensible) {
        if (!ReadExtensibleFields(file, fmtSize, bits)) return false;
        fieldsRead = kExtensibleFmtSize;
    } else if (tag != kFormatTagPcm) {
        return false;
    }
    if (!Skip(file, fmtSize - fieldsRead)) return false;
    if (channels == 0 || bits < kMinBitsPerSample) return false;
    format->channels = channels;
    format->hertz = hertz;
    format->bits = bits;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Decoder
// ---------------------------------------------------------------------------

unsigned char *DecodeWav(FILE *file, DecodedAudio *out) {
    if (!ReadTag(file, "RIFF")) return nullptr;
    Read32(file);  // RIFF size: not needed
    if (!ReadTag(file, "WAVE")) return nullptr;

    PcmFormat format;
    bool haveFormat = false;
    bool afterOddChunk = false;
    // Every turn reads at least a tag and a size, so the walk ends with the
    // file.
    for (;;) {
        unsigned char tag[4];
        if (!ReadChunkTag(file, afterOddChunk, tag)) return nullptr;
        uint32_t size = Read32(file);
        if (size == kFailedRead && feof(file)) return nullptr;
        afterOddChunk = size % 2 != 0;
        if (memcmp(tag, "fmt ", 4) == 0 && !haveFormat) {
            if (!ReadFormat(file, size, &format)) return nullptr;
            haveFormat = true;
            continue;
        }
        if (memcmp(tag, "data", 4) != 0) {
            if (!Skip(file, size)) return nullptr;
            continue;
        }
        // Samples before their format cannot be read.
        if (!haveFormat) return nullptr;
        // A data chunk that claims more than the file holds can never be
        // read whole; walking on from it would only reach the end.
        if (long(size) > Remaining(file) || long(size) > kMaxDecodedAudioBytes) return nullptr;
        unsigned char *data = static_cast<unsigned char *>(malloc(size ? size : 1));
        if (!data) return nullptr;
        if (fread(data, 1, size, file) != size) {
            free(data);
            return nullptr;
        }
        uint32_t bytesPerSample = format.bits / kBitsPerByte;
        out->length = int(size / (format.channels * bytesPerSample));
        out->channels = int(format.channels);
        out->format = int(bytesPerSample);
        out->hertz = int(format.hertz);
        return data;
    }
}
