// Ogg Vorbis decoding: checks the stream's headers, then decodes it frame by
// frame with stb_vorbis into one growing buffer of interleaved signed 16-bit
// samples. The float samples are converted here: the decoder's own 16-bit
// conversion overflows an int on the huge values a damaged stream decodes to.

#include <cmath>
#include <cstdlib>

#include "audio/audio_data.h"
#include "audio/vorbis_memory.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// The buffer starts with room for this many frames; when a frame does not
// fit, it doubles.
constexpr int kFramesOfRoom = 4096;
constexpr float kSampleScale = 32768.0f;
constexpr float kHighestSample = 32767.0f;
constexpr float kLowestSample = -32768.0f;

// A float sample as a signed 16-bit value: rounded to nearest, clamped, and
// 0 for NaN.
short ToSample(float value) {
    float scaled = value * kSampleScale;
    if (scaled >= kHighestSample) return short(kHighestSample);
    if (scaled <= kLowestSample) return short(kLowestSample);
    if (std::isnan(scaled)) return 0;
    return short(std::lrint(scaled));
}

// Grows the buffer, doubling it, until it holds `needed` values. False, with
// the buffer freed, when that passes kMaxDecodedAudioBytes or memory runs out.
bool Reserve(short **samples, long *capacity, long needed) {
    long grown = *capacity;
    while (grown < needed) grown *= 2;
    if (grown == *capacity) return true;
    short *bigger = nullptr;
    if (grown * long(sizeof(short)) <= kMaxDecodedAudioBytes)
        bigger = static_cast<short *>(realloc(*samples, size_t(grown) * sizeof(short)));
    if (!bigger) {
        free(*samples);
        *samples = nullptr;
        return false;
    }
    *samples = bigger;
    *capacity = grown;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Decoder
// ---------------------------------------------------------------------------

unsigned char *DecodeOgg(FILE *file, DecodedAudio *out) {
    long start = ftell(file);
    if (start < 0 || !CheckOggHeaders(file) || fseek(file, start, SEEK_SET) != 0) return nullptr;

    int error = 0;
    stb_vorbis *vorbis = stb_vorbis_open_file(file, 0, &error, nullptr);
    if (!vorbis) {
        tesselon_vorbis_release_all();  // what a failed open left behind
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    int channels = info.channels;

    long capacity = long(channels) * kFramesOfRoom;  // in 16-bit values
    short *samples = static_cast<short *>(malloc(size_t(capacity) * sizeof(short)));
    long frames = 0;
    while (samples) {
        float **output = nullptr;
        int got = stb_vorbis_get_frame_float(vorbis, nullptr, &output);
        if (got <= 0) break;
        if (!Reserve(&samples, &capacity, (frames + got) * channels)) break;
        short *out = samples + frames * channels;
        for (int i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) *out++ = ToSample(output[c][i]);
        frames += got;
    }
    stb_vorbis_close(vorbis);
    tesselon_vorbis_release_all();
    if (!samples) return nullptr;

    out->length = int(frames);
    out->channels = channels;
    out->format = 2;
    out->hertz = int(info.sample_rate);
    return reinterpret_cast<unsigned char *>(samples);
}
