// The run loop's narrow platform contract: a clock, sleeping, event polling
// and waiting, and the window-state queries. GLFW is the production side
// (GlfwPlatform); unit tests substitute a scripted window and a fake clock.
// Window callbacks only record state or forward to the host's static
// callbacks; they run only inside PollEvents and WaitEvents, so the window
// state the loop reads between two polls is what the last poll left.
#pragma once

struct GLFWwindow;

class HostPlatform {
public:
    virtual ~HostPlatform() {}

    // Seconds since the platform's clock started.
    virtual double Now() = 0;
    // Blocks for the given number of seconds.
    virtual void Sleep(double seconds) = 0;
    // Processes pending window events (callbacks run inside).
    virtual void PollEvents() = 0;
    // Blocks until at least one window event arrives, then processes it.
    virtual void WaitEvents() = 0;

    virtual bool WindowOpen() = 0;
    virtual bool WindowIconified() = 0;
    virtual bool WindowActive() = 0;
    // Whether the window needs its picture drawn again whatever the game
    // draws (it was exposed, resized, restored or gained or lost the focus)
    // since the last call; the call clears the request.
    virtual bool TakeRedrawRequest() { return false; }

    // Connects the window's key, character, mouse-button, mouse-position and
    // close callbacks to BBGlfwGame's static callbacks.
    virtual void InstallCallbacks() = 0;
    virtual void SetCursorVisible(bool visible) = 0;
};

// GLFW 3 over one window. A null window answers "closed" and ignores the
// window operations, so a host object can exist without a display.
//
// Once InstallCallbacks has run, the iconified and focused states and the
// window size come from GLFW's callbacks, which record them during the
// event poll; until then they are asked of GLFW (with X11 each question is
// a round trip to the server). The render device then reads the size kept
// here too (see gxtkSetWindowSizeSource).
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
    void InstallCallbacks() override;
    void SetCursorVisible(bool visible) override;

    // Recorders of the window-state callbacks (public so GLFW's plain
    // function callbacks can reach them).
    void RecordIconified(bool iconified);
    void RecordFocused(bool focused);
    void RecordSize(int width, int height);
    void RecordRedraw() { _redraw = true; }
    void WindowSize(int *width, int *height) const;

private:
    GLFWwindow *_window;
    bool _installed = false;
    bool _iconified = false;
    bool _focused = false;
    bool _redraw = false;
    int _width = 0;
    int _height = 0;
};

// The game window as the host opens it: 640 x 480, resizable, titled
// "Tesselon", centred on the primary monitor's desktop, with the icons of
// ./data/icons (see window_icon.h), its GL context made current. Needs
// glfwInit first; null when the window cannot be opened.
GLFWwindow *OpenGameWindow();
