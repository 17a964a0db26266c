// Input device: turns the host's input events into the state the game polls
// once per update (held keys, hit counts, typed characters, pointer, touch,
// joystick and accelerometer).
//
// Keyboard keys, mouse buttons, joystick buttons and touches share one key
// space of codes 1 to 511.
//
// A key pressed and released again before any update has seen it down (a
// tap shorter than one update) reads as held during the next update and as
// released from the update after: the game derives press edges from held
// state, so a tap must be held for one update to be seen at all. Several
// taps between two updates read as one held update; their hit count still
// counts every press.
#pragma once

#include "input/key_codes.h"
#include "runtime/runtime.h"

constexpr int kJoystickCount = 4;
constexpr int kJoystickButtons = KeyCode::JoyButtonsPerStick;
constexpr int kJoystickSticks = 2;
constexpr int kCharQueueSize = 32;
constexpr int kTouchCount = 32;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

class c_JoyState : public Object {
public:
    Array<float> axisX;  // index 0 the first stick, 1 the second
    Array<float> axisY;
    Array<float> axisZ;
    Array<bool> buttons;  // 32 buttons

    c_JoyState();
    c_JoyState *m_new();
    void mark() override;
};

class c_InputDevice : public Object {
public:
    Array<c_JoyState *> joysticks;  // 4 joysticks
    Array<bool> keyIsDown;          // per key code
    Array<int> keyHitCount;         // presses since the last end of update
    Array<bool> keyWentDown;        // went from up to down since the last end of update
    Array<bool> keyReleaseHeld;     // released, but reads held until the next end of update
    bool tapStatePending = false;   // a key went down since the last end of update
    int charReadIndex = 0;
    int charWriteIndex = 0;
    Array<int> charQueue;  // characters typed since the last end of update
    float mouseX = 0;
    float mouseY = 0;
    Array<float> touchX;
    Array<float> touchY;
    float accelX = 0;
    float accelY = 0;
    float accelZ = 0;
    // A pointer move that came after a tapped mouse button's release: kept
    // back until the end of the update that sees the tap, so that update
    // sees the tap where it happened.
    bool pointerMoveHeld = false;
    float heldMouseX = 0;
    float heldMouseY = 0;

    c_InputDevice();
    // Creates the four joystick states.
    c_InputDevice *m_new();
    void mark() override;

    virtual int p_BeginUpdate();
    virtual int p_EndUpdate();
    virtual int p_KeyEvent(int type, int data);
    virtual int p_MouseEvent(int type, int button, float x, float y);
    virtual int p_TouchEvent(int type, int index, float x, float y);
    virtual int p_MotionEvent(int type, int data, float x, float y, float z);
    virtual int p_SetKeyboardEnabled(bool enabled);
    virtual int p_GetChar();
    virtual int p_KeyHit(int key);
    virtual float p_MouseX();
    virtual float p_MouseY();
    virtual bool p_KeyDown(int key);
    virtual float p_TouchX(int index);
    virtual float p_TouchY(int index);
    virtual float p_JoyY(int stick, int joystick);
    virtual float p_JoyX(int stick, int joystick);
    virtual float p_AccelX();
    virtual float p_AccelY();
};
