// Borderless fullscreen for the game window, switched by F11 or Alt+Enter.
// The window is put on its monitor with glfwSetWindowMonitor at the
// monitor's current video mode; leaving restores the windowed size and
// position saved on entering. The run loop sees the new framebuffer size at
// its next render, so the game lays itself out as after any resize.
#include "host/platform/fullscreen.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------

namespace {

// Windowed size to return to when fullscreen did not start here (pixels).
constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;

// The windowed placement to return to, saved when fullscreen starts.
ScreenRect windowed = {0, 0, kFallbackWidth, kFallbackHeight};

// Keys whose press switched and whose release is still to come: a release
// of Enter after Alt has been let go carries no Alt any more.
bool f11Held = false;
bool enterHeld = false;
bool keypadEnterHeld = false;

bool *HeldFlag(int key) {
    switch (key) {
        case GLFW_KEY_F11:
            return &f11Held;
        case GLFW_KEY_ENTER:
            return &enterHeld;
        case GLFW_KEY_KP_ENTER:
            return &keypadEnterHeld;
        default:
            return nullptr;
    }
}

long long Overlap(const ScreenRect &a, const ScreenRect &b) {
    const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

GLFWmonitor *WindowMonitor(GLFWwindow *window) {
    int count = 0;
    GLFWmonitor **monitors = glfwGetMonitors(&count);
    if (!monitors || count <= 0) return nullptr;
    ScreenRect win = {0, 0, 0, 0};
    glfwGetWindowPos(window, &win.x, &win.y);
    glfwGetWindowSize(window, &win.width, &win.height);
    std::vector<ScreenRect> rects;
    for (int i = 0; i < count; ++i) {
        ScreenRect r = {0, 0, 0, 0};
        glfwGetMonitorPos(monitors[i], &r.x, &r.y);
        if (const GLFWvidmode *mode = glfwGetVideoMode(monitors[i])) {
            r.width = mode->width;
            r.height = mode->height;
        }
        rects.push_back(r);
    }
    const int index = MonitorForWindow(win, rects.data(), count);
    return index >= 0 ? monitors[index] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Choosing the monitor and the keys
// ---------------------------------------------------------------------------

int MonitorForWindow(const ScreenRect &window, const ScreenRect *monitors, int count) {
    if (count <= 0) return -1;
    int best = 0;
    long long bestArea = 0;
    for (int i = 0; i < count; ++i) {
        const long long area = Overlap(window, monitors[i]);
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

bool IsFullscreenSwitchKey(int key, int action, int mods) {
    bool *held = HeldFlag(key);
    if (!held) return false;
    if (action == GLFW_PRESS) return key == GLFW_KEY_F11 || (mods & GLFW_MOD_ALT) != 0;
    return *held;
}

bool HandleFullscreenKey(GLFWwindow *window, int key, int action, int mods) {
    if (!IsFullscreenSwitchKey(key, action, mods)) return false;
    bool *held = HeldFlag(key);
    if (action == GLFW_PRESS) {
        *held = true;
        ToggleFullscreen(window);
    } else if (action == GLFW_RELEASE) {
        *held = false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Switching
// ---------------------------------------------------------------------------

bool IsFullscreen(GLFWwindow *window) {
    return window && glfwGetWindowMonitor(window) != nullptr;
}

bool EnterFullscreen(GLFWwindow *window) {
    if (!window || IsFullscreen(window)) return false;
    GLFWmonitor *monitor = WindowMonitor(window);
    if (!monitor) return false;
    const GLFWvidmode *mode = glfwGetVideoMode(monitor);
    if (!mode) return false;
    glfwGetWindowPos(window, &windowed.x, &windowed.y);
    glfwGetWindowSize(window, &windowed.width, &windowed.height);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    return true;
}

void LeaveFullscreen(GLFWwindow *window) {
    if (!IsFullscreen(window)) return;
    const ScreenRect r = windowed;
    glfwSetWindowMonitor(window, nullptr, r.x, r.y, r.width, r.height, GLFW_DONT_CARE);
}

bool ToggleFullscreen(GLFWwindow *window) {
    if (IsFullscreen(window)) {
        LeaveFullscreen(window);
        return true;
    }
    return EnterFullscreen(window);
}
