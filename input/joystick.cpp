// Joystick polling over GLFW 3: the rearrangement of a joystick's raw axes
// into the two sticks the device reports, and, for joysticks GLFW's mapping
// database knows as gamepads, the gamepad state in the layout the controls
// read (face buttons first, the directional pad at 8 to 11).

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "input/joystick.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

// Device button for each gamepad button, in the order of kGamepadButtons.
constexpr int kGamepadButtonOrder[kGamepadButtons] = {
    GLFW_GAMEPAD_BUTTON_A,       GLFW_GAMEPAD_BUTTON_B,           GLFW_GAMEPAD_BUTTON_X,
    GLFW_GAMEPAD_BUTTON_Y,       GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
    GLFW_GAMEPAD_BUTTON_BACK,    GLFW_GAMEPAD_BUTTON_START,       GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
    GLFW_GAMEPAD_BUTTON_DPAD_UP, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,  GLFW_GAMEPAD_BUTTON_DPAD_DOWN,
    GLFW_GAMEPAD_BUTTON_GUIDE,   GLFW_GAMEPAD_BUTTON_LEFT_THUMB,  GLFW_GAMEPAD_BUTTON_RIGHT_THUMB,
};

// Six raw axes in the order the rearrangement expects of a six-axis pad.
constexpr int kGamepadAxisOrder[kJoystickMaxAxes] = {
    GLFW_GAMEPAD_AXIS_LEFT_X,  GLFW_GAMEPAD_AXIS_LEFT_Y,  GLFW_GAMEPAD_AXIS_LEFT_TRIGGER,
    GLFW_GAMEPAD_AXIS_RIGHT_X, GLFW_GAMEPAD_AXIS_RIGHT_Y, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER,
};

// A mappings file larger than this is not a mappings file (the whole
// community database is about half a megabyte).
constexpr long kMaxMappingsBytes = 4L * 1024 * 1024;

}  // namespace

// ---------------------------------------------------------------------------
// Rearrangement
// ---------------------------------------------------------------------------

void StoreJoystickState(const float *axes, int axisCount, const unsigned char *pressed,
                        int buttonCount, Array<float> axisX, Array<float> axisY, Array<float> axisZ,
                        Array<bool> buttons) {
    axisCount = std::clamp(axisCount, 0, kJoystickMaxAxes);
    buttonCount = std::clamp(buttonCount, 0, kJoystickMaxButtons);
    float r[kJoystickMaxAxes] = {};
    std::copy(axes, axes + axisCount, r);
    if (axisCount == 4) {
        r[4] = r[2];
        r[2] = 0;
    } else if (axisCount == 5) {
        std::swap(r[3], r[4]);
    }
    axisX[0] = r[0];
    axisX[1] = r[3];
    axisY[0] = r[1];
    axisY[1] = r[4];
    axisZ[0] = r[2];
    axisZ[1] = r[5];
    for (int i = 0; i < buttonCount; ++i) buttons[i] = pressed[i] == GLFW_PRESS;
}

void StoreGamepadState(const GLFWgamepadstate &state, Array<float> axisX, Array<float> axisY,
                       Array<float> axisZ, Array<bool> buttons) {
    float axes[kJoystickMaxAxes];
    for (int i = 0; i < kJoystickMaxAxes; ++i) axes[i] = state.axes[kGamepadAxisOrder[i]];
    unsigned char pressed[kGamepadButtons];
    for (int i = 0; i < kGamepadButtons; ++i) pressed[i] = state.buttons[kGamepadButtonOrder[i]];
    StoreJoystickState(axes, kJoystickMaxAxes, pressed, kGamepadButtons, axisX, axisY, axisZ,
                       buttons);
}

// ---------------------------------------------------------------------------
// Extra mappings
// ---------------------------------------------------------------------------

std::string ReadGamepadMappings(const char *path, std::string *error) {
    error->clear();
    if (!path || !*path) return std::string();
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        *error = std::string("cannot open the gamepad mappings file ") + path;
        return std::string();
    }
    std::string text;
    char piece[4096];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
        text.append(piece, got);
        if (static_cast<long>(text.size()) > kMaxMappingsBytes) {
            std::fclose(file);
            *error = std::string("the gamepad mappings file is too large: ") + path;
            return std::string();
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *error = std::string("cannot read the gamepad mappings file ") + path;
        return std::string();
    }
    // GLFW reads up to the first NUL; a file with one inside is not text.
    if (text.find('\0') != std::string::npos) {
        *error = std::string("the gamepad mappings file is not text: ") + path;
        return std::string();
    }
    return text;
}

namespace {

// The user's extra mappings, once; a problem is reported and the built-in
// database stays in use.
void LoadExtraMappingsOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string error;
    const std::string text = ReadGamepadMappings(std::getenv(kGamepadMappingsVariable), &error);
    if (!error.empty()) {
        std::fprintf(stderr, "tesselon: %s\n", error.c_str());
        return;
    }
    if (!text.empty() && glfwUpdateGamepadMappings(text.c_str()) != GLFW_TRUE)
        std::fprintf(stderr, "tesselon: the gamepad mappings in %s were not accepted\n",
                     std::getenv(kGamepadMappingsVariable));
}

}  // namespace

// ---------------------------------------------------------------------------
// Polling
// ---------------------------------------------------------------------------

bool input_PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                        Array<bool> buttons) {
    int joystick = GLFW_JOYSTICK_1 + port;
    if (joystick < GLFW_JOYSTICK_1 || joystick > GLFW_JOYSTICK_LAST) return false;
    LoadExtraMappingsOnce();
    if (!glfwJoystickPresent(joystick)) return false;
    GLFWgamepadstate state;
    if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &state)) {
        StoreGamepadState(state, joyx, joyy, joyz, buttons);
        return true;
    }
    int axisCount = 0, buttonCount = 0;
    const float *axes = glfwGetJoystickAxes(joystick, &axisCount);
    const unsigned char *pressed = glfwGetJoystickButtons(joystick, &buttonCount);
    if (!axes) axisCount = 0;
    if (!pressed) buttonCount = 0;
    StoreJoystickState(axes, axisCount, pressed, buttonCount, joyx, joyy, joyz, buttons);
    return true;
}
