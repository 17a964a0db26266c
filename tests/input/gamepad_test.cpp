// A gamepad's state as GLFW's gamepad API reports it, translated into the
// device's arrays in the layout the controls read, and the reading of the
// user's extra mappings file. (No joystick is attached here: these test the
// translation, not GLFW.)
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/joystick.h"
#include "input/key_codes.h"

namespace {

// Builds the baseline state: every button GLFW_RELEASE and every axis 0. Each case presses one
// button into it, and a second call stands for the next poll with everything let go.
GLFWgamepadstate Released() {
    GLFWgamepadstate state = {};
    for (unsigned char &b : state.buttons) b = GLFW_RELEASE;
    for (float &a : state.axes) a = 0.0f;
    return state;
}

// Collects the indexes that read true, in ascending order. One pressed button then compares equal
// to a one-element vector, and none compares equal to an empty one.
std::vector<int> Pressed(const Array<bool> &buttons) {
    std::vector<int> out;
    for (int i = 0; i < buttons.Length(); ++i)
        if (buttons[i]) out.push_back(i);
    return out;
}

TEST(GamepadState, EachButtonLandsWhereTheControlsLookForIt) {
    // Device button b is joystick key code 256 + b: the controls read 256 to
    // 259 as actions 1 to 4, 263 as back, 264 to 267 as left, up, right, down.
    struct Case {
        int glfwButton;
        int deviceButton;
        const char *name;
    };
    // Pairs each GLFW gamepad button with the device slot the translation must fill. From the pad
    // on, the slots differ from GLFW's own indexes. GLFW numbers the pad left 14 and the guide 8,
    // but here they land at 8 and 12, so that the pad sits at 264 to 267 as the controls expect.
    const std::vector<Case> cases = {
        {GLFW_GAMEPAD_BUTTON_A, 0, "A"},
        {GLFW_GAMEPAD_BUTTON_B, 1, "B"},
        {GLFW_GAMEPAD_BUTTON_X, 2, "X"},
        {GLFW_GAMEPAD_BUTTON_Y, 3, "Y"},
        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, 4, "left shoulder"},
        {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, 5, "right shoulder"},
        {GLFW_GAMEPAD_BUTTON_BACK, 6, "back"},
        {GLFW_GAMEPAD_BUTTON_START, 7, "start"},
        {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, 8, "pad left"},
        {GLFW_GAMEPAD_BUTTON_DPAD_UP, 9, "pad up"},
        {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, 10, "pad right"},
        {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, 11, "pad down"},
        {GLFW_GAMEPAD_BUTTON_GUIDE, 12, "guide"},
        {GLFW_GAMEPAD_BUTTON_LEFT_THUMB, 13, "left thumb"},
        {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, 14, "right thumb"},
    };
    // The table must list every GLFW gamepad button, 0 through GLFW_GAMEPAD_BUTTON_LAST, so no
    // button of the enumeration goes unchecked.
    ASSERT_EQ(cases.size(), static_cast<size_t>(GLFW_GAMEPAD_BUTTON_LAST + 1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh arrays per case (two entries per axis array, 32 buttons) so no press carries over
        // from the previous case.
        Array<float> x(2), y(2), z(2);
        Array<bool> buttons(32);
        GLFWgamepadstate state = Released();
        state.buttons[c.glfwButton] = GLFW_PRESS;
        StoreGamepadState(state, x, y, z, buttons);
        // Exactly one slot is set. The translation neither drops the button nor lights a second
        // slot.
        EXPECT_EQ(Pressed(buttons), std::vector<int>{c.deviceButton});
        // Released again on the next poll.
        StoreGamepadState(Released(), x, y, z, buttons);
        EXPECT_TRUE(Pressed(buttons).empty());
    }
}

TEST(GamepadState, NamedJoystickKeysAreTheGamepadButtonsOfJoystickZero) {
    struct Named {
        int glfwButton;
        int key;
        const char *name;
    };
    const std::vector<Named> named = {
        {GLFW_GAMEPAD_BUTTON_A, KeyCode::JoyA, "JoyA"},
        {GLFW_GAMEPAD_BUTTON_B, KeyCode::JoyB, "JoyB"},
        {GLFW_GAMEPAD_BUTTON_X, KeyCode::JoyX, "JoyX"},
        {GLFW_GAMEPAD_BUTTON_Y, KeyCode::JoyY, "JoyY"},
        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, KeyCode::JoyLeftShoulder, "JoyLeftShoulder"},
        {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, KeyCode::JoyRightShoulder, "JoyRightShoulder"},
        {GLFW_GAMEPAD_BUTTON_BACK, KeyCode::JoyBack, "JoyBack"},
        {GLFW_GAMEPAD_BUTTON_START, KeyCode::JoyStart, "JoyStart"},
        {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, KeyCode::JoyLeft, "JoyLeft"},
        {GLFW_GAMEPAD_BUTTON_DPAD_UP, KeyCode::JoyUp, "JoyUp"},
        {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, KeyCode::JoyRight, "JoyRight"},
        {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, KeyCode::JoyDown, "JoyDown"},
    };
    // Goes from the GLFW button through the device slot to the key code, so a wrong slot or a
    // wrong named constant both fail here.
    for (const Named &n : named) {
        SCOPED_TRACE(n.name);
        Array<float> x(2), y(2), z(2);
        Array<bool> buttons(32);
        GLFWgamepadstate state = Released();
        state.buttons[n.glfwButton] = GLFW_PRESS;
        StoreGamepadState(state, x, y, z, buttons);
        // The device turns button b of joystick 0 into key Joy(0, b).
        std::vector<int> keys;
        for (int b : Pressed(buttons)) keys.push_back(KeyCode::Joy(0, b));
        EXPECT_EQ(keys, std::vector<int>{n.key});
    }
}

// Axes land stick-major: index 0 of x and y is the left stick and z[0] the left trigger, index 1
// the right ones. Values pass through unchanged, so a trigger at rest stays -1 and is not rescaled
// to 0.
TEST(GamepadState, SticksAndTriggersAsOnASixAxisPad) {
    GLFWgamepadstate state = Released();
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.25f;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.5f;  // pushed up
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.75f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;  // at rest
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 0.125f;
    Array<float> x(2), y(2), z(2);
    Array<bool> buttons(32);
    StoreGamepadState(state, x, y, z, buttons);
    EXPECT_EQ(x[0], 0.25f);
    EXPECT_EQ(y[0], -0.5f);
    EXPECT_EQ(x[1], 0.75f);
    EXPECT_EQ(y[1], 1.0f);
    EXPECT_EQ(z[0], -1.0f);
    EXPECT_EQ(z[1], 0.125f);
}

// Slot 14 is a gamepad button, so the released state clears it. Slots 15 and 31 lie past the last
// gamepad button, are not written, and keep what they held.
TEST(GamepadState, ButtonsAfterTheGamepadsKeepTheirValues) {
    Array<float> x(2), y(2), z(2);
    Array<bool> buttons(32);
    buttons[15] = true;
    buttons[31] = true;
    buttons[14] = true;
    StoreGamepadState(Released(), x, y, z, buttons);
    EXPECT_EQ(Pressed(buttons), (std::vector<int>{15, 31}));
}

// ---------------------------------------------------------------------------
// The extra mappings file
// ---------------------------------------------------------------------------

class MappingsFile : public testing::Test {
protected:
    // mkstemp fills in the X's and creates the file. The descriptor is closed at once because each
    // test writes and reads the file by its path.
    void SetUp() override {
        char name[] = "/tmp/tesselon-mappings.XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
    }
    void TearDown() override { unlink(path.c_str()); }
    // Opens with "wb", so each call replaces the whole content and embedded NUL bytes are written
    // as given.
    void Write(const std::string &bytes) {
        FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string path;
};

TEST_F(MappingsFile, ReadsTextAndReportsWhatCannotBeUsed) {
    // One mapping line, compared byte for byte with what the reader returns, so the content must
    // come back unchanged, newline included.
    const std::string line =
        "03000000de280000ff11000001000000,Steam Virtual Gamepad,a:b0,b:b1,platform:Linux,\n";
    std::string error;

    // No path and an empty path both mean no file is set: the result is empty and no error is
    // reported.
    EXPECT_EQ(ReadGamepadMappings(nullptr, &error), "");
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadGamepadMappings("", &error), "");
    EXPECT_EQ(error, "");

    Write(line);
    EXPECT_EQ(ReadGamepadMappings(path.c_str(), &error), line);
    EXPECT_EQ(error, "");

    // A NUL between two valid lines rejects the whole file rather than keeping the text before it:
    // the result is empty and the error says "not text".
    Write(line + std::string(1, '\0') + line);
    EXPECT_EQ(ReadGamepadMappings(path.c_str(), &error), "");
    EXPECT_NE(error.find("not text"), std::string::npos) << error;

    // Five MiB of plain letters is text but still refused. The test fixes only that this size is
    // over the limit, not where the limit lies.
    Write(std::string(5 * 1024 * 1024, 'a'));
    EXPECT_EQ(ReadGamepadMappings(path.c_str(), &error), "");
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    // The error names the missing path, so the message tells which file could not be opened.
    EXPECT_EQ(ReadGamepadMappings("/nonexistent/mappings.txt", &error), "");
    EXPECT_NE(error.find("/nonexistent/mappings.txt"), std::string::npos) << error;

    // A folder opens but cannot be read.
    EXPECT_EQ(ReadGamepadMappings("/tmp", &error), "");
    // Only that some error is reported; its wording is not fixed here.
    EXPECT_FALSE(error.empty());
}

}  // namespace
