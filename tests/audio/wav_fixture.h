// Builds WAV files byte by byte for the decoder tests, including the broken
// ones no encoder would write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavFixture {
    std::vector<unsigned char> bytes;

    WavFixture &Tag(const char *tag) {
        bytes.insert(bytes.end(), tag, tag + 4);
        return *this;
    }
    WavFixture &U16(uint32_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
        return *this;
    }
    WavFixture &U32(uint32_t v) {
        U16(v & 0xffff);
        return U16(v >> 16);
    }
    WavFixture &Bytes(size_t count, unsigned char value = 0x5a) {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
    // "RIFF" <size> "WAVE", the file header alone. The RIFF size is left 0,
    // as streaming writers leave it.
    WavFixture &Riff() { return Tag("RIFF").U32(0).Tag("WAVE"); }
    // A "fmt " chunk of the given size whose first 16 bytes describe the
    // format; extra bytes are zero, and a smaller size cuts the fields short.
    WavFixture &Fmt(int tag, int channels, int hertz, int bits, uint32_t fmtSize = 16) {
        Tag("fmt ").U32(fmtSize);
        size_t start = bytes.size();
        FormatFields(tag, channels, hertz, bits);
        bytes.resize(start + fmtSize);
        return *this;
    }
    // The 40-byte "fmt " chunk of the extensible format (tag 0xFFFE): the 16
    // bytes above, the extension size, the valid bits, a speaker mask and the
    // sub-format GUID, whose first two bytes are the sub-format's own tag
    // (1 PCM, 3 float) and whose other fourteen are fixed.
    WavFixture &ExtensibleFmt(int channels, int hertz, int bits, int validBits, int subFormat = 1,
                              uint32_t extensionSize = 22) {
        constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
        constexpr uint32_t kFrontCentre = 0x4, kFrontLeftRight = 0x3;
        Tag("fmt ").U32(40).FormatFields(0xfffe, channels, hertz, bits);
        U16(extensionSize).U16(uint32_t(validBits));
        U32(channels == 1 ? kFrontCentre : kFrontLeftRight);
        U16(uint32_t(subFormat));
        bytes.insert(bytes.end(), kGuidTail, kGuidTail + sizeof kGuidTail);
        return *this;
    }
    // "RIFF" <size> "WAVE" and a "fmt " chunk.
    WavFixture &Header(int tag, int channels, int hertz, int bits, uint32_t fmtSize = 16) {
        return Riff().Fmt(tag, channels, hertz, bits, fmtSize);
    }
    WavFixture &Chunk(const char *tag, uint32_t size, size_t present, unsigned char value = 0x5a) {
        Tag(tag).U32(size);
        return Bytes(present, value);
    }
    WavFixture &Chunk(const char *tag, uint32_t size) { return Chunk(tag, size, size); }
    // A whole chunk followed, when its size is odd, by the zero pad byte the
    // RIFF format requires (which Chunk leaves out).
    WavFixture &PaddedChunk(const char *tag, uint32_t size, unsigned char value = 0x5a) {
        Chunk(tag, size, size, value);
        return size % 2 ? Bytes(1, 0) : *this;
    }
    // A whole chunk of bytes that differ from their neighbours, so that data
    // read from a shifted position shows.
    WavFixture &RampChunk(const char *tag, uint32_t size) {
        Tag(tag).U32(size);
        for (uint32_t i = 0; i < size; ++i) bytes.push_back(uint8_t(i * 37 + 11));
        return *this;
    }
    WavFixture &Truncate(size_t size) {
        bytes.resize(size);
        return *this;
    }

private:
    // Tag, channels, rate, byte rate, block align, bits per sample: the 16
    // bytes every "fmt " chunk starts with.
    WavFixture &FormatFields(int tag, int channels, int hertz, int bits) {
        U16(uint32_t(tag)).U16(uint32_t(channels)).U32(uint32_t(hertz));
        U32(uint32_t(hertz * channels * bits / 8)).U16(uint32_t(channels * bits / 8));
        return U16(uint32_t(bits));
    }
};

// A 16-bit PCM WAV of the given samples (interleaved when stereo).
inline std::vector<unsigned char> PcmWav16(const std::vector<int16_t> &samples, int channels,
                                           int hertz) {
    WavFixture w;
    w.Header(1, channels, hertz, 16);
    w.Tag("data").U32(uint32_t(samples.size() * 2));
    for (int16_t s : samples) w.U16(uint16_t(s));
    return w.bytes;
}
