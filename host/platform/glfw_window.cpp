// The window-system seam over GLFW 3, and opening the game window. The
// window callbacks reduce GLFW 3's arguments to the WindowEvents the host
// installed; they run only inside glfwPollEvents and glfwWaitEvents.
#include "host/platform/glfw_window.h"

#include <GLFW/glfw3.h>

#include <cerrno>
#include <ctime>

#include "host/platform/fullscreen.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
const char *const kWindowTitle = "Tesselon";

constexpr double kNanosPerSecond = 1e9;

// Frames shown by swapping at a new window size before copying starts.
constexpr int kSwapsAtNewSize = 2;

// The platform whose callbacks are installed (there is one window): the
// callbacks record into it and forward through its events.
GlfwPlatform *installedPlatform = nullptr;

WindowEvents *InstalledEvents() {
    return installedPlatform ? installedPlatform->Events() : nullptr;
}

void KeyCallback(GLFWwindow *window, int key, int, int action, int mods) {
    // The fullscreen switch never reaches the game.
    if (HandleFullscreenKey(window, key, action, mods)) return;
    // Key repeat arrives as its own action; the host treats it as a press.
    if (WindowEvents *events = InstalledEvents())
        events->OnKey(key, action == GLFW_REPEAT ? GLFW_PRESS : action);
}

void CharCallback(GLFWwindow *, unsigned int codepoint) {
    if (WindowEvents *events = InstalledEvents()) events->OnChar(static_cast<int>(codepoint));
}

void MouseButtonCallback(GLFWwindow *, int button, int action, int) {
    if (WindowEvents *events = InstalledEvents()) events->OnMouseButton(button, action);
}

void CursorPosCallback(GLFWwindow *, double x, double y) {
    if (WindowEvents *events = InstalledEvents())
        events->OnMousePos(static_cast<int>(x), static_cast<int>(y));
}

// A close request is only reported; the window stays open.
void CloseCallback(GLFWwindow *window) {
    if (WindowEvents *events = InstalledEvents()) events->OnWindowClose();
    glfwSetWindowShouldClose(window, GLFW_FALSE);
}

void IconifyCallback(GLFWwindow *, int iconified) {
    if (installedPlatform) installedPlatform->RecordIconified(iconified != 0);
}

void FocusCallback(GLFWwindow *, int focused) {
    if (installedPlatform) installedPlatform->RecordFocused(focused != 0);
}

void SizeCallback(GLFWwindow *, int width, int height) {
    if (installedPlatform) installedPlatform->RecordSize(width, height);
}

// The window was exposed: what it showed is gone.
void RefreshCallback(GLFWwindow *) {
    if (installedPlatform) installedPlatform->RecordRedraw();
}

}  // namespace

// ---------------------------------------------------------------------------
// GlfwPlatform
// ---------------------------------------------------------------------------

GlfwPlatform::~GlfwPlatform() {
    if (installedPlatform != this) return;
    installedPlatform = nullptr;
}

double GlfwPlatform::Now() {
    return glfwGetTime();
}

void GlfwPlatform::Sleep(double seconds) {
    if (seconds <= 0) return;
    struct timespec left;
    left.tv_sec = static_cast<time_t>(seconds);
    left.tv_nsec =
        static_cast<long>((seconds - static_cast<double>(left.tv_sec)) * kNanosPerSecond);
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void GlfwPlatform::PollEvents() {
    glfwPollEvents();
}

void GlfwPlatform::WaitEvents() {
    glfwWaitEvents();
}

bool GlfwPlatform::WindowOpen() {
    return _window && !glfwWindowShouldClose(_window);
}

bool GlfwPlatform::WindowIconified() {
    if (_installed) return _iconified;
    return _window && glfwGetWindowAttrib(_window, GLFW_ICONIFIED) != 0;
}

bool GlfwPlatform::WindowActive() {
    if (_installed) return _focused;
    return _window && glfwGetWindowAttrib(_window, GLFW_FOCUSED) != 0;
}

// Until a frame at a new size has been shown by copying, every pass asks
// for one more whole frame.
bool GlfwPlatform::TakeRedrawRequest() {
    const bool redraw = _redraw || _settling;
    _redraw = false;
    return redraw;
}

// The window's state is asked once here; from then on the callbacks keep it.
void GlfwPlatform::InstallCallbacks(WindowEvents *events) {
    if (!_window) return;
    _events = events;
    _iconified = glfwGetWindowAttrib(_window, GLFW_ICONIFIED) != 0;
    _focused = glfwGetWindowAttrib(_window, GLFW_FOCUSED) != 0;
    glfwGetWindowSize(_window, &_width, &_height);
    _installed = true;
    installedPlatform = this;

    glfwSetKeyCallback(_window, KeyCallback);
    glfwSetCharCallback(_window, CharCallback);
    glfwSetMouseButtonCallback(_window, MouseButtonCallback);
    glfwSetCursorPosCallback(_window, CursorPosCallback);
    glfwSetWindowCloseCallback(_window, CloseCallback);
    glfwSetWindowIconifyCallback(_window, IconifyCallback);
    glfwSetWindowFocusCallback(_window, FocusCallback);
    glfwSetWindowSizeCallback(_window, SizeCallback);
    glfwSetWindowRefreshCallback(_window, RefreshCallback);
}

// Restoring, a focus change and a new size each want one fresh picture.
void GlfwPlatform::RecordIconified(bool iconified) {
    _iconified = iconified;
    if (!iconified) _redraw = true;
}

void GlfwPlatform::RecordFocused(bool focused) {
    _focused = focused;
    _redraw = true;
}

void GlfwPlatform::RecordSize(int width, int height) {
    _width = width;
    _height = height;
    _redraw = true;
}

// Until the callbacks keep it, the size is asked of GLFW.
void GlfwPlatform::WindowSize(int *width, int *height) {
    if (_installed) {
        *width = _width;
        *height = _height;
        return;
    }
    *width = 0;
    *height = 0;
    if (_window) glfwGetWindowSize(_window, width, height);
}

void GlfwPlatform::CursorPos(int *x, int *y) {
    double cx = 0, cy = 0;
    if (_window) glfwGetCursorPos(_window, &cx, &cy);
    *x = static_cast<int>(cx);
    *y = static_cast<int>(cy);
}

void GlfwPlatform::Present(const FrameDamage &damage) {
    if (!_window) return;
    if (_partial) _glx.Probe(_window);
    int width = 0, height = 0;
    WindowSize(&width, &height);
    // The first frames at a new size are swapped: the back buffer takes
    // the new size only as the window system sees swaps, and copying from
    // it before could reach past its end or leave an edge unshown.
    if (width != _shownWidth || height != _shownHeight) {
        _swapsAtSize = 0;
        _settling = _partial && _glx.CanCopy();
    }
    _shownWidth = width;
    _shownHeight = height;
    if (_partial && _glx.CanCopy() && _swapsAtSize >= kSwapsAtNewSize) {
        const bool copied = damage.whole
                                ? _glx.Copy(_window, {WindowRect{0, 0, width, height}}, height)
                                : _glx.Copy(_window, damage.rects, height);
        if (copied) {
            _backBufferKept = true;
            _settling = false;
            return;
        }
        // Refused: the back buffer holds the whole frame, so it is shown by
        // a swap, and the size is treated as new again.
        _swapsAtSize = 0;
        _settling = true;
    }
    glfwSwapBuffers(_window);
    if (_swapsAtSize < kSwapsAtNewSize) ++_swapsAtSize;
    _backBufferKept = false;
}

int GlfwPlatform::BackBufferAge() {
    if (!_window || !_partial) return 0;
    _glx.Probe(_window);
    if (_glx.CanCopy()) return _backBufferKept ? 1 : 0;
    return _glx.BufferAge(_window);
}

void GlfwPlatform::SetPartialDrawing(bool on) {
    _partial = on;
    _backBufferKept = false;
    _settling = false;
}

void GlfwPlatform::SetCursorVisible(bool visible) {
    if (!_window) return;
    glfwSetInputMode(_window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

// ---------------------------------------------------------------------------
// The window system and the game window
// ---------------------------------------------------------------------------

bool WindowSystemInit() {
    return glfwInit() == GLFW_TRUE;
}

void WindowSystemTerminate() {
    glfwTerminate();
}

int SetWindowIcons(GLFWwindow *window, const std::vector<WindowIconImage> &icons) {
    if (!window || icons.empty()) return 0;
    std::vector<GLFWimage> images;
    for (const WindowIconImage &icon : icons) {
        images.push_back(
            GLFWimage{icon.width, icon.height, const_cast<unsigned char *>(icon.rgba.data())});
    }
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
    return static_cast<int>(images.size());
}

GLFWwindow *OpenGameWindow(const std::vector<WindowIconImage> &icons) {
    const GLFWvidmode *desktop = glfwGetVideoMode(glfwGetPrimaryMonitor());

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // Default colour depth; no alpha, depth or stencil bits requested.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // Shown only once it is centred.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

    GLFWwindow *window =
        glfwCreateWindow(kWindowWidth, kWindowHeight, kWindowTitle, nullptr, nullptr);
    if (!window) return nullptr;
    if (desktop) {
        glfwSetWindowPos(window, (desktop->width - kWindowWidth) / 2,
                         (desktop->height - kWindowHeight) / 2);
    }
    glfwSetWindowTitle(window, kWindowTitle);
    SetWindowIcons(window, icons);
    glfwShowWindow(window);
    glfwMakeContextCurrent(window);
    return window;
}
