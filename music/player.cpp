// The music player object: construction, collector marking, init, stopping
// the voices, and the render-time and update-time services that drive the
// loader and the playback tick.
#include "music/player.h"

#include "audio/audio.h"
#include "graphics/graphics.h"
#include "host/app.h"

namespace {

// Steps the loader performs per render at most.
constexpr int kLoadStepsPerRender = 3;
// Milliseconds the next row waits after the latest paused update.
constexpr int kPauseHoldMillis = 150;

}  // namespace

// Reads the player's clock, which is the host's millisecond count; it can wrap, so schedules are
// compared through wrapped differences rather than plain subtraction.
int tz_Now() {
    return bb_app_Millisecs();
}

// Each per-track array gets kTzSmallArray entries, the two drum kits kTzKitSlots and songData
// kTzSongValues; songImage is left unsized here.
c_TzPlayer::c_TzPlayer()
    : initValues(kTzSmallArray),
      instrumentNumbers(kTzSmallArray),
      drumKitA(kTzKitSlots),
      drumKitB(kTzKitSlots),
      instruments(kTzSmallArray),
      songData(kTzSongValues),
      lastPattern(kTzSmallArray),
      channels(kTzSmallArray),
      sounding(kTzSmallArray),
      trackPattern(kTzSmallArray),
      muted(kTzSmallArray),
      leadIn(kTzSmallArray),
      nextMuted(kTzSmallArray),
      trackRate(kTzSmallArray),
      trackEnvelope(kTzSmallArray),
      trackVolume(kTzSmallArray) {}

c_TzPlayer *c_TzPlayer::m_new() {
    return this;
}

// Queues each collected field with gc_mark_q, which skips null and already marked objects; a
// collected field left out of this list can be destroyed while the player still uses it.
void c_TzPlayer::mark() {
    gc_mark_q(initValues);
    gc_mark_q(instrumentNumbers);
    gc_mark_q(drumKitA);
    gc_mark_q(drumKitB);
    gc_mark_q(instruments);
    gc_mark_q(songImage);
    gc_mark_q(songData);
    gc_mark_q(lastPattern);
    gc_mark_q(channels);
    gc_mark_q(sounding);
    gc_mark_q(trackPattern);
    gc_mark_q(muted);
    gc_mark_q(leadIn);
    gc_mark_q(nextMuted);
    gc_mark_q(trackRate);
    gc_mark_q(trackEnvelope);
    gc_mark_q(trackVolume);
}

// The flat index of a cell's first column, or -1 when any coordinate is out of range; pattern 1,
// track 2, row 3 gives kTzPatternValues + 2 * kTzTrackValues + 3 * kTzColumns.
int c_TzPlayer::CellIndex(int pattern, int track, int row) {
    if (pattern < 0 || pattern >= kTzPatterns || track < 0 || track >= kTzTracksStored || row < 0 ||
        row >= kTzRows) {
        return -1;
    }
    return pattern * kTzPatternValues + track * kTzTrackValues + row * kTzColumns;
}

int c_TzPlayer::PlayedTracks() const {
    // A negative trackCount plays no tracks; a larger one is capped so the loops stay inside the
    // kTzSmallArray-sized arrays.
    if (trackCount < 0) return 0;
    return trackCount < kTzSmallArray ? trackCount : kTzSmallArray;
}

bool c_TzPlayer::UsableChannel(int channel) {
    // Channel 0 and channels at or above kAudioChannelCount are never stopped.
    return channel > 0 && channel < kAudioChannelCount;
}

int c_TzPlayer::p_Tz_Init(int base, int a, int b, int c, int d) {
    channelBase = base;
    // Slot 0 of initValues is not written.
    initValues[1] = a;
    initValues[2] = b;
    initValues[3] = c;
    initValues[4] = d;
    return 0;
}

int c_TzPlayer::p_Tz_Alive_R() {
    // Runs at most three loader steps per render and none once loadStep reaches 0.
    for (int i = 0; i < kLoadStepsPerRender && loadStep > 0; ++i) p_Tz_LoadChunk();
    // Also hides what the decoding drew.
    bb_graphics_Cls(0.0f, 0.0f, 0.0f);
    return 0;
}

// Ticks only while playing, fully loaded and not paused; a paused update pushes the next row 150
// ms past now each time, and musicOn values other than 0 or 1 change nothing.
int c_TzPlayer::p_Tz_Alive_U(int paused, int musicOn) {
    if (state == kTzStopped) p_Tz_Stop(0);
    if (state == kTzPlaying && loadStep == 0 && paused == 0) {
        if (musicOn == 1) {
            p_Tz_MusicPlay();
        } else if (musicOn == 0) {
            p_Tz_Stop(0);
        }
        return 0;
    }
    if (paused == 1) {
        nextStepTime = static_cast<int>(static_cast<unsigned>(tz_Now()) + kPauseHoldMillis);
        if (state == kTzPlaying) p_Tz_Stop(0);
        return 0;
    }
    if (state == kTzPlaying && musicOn == 0) p_Tz_Stop(0);
    return 0;
}

// Clears sounding even without an audio device; only reset 1 also marks the player stopped.
int c_TzPlayer::p_Tz_Stop(int reset) {
    const int tracks = PlayedTracks();
    for (int t = 0; t < tracks; ++t) {
        if (channels[t] > 0 && sounding[t] == 1) {
            if (bb_audio_device && UsableChannel(channels[t])) {
                bb_audio_device->StopChannel(channels[t]);
            }
            sounding[t] = 0;
        }
    }
    if (reset == 1) state = kTzStopped;
    return 0;
}
