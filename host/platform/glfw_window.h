// The window-system seam over GLFW 3 and one window, and the game window as
// the program opens it.
#pragma once

#include <vector>

#include "host/platform/glx_present.h"
#include "host/platform/window.h"

// ---------------------------------------------------------------------------
// GlfwPlatform
// ---------------------------------------------------------------------------

// GLFW 3 over one window. A null window answers "closed" and ignores the
// window operations, so a host object can exist without a display.
//
// Once InstallCallbacks has run, the iconified and focused states and the
// window size come from GLFW's callbacks, which record them during the
// event poll; until then they are asked of GLFW (with X11 each question is
// a round trip to the server).
class GlfwPlatform : public HostPlatform {
public:
    explicit GlfwPlatform(GLFWwindow *window) : _window(window) {}
    ~GlfwPlatform() override;

    double Now() override;
    void Sleep(double seconds) override;
    void PollEvents() override;
    void WaitEvents() override;
    bool WindowOpen() override;
    bool WindowIconified() override;
    bool WindowActive() override;
    bool TakeRedrawRequest() override;
    void WindowSize(int *width, int *height) override;
    void CursorPos(int *x, int *y) override;
    // With partial drawing on and GLX_MESA_copy_sub_buffer offered, a frame
    // is shown by copying its changed rectangles (all of it when whole) out
    // of the back buffer, which then still holds it; otherwise by a swap.
    void Present(const FrameDamage &damage) override;
    int BackBufferAge() override;
    void SetPartialDrawing(bool on) override;
    void InstallCallbacks(WindowEvents *events) override;
    void SetCursorVisible(bool visible) override;

    // Recorders of the window-state callbacks (public so GLFW's plain
    // function callbacks can reach them).
    void RecordIconified(bool iconified);
    void RecordFocused(bool focused);
    void RecordSize(int width, int height);
    void RecordRedraw() { _redraw = true; }
    WindowEvents *Events() { return _events; }

private:
    GLFWwindow *_window;
    WindowEvents *_events = nullptr;
    bool _installed = false;
    bool _iconified = false;
    bool _focused = false;
    bool _redraw = false;
    int _width = 0;
    int _height = 0;
    GlxPresenter _glx;
    bool _partial = true;
    // The last frame was shown by copying, so the back buffer still holds it.
    bool _backBufferKept = false;
    // The window size the last frame was shown at.
    int _shownWidth = 0;
    int _shownHeight = 0;
    // Frames swapped since the size last changed, and whether whole frames
    // are still wanted until one is shown by copying.
    int _swapsAtSize = 0;
    bool _settling = false;
};

// ---------------------------------------------------------------------------
// The window system and the game window
// ---------------------------------------------------------------------------

// Connects to the window system (glfwInit); false when it cannot.
bool WindowSystemInit();
// Closes every window and the connection.
void WindowSystemTerminate();

// The game window as the host opens it: 640 x 480, resizable, titled
// "Tesselon", centred on the primary monitor's desktop, with the given icon
// sizes (none: the desktop's default icon), its GL context made current.
// Needs glfwInit first; null when the window cannot be opened.
GLFWwindow *OpenGameWindow(const std::vector<WindowIconImage> &icons = {});

// Gives the window every icon size in one call, so the window manager can
// pick the best fit. Returns the number of sizes set.
int SetWindowIcons(GLFWwindow *window, const std::vector<WindowIconImage> &icons);
