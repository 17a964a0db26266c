// Loading a sound file: opened through the file service's path mapping and
// decoded by its extension. The host's LoadAudioData hands its work to this.

#include <string>

#include "audio/audio_data.h"
#include "host/platform/files.h"

namespace {

// The path's characters as 8-bit text, for the extension test only: anything
// outside ASCII becomes '?', which no extension contains.
std::string AsciiPath(const String &path) {
    std::string text;
    text.reserve(size_t(path.Length()));
    for (int i = 0; i < path.Length(); ++i) {
        char16_t c = path.Data()[i];
        text.push_back(c < 128 ? char(c) : '?');
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

unsigned char *audio_LoadAudioData(String path, int *length, int *channels, int *format,
                                   int *hertz) {
    FILE *file = host_OpenMappedFile(path, "rb");
    if (!file) return nullptr;
    DecodedAudio audio;
    unsigned char *data = DecodeAudioFile(file, AsciiPath(path).c_str(), &audio);
    fclose(file);
    gc_force_sweep = true;
    if (data) {
        *length = audio.length;
        *channels = audio.channels;
        *format = audio.format;
        *hertz = audio.hertz;
    }
    return data;
}
