// The window-system seam: everything the program asks of the window system
// (clock, sleeping, events, window state and size, the cursor, presenting a
// drawn frame) goes through a HostPlatform. GLFW is the production side
// (GlfwPlatform); unit tests substitute a scripted window and a fake clock.
//
// Window callbacks only record state or forward to the WindowEvents the
// host installed; they run only inside PollEvents and WaitEvents, so the
// window state the loop reads between two polls is what the last poll left.
#pragma once

#include <vector>

struct GLFWwindow;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// A rectangle of the window in pixels, origin at the top left.
struct WindowRect {
    int x, y, width, height;
};

// What changed in a frame since the frame shown before it.
struct FrameDamage {
    // Everything may have changed (the rectangles do not count then).
    bool whole = true;
    // Otherwise the changed parts, inside the window (they may overlap);
    // none means nothing changed.
    std::vector<WindowRect> rects;
};

// One size of the window's icon: 8-bit RGBA pixels, rows top first.
struct WindowIconImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// What the window reports, reduced from the window system's arguments: key
// codes and actions are GLFW 3's (a repeat already turned into a press),
// positions are whole pixels of the window.
class WindowEvents {
public:
    virtual ~WindowEvents() {}
    virtual void OnKey(int key, int action) = 0;
    virtual void OnChar(int chr) = 0;
    virtual void OnMouseButton(int button, int action) = 0;
    virtual void OnMousePos(int x, int y) = 0;
    // The close button; the window stays open whatever the answer.
    virtual void OnWindowClose() = 0;
};

// ---------------------------------------------------------------------------
// HostPlatform
// ---------------------------------------------------------------------------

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
    // The window's size in pixels; 0 x 0 without a window.
    virtual void WindowSize(int *width, int *height) {
        *width = 0;
        *height = 0;
    }
    // The pointer's position in whole window pixels; 0, 0 without a window.
    virtual void CursorPos(int *x, int *y) {
        *x = 0;
        *y = 0;
    }

    // Shows the frame drawn into the current context's back buffer, of
    // which the damage names what changed since the frame shown before. A
    // platform that cannot show part of a frame shows all of it.
    virtual void Present(const FrameDamage &damage) = 0;
    // What the back buffer holds when a frame starts, as the number of
    // presents since the frame it holds was drawn: 1 when presenting copies
    // the frame out and leaves the back buffer as it was, N when the
    // window system reports the age of a swapped buffer, 0 when unknown
    // (the whole frame must be drawn).
    virtual int BackBufferAge() { return 0; }
    // Whether partial drawing may be used at all (on by default where the
    // window system offers it); off, Present shows whole frames by swapping
    // and BackBufferAge answers 0.
    virtual void SetPartialDrawing(bool) {}

    // Connects the window's key, character, mouse-button, mouse-position and
    // close callbacks to events (which must outlive the window).
    virtual void InstallCallbacks(WindowEvents *events) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
};
