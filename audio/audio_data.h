// Sound file decoding: WAV (PCM) and Ogg Vorbis streams to interleaved
// sample data.
//
// Every decoder reads an already open stream from its start and returns a
// malloc'd buffer the caller frees, or null for anything it cannot decode.
#pragma once

#include <cstdio>

#include "runtime/runtime.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Largest decoded sound accepted, in bytes: larger results would overflow
// the buffer size handed to OpenAL.
constexpr long kMaxDecodedAudioBytes = 256L * 1024 * 1024;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

struct DecodedAudio {
    int length = 0;    // sample frames
    int channels = 0;  // 1 or 2 for playable data
    int format = 0;    // bytes per sample value: 1 unsigned 8-bit, 2 signed 16-bit
    int hertz = 0;
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// PCM WAV (plain or with the extensible format tag and the PCM sub-format):
// a RIFF/WAVE file whose "fmt " chunk comes before its "data" chunk, other
// chunks anywhere, odd chunks with or without their pad byte.
unsigned char *DecodeWav(FILE *file, DecodedAudio *out);

// Ogg Vorbis, decoded to signed 16-bit samples. The identification and
// comment headers are checked before the stream reaches the decoder.
unsigned char *DecodeOgg(FILE *file, DecodedAudio *out);

// True when the stream's first two Ogg packets are well-formed Vorbis
// identification and comment headers whose lengths and counts fit their
// packets and whose comments fit a small memory budget. Leaves the stream
// position unspecified.
bool CheckOggHeaders(FILE *file);

// Picks the decoder by the path's extension (".wav" or ".ogg", any case);
// null for any other extension.
unsigned char *DecodeAudioFile(FILE *file, const char *path, DecodedAudio *out);

// Opens a file by its mapped path (vantix://data/... and the rest) and
// decodes it as above: interleaved samples the caller frees, with length,
// channels, format and hertz written; null, with nothing written, when the
// path names no decodable sound. The host's LoadAudioData.
unsigned char *audio_LoadAudioData(String path, int *length, int *channels, int *format,
                                   int *hertz);
