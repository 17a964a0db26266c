// The native host: the one window, the fixed-rate run loop and the guarded
// event dispatch into the application's delegate.
//
// BBGame is the platform-neutral host base, BBGlfwGame the desktop host over
// GLFW 3, BBVantixGame the concrete host that `main` starts. The host never
// calls game code directly: every call goes through a BBGameDelegate, via
// the guarded event methods StartGame ... DiscardGraphics, which check the
// started/suspended flags, turn an uncaught ThrowableObject into Die, and
// run the collector after the delegate returns.
#pragma once

#include <cstdio>

#include "host/platform/window.h"
#include "input/input_host.h"
#include "runtime/runtime.h"

struct GLFWwindow;

// ---------------------------------------------------------------------------
// BBGameDelegate: what the host calls. Every operation does nothing here.
// ---------------------------------------------------------------------------
class BBGameDelegate : public Object {
public:
    virtual void StartGame() {}
    virtual void SuspendGame() {}
    virtual void ResumeGame() {}
    virtual void UpdateGame() {}
    virtual void RenderGame() {}
    // Whether a render now would draw anything other than the frame last
    // presented; the host skips the render and the buffer swap when not.
    // Nothing may change here. Every frame differs unless the game says so.
    virtual bool FrameChanged() { return true; }
    virtual void KeyEvent(int /*event*/, int /*data*/) {}
    virtual void MouseEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/) {}
    virtual void TouchEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/) {}
    virtual void MotionEvent(int /*event*/, int /*data*/, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void DiscardGraphics() {}
};

// ---------------------------------------------------------------------------
// BBGame: platform-neutral host base. A plain heap object, never deleted.
// It is the input device's host (input_SetHost) from its construction.
// ---------------------------------------------------------------------------
class BBGame : public InputHost {
public:
    BBGame();
    ~BBGame() override;

    virtual void SetDelegate(BBGameDelegate *delegate);
    virtual BBGameDelegate *Delegate();
    void SetKeyboardEnabled(bool enabled) override;
    virtual bool KeyboardEnabled();
    virtual void SetUpdateRate(int hertz);
    virtual int UpdateRate();
    virtual bool Started();
    virtual bool Suspended();
    virtual int Millisecs();
    virtual void GetDate(Array<int> date);
    virtual int SaveState(String state);
    virtual String LoadState();
    virtual String LoadString(String path);
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    virtual void OpenUrl(String url);
    virtual void SetMouseVisible(bool visible);
    virtual String PathToFilePath(String path);
    virtual FILE *OpenFile(String path, String mode);
    virtual unsigned char *LoadData(String path, int *length);
    [[noreturn]] virtual void Die(ThrowableObject *ex);
    virtual void gc_collect();

    // Guarded event methods.
    virtual void StartGame();
    virtual void SuspendGame();
    virtual void ResumeGame();
    virtual void UpdateGame();
    virtual void RenderGame();
    virtual bool FrameChanged();
    virtual void KeyEvent(int event, int data);
    virtual void MouseEvent(int event, int data, float x, float y);
    virtual void TouchEvent(int event, int data, float x, float y);
    virtual void MotionEvent(int event, int data, float x, float y, float z);
    virtual void DiscardGraphics();

    // What the back buffer holds as the frame being rendered starts: the
    // number of frames shown since it was drawn (HostPlatform's
    // BackBufferAge), 0 when the whole frame must be drawn.
    int BackBufferAge() const { return _backBufferAge; }
    // Called by the application while it renders: what changed since the
    // frame shown before. Without a call the whole frame counts as changed.
    void SetFrameDamage(const FrameDamage &damage) { _frameDamage = damage; }

    // The one host object (set by the constructor).
    static BBGame *_game;

protected:
    int _backBufferAge = 0;
    FrameDamage _frameDamage;

    // Shows the frame RenderGame's delegate drew, before the collector
    // step; nothing here.
    virtual void PresentFrame() {}

    BBGameDelegate *_delegate = nullptr;
    bool _keyboardEnabled = false;
    int _updateRate = 0;
    bool _started = false;
    bool _suspended = false;
};

// ---------------------------------------------------------------------------
// BBGlfwGame: the desktop host. Window queries, clock, sleep, event
// polling and presenting frames go through a HostPlatform
// (host/platform/window.h); the production platform is GLFW, tests
// substitute a scripted one. The render device reads the window size from
// the platform of the host made last.
// ---------------------------------------------------------------------------
class BBGlfwGame : public BBGame {
public:
    // window: the GLFW window the host drives (null: none, as in tests
    // without a display). platform: the seam to the window system (null:
    // GLFW over that window, owned by the host).
    explicit BBGlfwGame(GLFWwindow *window = nullptr, HostPlatform *platform = nullptr);
    ~BBGlfwGame() override;

    void SetUpdateRate(int hertz) override;
    int Millisecs() override;
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    void OpenUrl(String url) override;
    void SetMouseVisible(bool visible) override;
    String PathToFilePath(String path) override;

    // Decoded pixels (caller frees), or null.
    virtual unsigned char *LoadImageData(String path, int *width, int *height, int *depth);
    // Interleaved samples (caller frees), or null.
    virtual unsigned char *LoadAudioData(String path, int *length, int *channels, int *format,
                                         int *hertz);
    // Connects the platform's window callbacks to this host; Run does this
    // first.
    void InstallCallbacks();
    // The run loop; returns when the window is no longer open.
    virtual void Run();

    // Renders every frame, whole, instead of only those that differ from
    // the one the window shows (off by default; for comparisons and
    // benchmarks).
    void SetRenderEveryFrame(bool every);
    // Draws and presents whole frames instead of only what changed (off by
    // default; partial drawing is also off where the window system cannot
    // show part of a frame).
    void SetFullRedraw(bool full);

    // The window's events, reduced by the platform to GLFW 3 key codes and
    // actions (a key repeat arrives as a press); each becomes input events
    // of the host. TransKey and KeyToChar translate keys (input/key_map.h).
    static void OnKey(int key, int action);
    static void OnChar(int chr, int action);
    static void OnMouseButton(int button, int action);
    static void OnMousePos(int x, int y);
    static int OnWindowClose();
    static int TransKey(int key);
    static int KeyToChar(int key);

    HostPlatform *Platform() { return _platform; }

    // The one desktop host object (set by the constructor).
    static BBGlfwGame *_glfwGame;

protected:
    HostPlatform *_platform = nullptr;
    bool _ownsPlatform = false;
    // Forwards the platform's window events to the callbacks above.
    WindowEvents *_windowEvents = nullptr;
    bool _iconified = false;
    bool _renderEveryFrame = false;
    bool _fullRedraw = false;
    double _nextUpdateTime = 0.0;
    double _updatePeriod = 0.0;

    // Renders unless the window keeps the right picture already: no redraw
    // request from the window and no change in the game's frame.
    void RenderIfChanged();
    // Renders one frame drawn over a back buffer of the given age (0: draw
    // it whole).
    void RenderOver(int backBufferAge);
    // Asks the platform to show the whole frame.
    void PresentFrame() override;
};

// ---------------------------------------------------------------------------
// BBVantixGame: the concrete host `main` starts.
// ---------------------------------------------------------------------------
class BBVantixGame : public BBGlfwGame {
public:
    explicit BBVantixGame(GLFWwindow *window = nullptr, HostPlatform *platform = nullptr);
    ~BBVantixGame() override;

    // Start-up, run and shut-down; ends the process with exit().
    [[noreturn]] static void Main(int argc, const char **argv);
};
