// BBGlfwGame's members whose work the device libraries do: loading images
// and sounds, and polling joysticks.
#include "audio/audio_data.h"
#include "graphics/image_decode.h"
#include "host/host.h"
#include "input/joystick.h"

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

unsigned char *BBGlfwGame::LoadImageData(String path, int *width, int *height, int *depth) {
    // Forwards to the graphics library, which reports the size and depth through the three
    // pointers.
    return graphics_LoadImageData(path, width, height, depth);
}

// Forwards to the audio library, which reports length, channels, format and rate through the
// pointers.
unsigned char *BBGlfwGame::LoadAudioData(String path, int *length, int *channels, int *format,
                                         int *hertz) {
    return audio_LoadAudioData(path, length, channels, format, hertz);
}

// ---------------------------------------------------------------------------
// Joysticks
// ---------------------------------------------------------------------------

bool BBGlfwGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) {
    // Overrides BBGame's default, which always answers false, by letting the input library fill
    // the axis and button arrays for the port.
    return input_PollJoystick(port, joyx, joyy, joyz, buttons);
}
