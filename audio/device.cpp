// The audio device: opens OpenAL's default device and plays samples on 33
// channels, each with one lazily created source.
//
// A channel's state is the device's own view: 1 while it believes the
// channel is playing, corrected to 0 when OpenAL is found to have run out of
// sample. Gain, pitch and position stay on the source across plays.

#include <cmath>
#include <cstdlib>

#include "audio/device.h"
#include "audio/audio_data.h"

namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

ALint SourceState(ALuint source) {
    // The state starts as AL_STOPPED so that a query which writes nothing reports the source as
    // stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Maps the decoder's bytes-per-value and channel count to an OpenAL buffer format. For example,
// format 2 with 2 channels gives AL_FORMAT_STEREO16.
ALenum BufferFormat(int format, int channels) {
    if (format == kSampleFormatU8 && channels == 1) return AL_FORMAT_MONO8;
    if (format == kSampleFormatU8 && channels == 2) return AL_FORMAT_STEREO8;
    if (format == kSampleFormatS16 && channels == 1) return AL_FORMAT_MONO16;
    if (format == kSampleFormatS16 && channels == 2) return AL_FORMAT_STEREO16;
    return 0;  // OpenAL refuses it; the buffer stays empty
}

}  // namespace

// ---------------------------------------------------------------------------
// gxtkChannel
// ---------------------------------------------------------------------------

ALuint gxtkChannel::AL_Source() {
    // Sources are created on first use, by a play or by a volume, pan or rate change. A channel
    // never touched keeps source 0.
    if (source == 0) alGenSources(1, &source);
    return source;
}

// ---------------------------------------------------------------------------
// Construction and collection
// ---------------------------------------------------------------------------

gxtkAudio::gxtkAudio() {
    // Each failure is only printed and construction goes on. alDistanceModel and the channel reset
    // below run even without a current context.
    device = alcOpenDevice(nullptr);
    if (!device) {
        Print(String("OpenAl error: alcOpenDevice failed"));
    } else {
        context = alcCreateContext(device, nullptr);
        if (!context) {
            Print(String("OpenAl error: alcCreateContext failed"));
        } else if (!alcMakeContextCurrent(context)) {
            Print(String("OpenAl error: alcMakeContextCurrent failed"));
        }
    }
    // AL_NONE turns off distance attenuation, so the unit-distance position that SetPan sets
    // changes direction but not loudness.
    alDistanceModel(AL_NONE);
    for (gxtkChannel &chan : channels) chan = gxtkChannel();
}

void gxtkAudio::mark() {
    for (gxtkChannel &chan : channels) {
        // Only samples on channels that OpenAL still reports as sounding are marked. Once a source
        // stops, its sample is no longer held by the device.
        if (chan.state != kChannelStopped && SourceState(chan.source) != AL_STOPPED) {
            gc_mark_now(chan.sample);
        }
    }
}

// ---------------------------------------------------------------------------
// Suspend and resume
// ---------------------------------------------------------------------------

int gxtkAudio::Suspend() {
    for (gxtkChannel &chan : channels) {
        // The channel's state stays kChannelPlaying, so Resume finds it again. Channels paused
        // through PauseChannel have state kChannelPaused and are left for ResumeChannel.
        if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_PLAYING) {
            alSourcePause(chan.source);
        }
    }
    return 0;
}

int gxtkAudio::Resume() {
    for (gxtkChannel &chan : channels) {
        if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_PAUSED) {
            alSourcePlay(chan.source);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Samples
// ---------------------------------------------------------------------------

void gxtkAudio::FlushDiscarded() {
    if (discarded.empty()) return;
    // Every stopped source lets go of its buffer, including those of
    // channels stopped with StopChannel: a channel that is not played again
    // would otherwise hold a discarded buffer for good.
    for (gxtkChannel &chan : channels) {
        // Detaching the buffer first matters: a buffer still attached to a source fails to delete.
        if (chan.source != 0 && SourceState(chan.source) == AL_STOPPED) {
            alSourcei(chan.source, AL_BUFFER, 0);
        }
    }
    std::vector<ALuint> kept;
    for (ALuint buffer : discarded) {
        // Clears any earlier error, so the check after alDeleteBuffers sees only that call's
        // result.
        alGetError();
        alDeleteBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) kept.push_back(buffer);
    }
    // Buffers that failed to delete stay listed and are tried again on the next flush.
    discarded.swap(kept);
}

gxtkSample *gxtkAudio::LoadSample(String path) {
    FlushDiscarded();
    return LoadSample__UNSAFE__(new gxtkSample(), path);
}

// Fills the given sample with a new buffer. When decoding fails it returns null and leaves the
// sample untouched.
gxtkSample *gxtkAudio::LoadSample__UNSAFE__(gxtkSample *sample, String path) {
    int length = 0, chans = 0, format = 0, hertz = 0;
    unsigned char *data = audio_LoadAudioData(path, &length, &chans, &format, &hertz);
    if (!data) return nullptr;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is computed in long: 44100 frames × 2 channels × 2 bytes gives 176400. The decoders
    // cap their data at kMaxDecodedAudioBytes, so the ALsizei cast keeps the value.
    long bytes = long(length) * chans * format;
    alBufferData(buffer, BufferFormat(format, chans), data, ALsizei(bytes), hertz);
    // OpenAL copies the data in alBufferData, so the decoded copy is freed at once.
    free(data);
    sample->SetBuffer(buffer);
    return sample;
}

// ---------------------------------------------------------------------------
// Channels
// ---------------------------------------------------------------------------

int gxtkAudio::PlaySample(gxtkSample *sample, int channel, int flags) {
    FlushDiscarded();
    if (!sample) return 0;
    gxtkChannel &chan = channels[channel];
    ALuint source = chan.AL_Source();
    // OpenAL refuses a new AL_BUFFER on a playing or paused source, so the source is stopped
    // first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(sample->buffer));
    // Any nonzero flags value loops the sample.
    alSourcei(source, AL_LOOPING, flags != 0 ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    // Keeping the sample on the channel is what lets mark keep it alive while the source sounds.
    gc_assign(chan.sample, sample);
    chan.flags = flags;
    chan.state = kChannelPlaying;
    return 0;
}

int gxtkAudio::StopChannel(int channel) {
    gxtkChannel &chan = channels[channel];
    if (chan.state != kChannelStopped) {
        alSourceStop(chan.source);
        chan.state = kChannelStopped;
    }
    return 0;
}

int gxtkAudio::PauseChannel(int channel) {
    gxtkChannel &chan = channels[channel];
    if (chan.state == kChannelPlaying) {
        // A source that has already run out is recorded as stopped rather than paused, so
        // ResumeChannel will not restart it.
        if (SourceState(chan.source) == AL_STOPPED) {
            chan.state = kChannelStopped;
        } else {
            alSourcePause(chan.source);
            chan.state = kChannelPaused;
        }
    }
    return 0;
}

int gxtkAudio::ResumeChannel(int channel) {
    gxtkChannel &chan = channels[channel];
    if (chan.state == kChannelPaused) {
        // alSourcePlay continues a paused source from where it stopped.
        alSourcePlay(chan.source);
        chan.state = kChannelPlaying;
    }
    return 0;
}

int gxtkAudio::ChannelState(int channel) {
    gxtkChannel &chan = channels[channel];
    // The stored state is corrected lazily, here and in PauseChannel. A looping channel stays
    // playing until StopChannel.
    if (chan.state == kChannelPlaying && SourceState(chan.source) == AL_STOPPED) {
        chan.state = kChannelStopped;
    }
    return chan.state;
}

int gxtkAudio::SetVolume(int channel, float volume) {
    alSourcef(channels[channel].AL_Source(), AL_GAIN, volume);
    return 0;
}

// The pan is an angle in radians: 0 straight ahead, positive to the right.
int gxtkAudio::SetPan(int channel, float pan) {
    // The source sits on a unit circle around the listener. Pan 0 gives (0, 0, -1), straight
    // ahead; pan π/2 gives (1, 0, about 0), to the right.
    alSource3f(channels[channel].AL_Source(), AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
    return 0;
}

int gxtkAudio::SetRate(int channel, float rate) {
    alSourcef(channels[channel].AL_Source(), AL_PITCH, rate);
    return 0;
}

// ---------------------------------------------------------------------------
// Music: channel 32
// ---------------------------------------------------------------------------

int gxtkAudio::PlayMusic(String path, int flags) {
    // The file is loaded again on each call. When loading fails, -1 is returned and whatever plays
    // on the music channel goes on.
    gxtkSample *music = LoadSample(path);
    if (!music) return -1;
    PlaySample(music, kMusicChannel, flags);
    return 0;
}

int gxtkAudio::StopMusic() {
    return StopChannel(kMusicChannel);
}
int gxtkAudio::PauseMusic() {
    return PauseChannel(kMusicChannel);
}
int gxtkAudio::ResumeMusic() {
    return ResumeChannel(kMusicChannel);
}
int gxtkAudio::MusicState() {
    return ChannelState(kMusicChannel);
}
int gxtkAudio::SetMusicVolume(float volume) {
    return SetVolume(kMusicChannel, volume);
}
