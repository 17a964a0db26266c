// Ogg Vorbis setup headers: codebooks whose sizes would overflow the
// decoder's int arithmetic are refused before the decoder reads them. The
// files are an encoded tone whose setup packet is replaced by one holding a
// single codebook.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/audio_data.h"
#include "tests/audio/ogg_pages.h"
#include "tests/audio/test_files.h"
#include "tests/audio/tone.h"
#include "tests/audio/wav_fixture.h"

namespace {

// Packs values into bytes least significant bit first, as Vorbis does.
class BitWriter {
public:
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i, ++bit_) {
            if (bit_ % 8 == 0) bytes.push_back(0);
            if (value >> i & 1) bytes.back() |= static_cast<unsigned char>(1 << (bit_ % 8));
        }
    }
    Bytes bytes;

private:
    size_t bit_ = 0;
};

int BitLength(uint32_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

// A setup packet with one codebook: `entries` codewords all of length
// `length` (written as one ordered run) and a lookup table of the given
// type whose values are all zero.
Bytes SetupPacket(uint32_t dimensions, uint32_t entries, int length, int lookupType,
                  uint32_t lookupValues) {
    BitWriter w;
    for (char c : std::string("\x05vorbis")) w.Put(uint8_t(c), 8);
    w.Put(0, 8);  // one codebook
    w.Put(0x564342, 24);
    w.Put(dimensions, 16);
    w.Put(entries, 24);
    w.Put(1, 1);  // ordered
    w.Put(uint32_t(length - 1), 5);
    w.Put(entries, BitLength(entries));
    w.Put(uint32_t(lookupType), 4);
    w.Put(0, 32);  // minimum value
    w.Put(0, 32);  // delta value
    w.Put(0, 4);   // one bit per value
    w.Put(0, 1);
    w.Put(0, int(lookupValues));
    w.Put(0, 64);  // room for what the decoder reads next
    return w.bytes;
}

TEST(OggSetup, CodebooksThatOverflowTheDecodersArithmeticAreRefused) {
    ScratchDir dir;
    std::string wav = dir.Write("tone.wav", PcmWav16(SineTone(4000, 1, 22050, 440, 0.5), 1, 22050));
    std::string ogg = dir.File("tone.ogg");
    std::string command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
    ASSERT_EQ(system(command.c_str()), 0) << command;
    OggHeaders tone;
    ASSERT_TRUE(SplitOggHeaders(ReadFile(ogg), &tone));

    struct {
        const char *name;
        uint32_t dimensions, entries;
        int length;
        uint32_t lookupValues;
    } cases[] = {
        // 2^36 for (r + 1)^dimensions, taken as an int.
        {"one entry of 36 dimensions", 36, 1, 1, 1},
        // 4 * 2^20 * 1025 bytes of multiplicands, taken as an int: 4 MiB,
        // then filled with 4 GiB.
        {"multiplicand table wrapping to 4 MiB", 1025, 1 << 20, 20, 2},
    };
    for (const auto &c : cases) {
        Bytes file;
        uint32_t sequence = WriteOggPages({&tone.packets[0]}, tone.serial, 0, 2, &file);
        Bytes setup = SetupPacket(c.dimensions, c.entries, c.length, 1, c.lookupValues);
        WriteOggPages({&tone.packets[1], &setup}, tone.serial, sequence, 0, &file);
        std::string path = dir.Write("setup.ogg", file);
        FILE *f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        DecodedAudio out;
        unsigned char *data = DecodeOgg(f, &out);
        fclose(f);
        EXPECT_EQ(data, nullptr) << c.name;
        free(data);
    }
}

}  // namespace
