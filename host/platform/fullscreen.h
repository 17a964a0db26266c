// Borderless fullscreen for the game window: F11 or Alt+Enter switches the
// window to cover the monitor it is on (at that monitor's current video
// mode, so the screen's mode never changes) and back to the size and
// position it had before. The keys that switch are kept from the game.
#pragma once

struct GLFWwindow;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// A rectangle in desktop coordinates.
struct ScreenRect {
    int x, y, width, height;
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Index of the monitor rectangle that shares the most area with the window
// (ties go to the earlier one); 0 when it overlaps none, -1 when there are
// no monitors.
int MonitorForWindow(const ScreenRect &window, const ScreenRect *monitors, int count);

// Whether a key event (GLFW key, action and modifier bits) belongs to the
// fullscreen switch: a press of F11, or of Enter (either one) with Alt; and
// the repeats and the release of a key whose press switched, whatever the
// modifiers are by then. Other Enter events go to the game.
bool IsFullscreenSwitchKey(int key, int action, int mods);

// The key callback's hook: switches on the press of the switch and returns
// true for every event of it, which the caller then does not pass on.
bool HandleFullscreenKey(GLFWwindow *window, int key, int action, int mods);

// Switches between windowed and fullscreen; false when the window's
// monitor or its video mode cannot be found (nothing changes then).
bool ToggleFullscreen(GLFWwindow *window);
bool EnterFullscreen(GLFWwindow *window);
void LeaveFullscreen(GLFWwindow *window);
bool IsFullscreen(GLFWwindow *window);
