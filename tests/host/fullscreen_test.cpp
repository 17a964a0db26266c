// The fullscreen switch's decisions that need no window: which monitor a
// window is on, and which key events belong to the switch. Switching on a
// real window is tested end to end in tests/e2e/test_fullscreen.py.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "host/platform/fullscreen.h"

namespace {

TEST(Fullscreen, TheWindowsMonitorIsTheOneItOverlapsMost) {
    // Two monitors side by side and a third one below the first.
    const ScreenRect monitors[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {0, 1080, 800, 600}};
    struct Case {
        ScreenRect window;
        int monitor;
        const char *name;
    };
    const std::vector<Case> cases = {
        {{100, 100, 640, 480}, 0, "inside the first"},
        {{2000, 50, 640, 480}, 1, "inside the second"},
        {{1700, 100, 640, 480}, 1, "more on the second than the first"},
        {{1500, 100, 640, 480}, 0, "more on the first"},
        {{1600, 100, 640, 480}, 0, "half and half: the earlier one"},
        {{100, 1000, 640, 480}, 2, "mostly on the one below"},
        {{5000, 5000, 640, 480}, 0, "on none: the first"},
        {{-700, -500, 640, 480}, 0, "off to the top left"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MonitorForWindow(c.window, monitors, 3), c.monitor);
    }
    EXPECT_EQ(MonitorForWindow({0, 0, 640, 480}, monitors, 0), -1);
}

TEST(Fullscreen, OnlyTheSwitchKeysAreTakenFromTheGame) {
    struct Event {
        int key, action, mods;
        bool taken;
        const char *name;
    };
    // A sequence: later events depend on which presses switched.
    const std::vector<Event> events = {
        {GLFW_KEY_F11, GLFW_PRESS, 0, true, "F11 press"},
        {GLFW_KEY_F11, GLFW_REPEAT, 0, true, "F11 repeat"},
        {GLFW_KEY_F11, GLFW_RELEASE, 0, true, "F11 release"},
        {GLFW_KEY_F10, GLFW_PRESS, 0, false, "F10 is the game's"},
        {GLFW_KEY_ENTER, GLFW_PRESS, 0, false, "Enter alone"},
        {GLFW_KEY_ENTER, GLFW_REPEAT, 0, false, "Enter alone repeat"},
        {GLFW_KEY_ENTER, GLFW_RELEASE, GLFW_MOD_ALT, false, "its release, Alt down by then"},
        {GLFW_KEY_ENTER, GLFW_PRESS, GLFW_MOD_ALT, true, "Alt+Enter"},
        {GLFW_KEY_ENTER, GLFW_REPEAT, GLFW_MOD_ALT, true, "Alt+Enter repeat"},
        {GLFW_KEY_ENTER, GLFW_RELEASE, 0, true, "its release after Alt went up"},
        {GLFW_KEY_ENTER, GLFW_RELEASE, 0, false, "a second release is the game's"},
        {GLFW_KEY_KP_ENTER, GLFW_PRESS, GLFW_MOD_ALT | GLFW_MOD_SHIFT, true, "Alt+keypad Enter"},
        {GLFW_KEY_KP_ENTER, GLFW_RELEASE, 0, true, "its release"},
        {GLFW_KEY_ENTER, GLFW_PRESS, GLFW_MOD_CONTROL, false, "Control+Enter"},
        {GLFW_KEY_ENTER, GLFW_RELEASE, GLFW_MOD_CONTROL, false, "its release"},
        {GLFW_KEY_LEFT_ALT, GLFW_PRESS, GLFW_MOD_ALT, false, "Alt itself"},
    };
    for (const Event &e : events) {
        SCOPED_TRACE(e.name);
        // A null window: the decision is made, no window is switched.
        EXPECT_EQ(HandleFullscreenKey(nullptr, e.key, e.action, e.mods), e.taken);
    }
}

}  // namespace
