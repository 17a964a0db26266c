// Ogg Vorbis test files made at test time: a sine tone written as a WAV and
// encoded with oggenc.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/audio/test_files.h"
#include "tests/audio/tone.h"
#include "tests/audio/wav_fixture.h"

// Encodes a 440 Hz tone of the given shape into dir/name.ogg; returns its
// path (a failed encode is a test failure).
inline std::string MakeOggTone(const ScratchDir &dir, const std::string &name, int frames,
                               int channels, int hertz) {
    std::string wav = dir.Write(
        name + ".wav", PcmWav16(SineTone(frames, channels, hertz, 440, 0.5), channels, hertz));
    std::string ogg = dir.File(name + ".ogg");
    std::string command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
    EXPECT_EQ(system(command.c_str()), 0) << command;
    return ogg;
}
