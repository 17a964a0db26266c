// The music tests' song, recording devices and fixture.
#include "tests/music/support/music_fixture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "graphics/graphics.h"
#include "host/app.h"
#include "tests/game/support/wav_file.h"

#include <stb_image_write.h>  // compiled in tesselon_test_png_writer

namespace fs = std::filesystem;

namespace {

constexpr int kSheetFramesAcross = 8;
// The sheet is 8 frames across and 8 down, one frame per pattern, so its side is 8 times the frame
// size.
constexpr int kSheetSide = kSheetFramesAcross * kTzFrameSize;  // 512
constexpr int kWavHertz = 22050;
constexpr double kDrumSeconds = 0.04;
constexpr double kMelodySeconds = 0.25;

// A mono 16-bit WAV of a sine tone; drums fade out over their length.
void WriteToneWav(const std::string &path, double seconds, double frequency, double peak,
                  bool fade) {
    // The sample count is truncated: a drum of 0.04 s at 22050 Hz gives 882 samples, and a melodic
    // tone of 0.25 s gives 5512 (5512.5 truncated).
    const int samples = static_cast<int>(seconds * kWavHertz);
    std::vector<int16_t> tone(samples);
    for (int i = 0; i < samples; ++i) {
        double a = peak * std::sin(2 * M_PI * frequency * i / kWavHertz);
        // A linear fade from full level at sample 0 to 1/samples of it at the last sample, so a
        // drum ends near silence without a click.
        if (fade) a *= 1.0 - double(i) / samples;
        // The peak is scaled to the 16-bit range and rounded: a peak of 0.8 reaches about ±26214
        // and 0.2 about ±6553, so the melodic tones stay quieter than the drums.
        tone[i] = static_cast<int16_t>(std::lround(a * 32767));
    }
    WriteMonoWav(path, kWavHertz, tone);
}

}  // namespace

// ---------------------------------------------------------------------------
// TestSong
// ---------------------------------------------------------------------------

TestSong::TestSong() : values_(static_cast<size_t>(kTzPatterns) * kTzPatternValues, 0) {}

void TestSong::SetColumn(int pattern, int track, int row, int column, int value) {
    // The column is added to the cell's base index, so it must stay within 0 to kTzColumns - 1 or
    // the value lands in the next track's cell.
    values_[c_TzPlayer::CellIndex(pattern, track, row) + column] = value;
}

void TestSong::Set(const SongCell &c) {
    // Columns 0 to 3 take note, volume, effect and parameter in that order; the higher columns are
    // only reachable through SetColumn.
    SetColumn(c.pattern, c.track, c.row, kTzColNote, c.note);
    SetColumn(c.pattern, c.track, c.row, kTzColVolume, c.volume);
    SetColumn(c.pattern, c.track, c.row, kTzColEffect, c.effect);
    SetColumn(c.pattern, c.track, c.row, kTzColParameter, c.parameter);
}

int TestSong::At(int pattern, int track, int row, int column) const {
    return values_[c_TzPlayer::CellIndex(pattern, track, row) + column];
}

void TestSong::WritePng(const std::string &path) const {
    fs::create_directories(fs::path(path).parent_path());
    std::vector<unsigned char> rgba(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    // A fixed seed makes the noise the same on every run, so a failure repeats exactly; the red
    // and green noise checks that the decoder reads the blue channel alone.
    std::mt19937 noise(12345);
    for (int f = 0; f < kTzPatterns; ++f) {
        const int fx = f % kSheetFramesAcross * kTzFrameSize;
        const int fy = f / kSheetFramesAcross * kTzFrameSize;
        for (int y = 0; y < kTzFrameSize; ++y) {
            for (int x = 0; x < kTzFrameSize; ++x) {
                // Across a frame, x / kTzColumns picks the track and x % kTzColumns the column
                // within its cell, and y is the row. With 8 columns, x = 21 is track 2, column 5.
                const int v = At(f, x / kTzColumns, y, x % kTzColumns);
                unsigned char *p = &rgba[(static_cast<size_t>(fy + y) * kSheetSide + fx + x) * 4];
                p[0] = static_cast<unsigned char>(noise());  // red: not part of the song
                p[1] = static_cast<unsigned char>(noise());  // green: likewise
                // The value goes in the top five bits of blue: volume 30 becomes 240, and 31
                // becomes 248. A value above 31 would lose its high bits in the byte cast.
                p[2] = static_cast<unsigned char>(v << 3);
                p[3] = 255;
            }
        }
    }
    // stbi_write_png returns 0 when it fails; the ASSERT then ends this void method early.
    ASSERT_NE(stbi_write_png(path.c_str(), kSheetSide, kSheetSide, 4, rgba.data(), kSheetSide * 4),
              0);
}

const TestSong &StandardSong() {
    // Built once on first use and shared by every test, so no test may change it.
    static const TestSong song = [] {
        TestSong s;
        // Pattern 0, the first section's pattern on every track.
        for (int row : {0, 8, 24, 40, 56}) s.Set({0, 0, row, 13, 30, 0, 0});  // kit A slot 1
        s.Set({0, 0, 16, 15, 30, 0, 0});                                      // slot 2
        s.Set({0, 0, 32, 16, 30, 0, 0});                                      // not a drum key
        s.Set({0, 0, 48, 17, 30, 0, 0});                                      // slot 3
        s.Set({0, 1, 4, 25, 20, 0, 0});    // kit B slot 8: no file
        s.Set({0, 1, 12, 13, 20, 0, 0});   // kit B slot 1
        s.Set({0, 2, 0, 13, 30, 0, 0});    // lead at its own pitch, full volume
        s.Set({0, 2, 20, 25, 20, 1, 31});  // an octave up, sliding up
        s.Set({0, 2, 40, 1, 30, 0, 0});
        s.Set({0, 3, 0, 20, 15, 0, 0});
        s.Set({0, 4, 0, 1, 30, 0, 0});
        // Effect 27 with parameter 2 on track 4, row 32.
        s.Set({0, 4, 32, 5, 0, 27, 2});  // alternation back from pattern 0
        // Column 7 of the last row of track 4 carries 31, the largest value the blue channel
        // holds.
        s.SetColumn(0, 4, 63, 7, 31);    // an unused column still decodes
        // Pattern 1: a break on kit B at row 10, and a last row.
        s.Set({1, 1, 10, 13, 30, 8, 0});
        s.Set({1, 2, 10, 2, 30, 0, 0});
        s.Set({1, 2, 63, 14, 30, 0, 0});
        s.Set({1, 3, 63, 15, 30, 0, 0});
        s.Set({1, 4, 63, 16, 30, 0, 0});
        // Patterns 2 and 3: the lead alternates forward at row 5.
        s.Set({2, 2, 5, 3, 30, 27, 1});
        s.Set({3, 2, 5, 7, 25, 0, 0});
        s.Set({3, 2, 6, 9, 25, 0, 0});
        // Further data that only counts for the tracks' last patterns.
        s.Set({5, 3, 0, 13, 30, 0, 0});
        s.Set({10, 7, 1, 5, 0, 0, 0});
        s.Set({62, 0, 63, 13, 30, 0, 0});
        // Frame 63 is never decoded.
        s.Set({63, 2, 0, 13, 30, 0, 0});
        s.Set({63, 5, 0, 9, 0, 0, 0});
        return s;
    }();
    return song;
}

// ---------------------------------------------------------------------------
// Recording devices
// ---------------------------------------------------------------------------

int RecordingAudio::PlaySample(gxtkSample *sample, int channel, int flags) {
    // The play flags are stored in the float value field; every override records first and then
    // passes the call on to the base device.
    calls.push_back({"Play", channel, static_cast<float>(flags), sample});
    return gxtkAudio::PlaySample(sample, channel, flags);
}
int RecordingAudio::StopChannel(int channel) {
    calls.push_back({"Stop", channel, 0.0f, nullptr});
    return gxtkAudio::StopChannel(channel);
}
int RecordingAudio::SetVolume(int channel, float volume) {
    calls.push_back({"Volume", channel, volume, nullptr});
    return gxtkAudio::SetVolume(channel, volume);
}
int RecordingAudio::SetPan(int channel, float pan) {
    calls.push_back({"Pan", channel, pan, nullptr});
    return gxtkAudio::SetPan(channel, pan);
}
int RecordingAudio::SetRate(int channel, float rate) {
    calls.push_back({"Rate", channel, rate, nullptr});
    return gxtkAudio::SetRate(channel, rate);
}

std::vector<AudioCall> RecordingAudio::Take() {
    std::vector<AudioCall> out;
    // Swapping leaves calls empty, so each Take returns only what came after the one before it.
    out.swap(calls);
    return out;
}

std::vector<AudioCall> RecordingAudio::Only(const std::vector<AudioCall> &calls,
                                            const std::string &op) {
    std::vector<AudioCall> out;
    for (const AudioCall &c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

int RecordingPlayer::p_Tz_PlayNote(int track, int note, int volume, int effect, int parameter) {
    // The row is captured before the base call, so it is the row whose tick handed over this cell;
    // the base call still sounds the voice.
    notes.push_back({track, note, volume, effect, parameter, row});
    return c_TzPlayer::p_Tz_PlayNote(track, note, volume, effect, parameter);
}

std::vector<NoteCall> RecordingPlayer::Take() {
    std::vector<NoteCall> out;
    out.swap(notes);
    return out;
}

// ---------------------------------------------------------------------------
// Fixture
// ---------------------------------------------------------------------------

void MusicFixture::SetUp() {
    GameFixture::SetUp();
    // When the base setup failed fatally, the device and clock are left alone.
    if (HasFatalFailure()) return;
    // The wave-backend test clears recordAudio so the game's own device keeps the output.
    if (recordAudio) {
        rec = new RecordingAudio();
        bb_audio_SetAudioDevice(rec);
    }
    // The clock starts a second past the current reading.
    SetClock(Millis() + 1000);
}

void MusicFixture::WriteSongFiles() {
    StandardSong().WritePng(DataPath("songs/test.png"));
    for (int k = 1; k <= 8; ++k) {
        // Each drum a different pitch; kit B an octave above kit A.
        WriteToneWav(
            DataPath("inst/d" + std::to_string(kSongKitA) + "-" + std::to_string(k) + ".wav"),
            kDrumSeconds, 800 + 100 * k, 0.8, true);
        // Skipping this slot leaves kit B slot 8 without a file.
        if (k != kSongMissingKitBSlot) {
            WriteToneWav(
                DataPath("inst/d" + std::to_string(kSongKitB) + "-" + std::to_string(k) + ".wav"),
                kDrumSeconds, 1600 + 200 * k, 0.8, true);
        }
    }
    WriteToneWav(DataPath("inst/lead" + std::to_string(kSongLead) + ".wav"), kMelodySeconds, 440,
                 0.2, false);
    WriteToneWav(DataPath("inst/accompany" + std::to_string(kSongAccompany) + ".wav"),
                 kMelodySeconds, 330, 0.2, false);
    WriteToneWav(DataPath("inst/bass" + std::to_string(kSongBass) + ".wav"), kMelodySeconds, 110,
                 0.2, false);
}

void MusicFixture::UseTestSong(c_TzPlayer *player) {
    // Slots 1 to 5 are set; slot 0 is left as it was.
    player->songPath = String("songs/test.png");
    player->instrumentNumbers[1] = kSongKitA;
    player->instrumentNumbers[2] = kSongKitB;
    player->instrumentNumbers[3] = kSongLead;
    player->instrumentNumbers[4] = kSongAccompany;
    player->instrumentNumbers[5] = kSongBass;
}

RecordingPlayer *MusicFixture::NewPlayer(int songSeed) {
    RecordingPlayer *p = new RecordingPlayer();
    p->m_new();
    // Stored through the barrier into the game object, so the collector reaches the player from
    // the app.
    gc_assign(app->musicPlayer, p);
    // The channel base and values the GameWithMusic test expects the game to give its own player:
    // base 32, then 4, 3, 3, 4.
    p->p_Tz_Init(32, 4, 3, 3, 4);
    UseTestSong(p);
    p->songSeed = songSeed;
    player = p;
    return p;
}

void MusicFixture::RenderPlayer() {
    graphics->BeginRender();
    bb_graphics_BeginRender();
    player->p_Tz_Alive_R();
    // The render device is cleared before EndRender, after the player's render work is done.
    bb_graphics_renderDevice = nullptr;
    graphics->EndRender();
    // A collection after each frame means anything the loader creates survives only if the player
    // reaches it.
    host->gc_collect();
}

int MusicFixture::LoadSong(int limit) {
    player->loadStep = 1;
    int renders = 0;
    // The loop ends when loadStep drops back to 0 or after limit frames; the count lets tests
    // check the loader's pace, such as 24 frames.
    while (player->loadStep > 0 && renders < limit) {
        RenderPlayer();
        ++renders;
    }
    return renders;
}

void MusicFixture::StartPlaying() {
    LoadSong();
    player->state = kTzPlaying;
    // One millisecond past nextStepTime makes the first row due, as PlayRow also requires.
    SetClock(player->nextStepTime + 1);
    // Drops the calls made while loading.
    if (rec) rec->Take();
}

void MusicFixture::PlayRow() {
    // The clock only moves forward, and only when the row is not yet due.
    if (Now() <= player->nextStepTime) SetClock(player->nextStepTime + 1);
    const int before = player->row;
    player->p_Tz_MusicPlay();
    ASSERT_NE(player->row, before) << "no row played";
}

void MusicFixture::PlayUntilRow(int row) {
    // Bounded at kTzRows * 3 / 2 ticks (96 with 64 rows), so a row the song never reaches fails
    // the ASSERT instead of looping forever.
    for (int i = 0; i < kTzRows * 3 / 2 && player->row != row; ++i) PlayRow();
    ASSERT_EQ(player->row, row);
}

// For example, 1500 ms becomes 1.5005 s, which the host truncates back to 1500.
void MusicFixture::SetClock(int millis) {
    // The host reads the platform's seconds through 64 bits and wraps them
    // to 32, so a reading past 2^31 ms is a positive time; half a
    // millisecond keeps the truncation on the intended value.
    platform->now = (static_cast<uint32_t>(millis) + 0.5) / 1000.0;
}
