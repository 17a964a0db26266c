// The input device: held keys, hit counts, the character queue, pointer,
// touch, joystick and accelerometer state, fed by the host's events between
// updates and read by the game during them.

#include "input/device.h"
#include "input/input_host.h"

namespace {

// The host the device asks for joysticks and the keyboard switch.
InputHost *registeredHost = nullptr;

bool ValidKey(int key) {
    return key >= 1 && key < KeyCode::Count;
}

// Mouse buttons 0 to 2 are key codes 1 to 3.
constexpr int kMouseButtonKeys[] = {KeyCode::MouseLeft, KeyCode::MouseRight, KeyCode::MouseMiddle};

// The pointer: the mouse and touch 0 share one position.
void SetPointer(c_InputDevice *device, float x, float y) {
    device->mouseX = x;
    device->mouseY = y;
    device->touchX[0] = x;
    device->touchY[0] = y;
}

// A mouse button was tapped and no update has seen it yet.
bool PointerTapUnseen(c_InputDevice *device) {
    for (int key : kMouseButtonKeys) {
        if (device->keyReleaseHeld[key]) return true;
    }
    return false;
}

// A pointer move: kept back while a mouse tap is unseen, so the update that
// sees the tap sees it where it happened.
void MovePointer(c_InputDevice *device, float x, float y) {
    if (PointerTapUnseen(device)) {
        device->pointerMoveHeld = true;
        device->heldMouseX = x;
        device->heldMouseY = y;
        return;
    }
    device->pointerMoveHeld = false;
    SetPointer(device, x, y);
}

// A press places the pointer at once; a move kept back before it is stale.
void PressPointer(c_InputDevice *device, float x, float y) {
    device->pointerMoveHeld = false;
    SetPointer(device, x, y);
}

}  // namespace

void input_SetHost(InputHost *host) {
    registeredHost = host;
}

InputHost *input_Host() {
    return registeredHost;
}

// ---------------------------------------------------------------------------
// c_JoyState
// ---------------------------------------------------------------------------

c_JoyState::c_JoyState()
    : axisX(kJoystickSticks),
      axisY(kJoystickSticks),
      axisZ(kJoystickSticks),
      buttons(kJoystickButtons) {}

c_JoyState *c_JoyState::m_new() {
    return this;
}

void c_JoyState::mark() {
    gc_mark_q(axisX);
    gc_mark_q(axisY);
    gc_mark_q(axisZ);
    gc_mark_q(buttons);
}

// ---------------------------------------------------------------------------
// c_InputDevice: construction and collection
// ---------------------------------------------------------------------------

c_InputDevice::c_InputDevice()
    : joysticks(kJoystickCount),
      keyIsDown(KeyCode::Count),
      keyHitCount(KeyCode::Count),
      keyWentDown(KeyCode::Count),
      keyReleaseHeld(KeyCode::Count),
      charQueue(kCharQueueSize),
      touchX(kTouchCount),
      touchY(kTouchCount) {}

c_InputDevice *c_InputDevice::m_new() {
    for (int i = 0; i < kJoystickCount; ++i) joysticks[i] = (new c_JoyState())->m_new();
    return this;
}

void c_InputDevice::mark() {
    gc_mark_q(joysticks);
    gc_mark_q(keyIsDown);
    gc_mark_q(keyHitCount);
    gc_mark_q(keyWentDown);
    gc_mark_q(keyReleaseHeld);
    gc_mark_q(charQueue);
    gc_mark_q(touchX);
    gc_mark_q(touchY);
}

// ---------------------------------------------------------------------------
// Updates
// ---------------------------------------------------------------------------

int c_InputDevice::p_BeginUpdate() {
    InputHost *host = registeredHost;
    if (!host) return 0;
    for (int j = 0; j < kJoystickCount; ++j) {
        c_JoyState *joy = joysticks[j];
        if (!host->PollJoystick(j, joy->axisX, joy->axisY, joy->axisZ, joy->buttons)) {
            break;
        }
        for (int b = 0; b < kJoystickButtons; ++b) {
            int key = KeyCode::Joy(j, b);
            if (joy->buttons[b]) {
                if (!keyIsDown[key]) {
                    keyIsDown[key] = true;
                    keyHitCount[key] += 1;
                }
            } else {
                keyIsDown[key] = false;
            }
        }
    }
    return 0;
}

// The update that saw a tap held is over: the tap's release and any pointer
// move kept back behind it apply now.
// The two tap tables are walked only after an update in which a key went
// down, which most updates are not.
int c_InputDevice::p_EndUpdate() {
    for (int i = 0; i < KeyCode::Count; ++i) keyHitCount[i] = 0;
    if (tapStatePending) {
        tapStatePending = false;
        for (int i = 0; i < KeyCode::Count; ++i) {
            keyWentDown[i] = false;
            if (keyReleaseHeld[i]) {
                keyReleaseHeld[i] = false;
                keyIsDown[i] = false;
            }
        }
    }
    if (pointerMoveHeld) {
        pointerMoveHeld = false;
        SetPointer(this, heldMouseX, heldMouseY);
    }
    charReadIndex = 0;
    charWriteIndex = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

// Key 1 (left mouse button) and key 384 (touch 0) are one key under two
// codes: each press or release of one is applied to both.
//
// A press of a key that is up marks it as gone down since the last end of
// update; a press of a key already down is a key repeat and only counts a
// hit. A release of a key that went down since the last end of update
// leaves it reading held until then, so the update in between sees the tap.
int c_InputDevice::p_KeyEvent(int type, int data) {
    switch (type) {
        case BBGameEvent::KeyPressed:
        case BBGameEvent::KeyReleased: {
            if (!ValidKey(data)) break;
            bool pressed = type == BBGameEvent::KeyPressed;
            int mirror = data == KeyCode::MouseLeft ? KeyCode::Touch0
                         : data == KeyCode::Touch0  ? KeyCode::MouseLeft
                                                    : 0;
            for (int key : {data, mirror}) {
                if (key == 0) continue;
                if (pressed) {
                    if (!keyIsDown[key] || keyReleaseHeld[key]) {
                        keyWentDown[key] = true;
                        tapStatePending = true;
                    }
                    keyIsDown[key] = true;
                    keyReleaseHeld[key] = false;
                    keyHitCount[key] += 1;
                } else if (keyWentDown[key]) {
                    keyReleaseHeld[key] = true;
                } else {
                    keyIsDown[key] = false;
                }
            }
            break;
        }
        case BBGameEvent::CharTyped:
            if (charWriteIndex < kCharQueueSize) {
                charQueue[charWriteIndex] = data;
                charWriteIndex += 1;
            }
            break;
        default:
            break;
    }
    return 0;
}

int c_InputDevice::p_MouseEvent(int type, int button, float x, float y) {
    switch (type) {
        case BBGameEvent::MousePressed:
            p_KeyEvent(BBGameEvent::KeyPressed, button + 1);
            PressPointer(this, x, y);
            break;
        case BBGameEvent::MouseReleased:
            p_KeyEvent(BBGameEvent::KeyReleased, button + 1);
            break;  // a release does not move the pointer
        case BBGameEvent::MouseMoved:
            MovePointer(this, x, y);
            break;
        default:
            break;
    }
    return 0;
}

int c_InputDevice::p_TouchEvent(int type, int index, float x, float y) {
    switch (type) {
        case BBGameEvent::TouchPressed:
            p_KeyEvent(BBGameEvent::KeyPressed, KeyCode::Touch0 + index);
            break;
        case BBGameEvent::TouchReleased:
            p_KeyEvent(BBGameEvent::KeyReleased, KeyCode::Touch0 + index);
            return 0;
        case BBGameEvent::TouchMoved:
            break;
        default:
            return 0;
    }
    if (index < 0 || index >= kTouchCount) return 0;
    if (index == 0) {
        if (type == BBGameEvent::TouchPressed) {
            PressPointer(this, x, y);
        } else {
            MovePointer(this, x, y);
        }
        return 0;
    }
    touchX[index] = x;
    touchY[index] = y;
    return 0;
}

int c_InputDevice::p_MotionEvent(int type, int data, float x, float y, float z) {
    (void)data;
    if (type == BBGameEvent::AccelChanged) {
        accelX = x;
        accelY = y;
        accelZ = z;
    }
    return 0;
}

int c_InputDevice::p_SetKeyboardEnabled(bool enabled) {
    if (registeredHost) registeredHost->SetKeyboardEnabled(enabled);
    return 1;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

int c_InputDevice::p_GetChar() {
    if (charReadIndex == charWriteIndex) return 0;
    int chr = charQueue[charReadIndex];
    charReadIndex += 1;
    return chr;
}

int c_InputDevice::p_KeyHit(int key) {
    return ValidKey(key) ? keyHitCount[key] : 0;
}

bool c_InputDevice::p_KeyDown(int key) {
    return ValidKey(key) ? keyIsDown[key] : false;
}

float c_InputDevice::p_MouseX() {
    return mouseX;
}
float c_InputDevice::p_MouseY() {
    return mouseY;
}

float c_InputDevice::p_TouchX(int index) {
    return index >= 0 && index < kTouchCount ? touchX[index] : 0.0f;
}

float c_InputDevice::p_TouchY(int index) {
    return index >= 0 && index < kTouchCount ? touchY[index] : 0.0f;
}

float c_InputDevice::p_JoyX(int stick, int joystick) {
    return joysticks[joystick]->axisX[stick];
}

float c_InputDevice::p_JoyY(int stick, int joystick) {
    return joysticks[joystick]->axisY[stick];
}

float c_InputDevice::p_AccelX() {
    return accelX;
}
float c_InputDevice::p_AccelY() {
    return accelY;
}
