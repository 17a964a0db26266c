// Joystick state as the host reports it: the raw axes and buttons of one
// joystick rearranged into the device's two sticks and 32 buttons, or, for
// a joystick GLFW knows as a gamepad, its gamepad state in the same layout.
#pragma once

#include <string>

#include "runtime/runtime.h"

struct GLFWgamepadstate;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr int kJoystickMaxAxes = 6;
constexpr int kJoystickMaxButtons = 32;

// Buttons a gamepad reports: 0 to 3 face (A, B, X, Y by position), 4 and 5
// left and right shoulder, 6 back, 7 start, 8 to 11 the directional pad
// left, up, right, down, then 12 guide, 13 and 14 left and right thumb.
constexpr int kGamepadButtons = 15;

// Names the file of extra gamepad mappings (SDL_GAMECONTROLLERCONFIG
// format, one mapping a line) read once before the first poll.
const char *const kGamepadMappingsVariable = "TESSELON_GAMEPAD_MAPPINGS";

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Stores axes (counts above 6 are clamped) as first and second stick x, y
// and z, and sets buttons[i] for the first buttonCount (at most 32) buttons;
// later entries keep their values. A pad with 4 axes has its second stick in
// axes 2 and 3, one with 5 axes in axes 3 and 4.
void StoreJoystickState(const float *axes, int axisCount, const unsigned char *pressed,
                        int buttonCount, Array<float> axisX, Array<float> axisY, Array<float> axisZ,
                        Array<bool> buttons);

// Stores a gamepad's state as a six-axis joystick whose axes are left x,
// left y, left trigger, right x, right y, right trigger, so stick 0 is the
// left stick, stick 1 the right one and the z axes the triggers; and its
// buttons in the order listed at kGamepadButtons. Buttons 15 to 31 keep
// their values.
void StoreGamepadState(const GLFWgamepadstate &state, Array<float> axisX, Array<float> axisY,
                       Array<float> axisZ, Array<bool> buttons);

// Reads the mappings file named by kGamepadMappingsVariable. Empty result
// and no error when the variable is unset or empty; otherwise the file's
// text, or an error message when it cannot be read or is implausibly large.
std::string ReadGamepadMappings(const char *path, std::string *error);

// Polls joystick `port` (0 for the first) through GLFW's joystick interface
// and stores its state as above: a known gamepad through
// StoreGamepadState, any other joystick through StoreJoystickState. False,
// with nothing stored, when no joystick is present there. The extra
// mappings file is read before the first poll. The host's PollJoystick.
bool input_PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                        Array<bool> buttons);
