// OpenAL Soft's wave backend for the tests that prove sound by its output:
// a configuration that sends the mix to a WAV file, and that file read
// back as floats in -1..1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/audio/test_files.h"

// Writes an OpenAL Soft configuration file that mixes in stereo at `hertz`
// into the WAV file `wav`; false when it cannot be written.
inline bool WriteWaveConfig(const std::string &conf, const std::string &wav, int hertz) {
    FILE *f = fopen(conf.c_str(), "w");
    if (!f) return false;
    fprintf(f, "[general]\ndrivers=wave\nfrequency=%d\nchannels=stereo\n[wave]\nfile=%s\n", hertz,
            wav.c_str());
    return fclose(f) == 0;
}

// The mix: the first channel and the second (the first again for mono).
struct WaveOutput {
    int hertz = 0;
    std::vector<float> left, right;
};

inline uint32_t WaveLe32(const unsigned char *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The backend's output file, 16-bit or float samples.
inline WaveOutput ReadWaveOutput(const std::string &path) {
    const std::vector<unsigned char> b = ReadFile(path);
    WaveOutput out;
    int channels = 0, bits = 0;
    bool isFloat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = WaveLe32(&b[at + 4]);
        const unsigned char *body = &b[at + 8];
        if (memcmp(&b[at], "fmt ", 4) == 0) {
            int tag = body[0] | body[1] << 8;
            channels = body[2] | body[3] << 8;
            out.hertz = int(WaveLe32(body + 4));
            bits = body[14] | body[15] << 8;
            if (tag == 0xfffe) tag = body[24] | body[25] << 8;  // extensible: sub-format
            isFloat = tag == 3;
        } else if (memcmp(&b[at], "data", 4) == 0) {
            size_t end = std::min(b.size(), at + 8 + size_t(size));
            if (size == 0) end = b.size();  // header not finalised
            const size_t frame = size_t(channels) * size_t(bits / 8);
            for (size_t p = at + 8; frame && p + frame <= end; p += frame) {
                const size_t bytes = size_t(bits / 8);
                for (int ch = 0; ch < 2; ++ch) {
                    const size_t q = p + (channels > 1 ? size_t(ch) * bytes : 0);
                    float v;
                    if (isFloat) {
                        memcpy(&v, &b[q], 4);
                    } else {
                        v = int16_t(b[q] | b[q + 1] << 8) / 32768.0f;
                    }
                    (ch == 0 ? out.left : out.right).push_back(v);
                }
            }
            break;
        }
        at += 8 + size;
    }
    return out;
}
