// WAV decoding: a table of fixtures, well-formed and broken, decoded from
// files through the extension-picking entry point, and the files that load
// compared with sox's reading of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "audio/audio_data.h"
#include "tests/audio/test_files.h"
#include "tests/audio/wav_fixture.h"

namespace {

// Whether sox opens a file the decoder loads. It refuses a few that players
// may still have: a chunk without its pad byte, and extensible samples with
// fewer valid bits than their container.
enum class Sox { kReads, kRefuses };

struct WavCase {
    const char *name;
    std::vector<unsigned char> bytes;
    bool loads;
    DecodedAudio expect;
    size_t dataOffset;  // where the data bytes start in the file
    Sox sox;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const WavCase &c, std::ostream *os) {
    *os << c.name;
}

WavCase Loads(const char *name, WavFixture w, int length, int channels, int format, int hertz,
              Sox sox = Sox::kReads) {
    // The data chunk's bytes are the file's last `length * channels * format` bytes.
    size_t dataBytes = size_t(length) * size_t(channels) * size_t(format);
    return {name, w.bytes, true, {length, channels, format, hertz}, w.bytes.size() - dataBytes,
            sox};
}

WavCase Fails(const char *name, WavFixture w) {
    return {name, w.bytes, false, {}, 0, Sox::kRefuses};
}

// An extensible header whose sub-format starts as PCM's does but whose
// GUID's last byte differs.
WavFixture ForeignGuid() {
    WavFixture w;
    w.Riff().ExtensibleFmt(1, 22050, 16, 16);
    w.bytes.back() ^= 1;
    return w.Chunk("data", 64);
}

std::vector<WavCase> Cases() {
    return {
        // 44100 bytes of mono 16-bit data at 22050 Hz are 22050 frames.
        Loads("mono16", WavFixture().Header(1, 1, 22050, 16).Chunk("data", 44100), 22050, 1, 2,
              22050),
        Loads("stereo16", WavFixture().Header(1, 2, 44100, 16).Chunk("data", 400), 100, 2, 2,
              44100),
        Loads("mono8", WavFixture().Header(1, 1, 11025, 8).Chunk("data", 300), 300, 1, 1, 11025),
        Loads("stereo8", WavFixture().Header(1, 2, 8000, 8).Chunk("data", 300), 150, 2, 1, 8000),
        Loads("list_before_data",
              WavFixture().Header(1, 1, 22050, 16).Chunk("LIST", 26, 26, 0x11).Chunk("data", 64),
              32, 1, 2, 22050),
        Loads("extended_fmt", WavFixture().Header(1, 1, 22050, 16, 18).Chunk("data", 8), 4, 1, 2,
              22050),
        // A writer that leaves out the pad byte after an odd chunk.
        Loads("odd_chunk_unpadded",
              WavFixture().Header(1, 1, 22050, 16).Chunk("fact", 3).Chunk("data", 10), 5, 1, 2,
              22050, Sox::kRefuses),
        Loads("empty_data", WavFixture().Header(1, 1, 22050, 16).Chunk("data", 0), 0, 1, 2, 22050),
        // An odd chunk followed by its pad byte, as RIFF writers leave it:
        // after the format and before it.
        Loads("odd_chunk_padded",
              WavFixture().Header(1, 1, 22050, 16).PaddedChunk("LIST", 27).RampChunk("data", 64),
              32, 1, 2, 22050),
        Loads("odd_chunks_padded_both_sides",
              WavFixture()
                  .Riff()
                  .PaddedChunk("bext", 603, 0x20)
                  .Fmt(1, 2, 44100, 16)
                  .PaddedChunk("fact", 3)
                  .PaddedChunk("LIST", 5, 0x41)
                  .RampChunk("data", 400),
              100, 2, 2, 44100),
        // Without pad bytes, even where the byte after an odd chunk's tag,
        // size and body is printable (the low byte of 100 is 'd').
        Loads("odd_chunks_unpadded_printable_size",
              WavFixture()
                  .Header(1, 1, 8000, 8)
                  .Chunk("fact", 3)
                  .Chunk("LIST", 7, 7, 0x41)
                  .RampChunk("data", 100),
              100, 1, 1, 8000, Sox::kRefuses),
        // Chunks that recording tools put before the format.
        Loads(
            "junk_before_fmt",
            WavFixture().Riff().Chunk("JUNK", 28, 28, 0).Fmt(1, 1, 48000, 16).RampChunk("data", 96),
            48, 1, 2, 48000),
        Loads("list_before_fmt",
              WavFixture()
                  .Riff()
                  .Chunk("LIST", 26, 26, 0x11)
                  .Fmt(1, 2, 11025, 8)
                  .RampChunk("data", 50),
              25, 2, 1, 11025),
        // The extensible format tag with the PCM sub-format.
        Loads("extensible_mono16",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 16, 16).RampChunk("data", 64), 32, 1, 2,
              22050),
        Loads("extensible_stereo8",
              WavFixture().Riff().ExtensibleFmt(2, 8000, 8, 8).RampChunk("data", 60), 30, 2, 1,
              8000),
        Loads("extensible_12_of_16_bits",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 16, 12).RampChunk("data", 64), 32, 1, 2,
              22050, Sox::kRefuses),
        Loads("extensible_after_junk_padded",
              WavFixture()
                  .Riff()
                  .PaddedChunk("JUNK", 31, 0)
                  .ExtensibleFmt(2, 44100, 16, 16)
                  .PaddedChunk("LIST", 9, 0x33)
                  .RampChunk("data", 40),
              10, 2, 2, 44100),
        Fails("float_format_tag", WavFixture().Header(3, 1, 22050, 32).Chunk("data", 64)),
        Fails("not_riff", WavFixture().Tag("RIFX").U32(0).Tag("WAVE")),
        Fails("not_wave", WavFixture().Tag("RIFF").U32(0).Tag("AVI ").Tag("fmt ")),
        Fails("no_fmt_first", WavFixture().Tag("RIFF").U32(0).Tag("WAVE").Chunk("data", 8)),
        Fails("empty_file", WavFixture()),
        Fails("truncated_riff", WavFixture().Header(1, 1, 22050, 16).Truncate(6)),
        Fails("truncated_fmt", WavFixture().Header(1, 1, 22050, 16).Truncate(30)),
        Fails("truncated_chunk_tag",
              WavFixture().Header(1, 1, 22050, 16).Chunk("data", 8).Truncate(38)),
        Fails("truncated_data", WavFixture().Header(1, 1, 22050, 16).Chunk("data", 1000, 500)),
        Fails("no_data_chunk", WavFixture().Header(1, 1, 22050, 16).Chunk("LIST", 12)),
        Fails("data_before_fmt",
              WavFixture().Riff().Chunk("JUNK", 4).Chunk("data", 8).Fmt(1, 1, 22050, 16)),
        Fails("no_fmt_at_all", WavFixture().Riff().Chunk("JUNK", 4).Chunk("LIST", 4)),
        Fails("fmt_shorter_than_16", WavFixture().Riff().Fmt(1, 1, 22050, 16, 14).Chunk("data", 8)),
        Fails("extensible_float",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 32, 32, 3).Chunk("data", 64)),
        Fails("extensible_other_guid", ForeignGuid()),
        Fails("extensible_without_extension",
              WavFixture().Riff().Fmt(0xfffe, 1, 22050, 16, 18).Chunk("data", 64)),
        Fails("extensible_short_extension",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 16, 16, 1, 0).Chunk("data", 64)),
        Fails("extensible_more_valid_bits",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 16, 20).Chunk("data", 64)),
        Fails("extensible_no_valid_bits",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 16, 0).Chunk("data", 64)),
        Fails("extensible_12_bit_container",
              WavFixture().Riff().ExtensibleFmt(1, 22050, 12, 12).Chunk("data", 64)),
        Fails("chunk_before_fmt_past_end",
              WavFixture().Riff().Chunk("JUNK", 0x7ffffff0u, 8).Fmt(1, 1, 22050, 16)),
        // Mended: a divisor of zero in the frame count.
        Fails("zero_channels", WavFixture().Header(1, 0, 22050, 16).Chunk("data", 64)),
        Fails("four_bits", WavFixture().Header(1, 1, 22050, 4).Chunk("data", 64)),
        Fails("zero_bits", WavFixture().Header(1, 1, 22050, 0).Chunk("data", 64)),
        // Mended: sizes beyond the end of the file are never allocated or
        // read. Under AddressSanitizer a 4 GiB allocation would abort.
        Fails("data_size_past_end",
              WavFixture().Header(1, 1, 22050, 16).Chunk("data", 0xffffffffu, 64)),
        Fails("chunk_size_past_end",
              WavFixture().Header(1, 1, 22050, 16).Chunk("LIST", 0xfffffff0u, 16).Chunk("data", 8)),
        Fails("fmt_size_past_end", WavFixture()
                                       .Tag("RIFF")
                                       .U32(0)
                                       .Tag("WAVE")
                                       .Tag("fmt ")
                                       .U32(0xffffff00u)
                                       .U16(1)
                                       .U16(1)
                                       .U32(22050)
                                       .U32(44100)
                                       .U16(2)
                                       .U16(16)
                                       .Chunk("data", 8)),
    };
}

class WavDecoding : public testing::TestWithParam<WavCase> {};

// Writes a case's file into dir (its path in *path) and decodes it as the
// loader does; null when it does not decode or cannot be opened.
unsigned char *DecodeCase(ScratchDir &dir, const WavCase &c, std::string *path, DecodedAudio *out) {
    *path = dir.Write(std::string(c.name) + ".wav", c.bytes);
    FILE *file = fopen(path->c_str(), "rb");
    if (!file) {
        ADD_FAILURE() << "cannot open " << *path;
        return nullptr;
    }
    unsigned char *data = DecodeAudioFile(file, path->c_str(), out);
    fclose(file);
    return data;
}

TEST_P(WavDecoding, DecodesOrRefuses) {
    const WavCase &c = GetParam();
    ScratchDir dir;
    std::string path;
    DecodedAudio out;
    unsigned char *data = DecodeCase(dir, c, &path, &out);
    if (!c.loads) {
        EXPECT_EQ(data, nullptr);
        free(data);
        return;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(out.length, c.expect.length);
    EXPECT_EQ(out.channels, c.expect.channels);
    EXPECT_EQ(out.format, c.expect.format);
    EXPECT_EQ(out.hertz, c.expect.hertz);
    size_t bytes = size_t(out.length) * size_t(out.channels) * size_t(out.format);
    EXPECT_EQ(std::vector<unsigned char>(data, data + bytes),
              std::vector<unsigned char>(c.bytes.begin() + long(c.dataOffset), c.bytes.end()));
    free(data);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WavDecoding, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<WavCase> &info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// sox's reading
// ---------------------------------------------------------------------------

struct CommandResult {
    int status;
    std::vector<unsigned char> output;
};

CommandResult RunCommand(const std::string &command) {
    CommandResult result{-1, {}};
    FILE *pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return result;
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        result.output.insert(result.output.end(), buf, buf + n);
    result.status = pclose(pipe);
    return result;
}

int SoxNumber(const std::string &option, const std::string &path) {
    CommandResult r = RunCommand("sox --i " + option + " '" + path + "'");
    return r.status == 0 ? atoi(std::string(r.output.begin(), r.output.end()).c_str()) : -1;
}

// Every file the decoder loads and sox opens gives the same samples, channel
// count and rate through both. 8-bit WAV samples are unsigned, 16-bit ones
// signed little-endian, and sox is asked for each as it stands.
TEST(WavDecodingAgainstSox, SamplesChannelsAndRateMatch) {
    if (system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not on PATH";
    ScratchDir dir;
    for (const WavCase &c : Cases()) {
        if (!c.loads || c.sox == Sox::kRefuses) continue;
        SCOPED_TRACE(c.name);
        std::string path;
        DecodedAudio out;
        unsigned char *data = DecodeCase(dir, c, &path, &out);
        EXPECT_NE(data, nullptr);
        if (!data) continue;
        size_t bytes = size_t(out.length) * size_t(out.channels) * size_t(out.format);
        std::vector<unsigned char> decoded(data, data + bytes);
        free(data);

        const char *encoding =
            out.format == 1 ? "-e unsigned-integer -b 8" : "-e signed-integer -b 16 -L";
        CommandResult sox = RunCommand("sox '" + path + "' -t raw " + encoding + " -");
        EXPECT_EQ(sox.status, 0);
        EXPECT_EQ(decoded, sox.output);
        EXPECT_EQ(out.channels, SoxNumber("-c", path));
        EXPECT_EQ(out.hertz, SoxNumber("-r", path));
    }
}

// ---------------------------------------------------------------------------
// Decoder choice
// ---------------------------------------------------------------------------

TEST(AudioFileChoice, ExtensionPicksDecoderIgnoringCase) {
    std::vector<unsigned char> wav = WavFixture().Header(1, 1, 22050, 16).Chunk("data", 8).bytes;
    ScratchDir dir;
    struct {
        const char *name;
        bool loads;
    } names[] = {{"a.wav", true},      {"B.WAV", true}, {"c.Wav", true}, {"d.mp3", false},
                 {"e.wav.txt", false}, {"wav", false},  {"f.ogg", false}};
    for (const auto &n : names) {
        std::string path = dir.Write(n.name, wav);
        FILE *file = fopen(path.c_str(), "rb");
        DecodedAudio out;
        unsigned char *data = DecodeAudioFile(file, path.c_str(), &out);
        fclose(file);
        EXPECT_EQ(data != nullptr, n.loads) << n.name;
        free(data);
    }
}

}  // namespace
