// Controls: how a press becomes an action. The abstract control numbers
// read by p_PlayKey (keyboard, joystick 0, iCade cabinet and the per-control
// state elements), the button and rectangle hit tests, the iCade switch, the
// controls steps the frame driver runs before and after the screen logic,
// and the latches that keep one press from acting twice:
//
// - pressConsumed: the pointer press has been used; it clears once the
//   pointer is up (SampleControls).
// - keyLatch: a key press has been used; it clears once no game control is
//   held (SampleControls). On the playing screen it is also the key-repeat
//   countdown of a held direction: KeyStepControl starts it, and
//   CountDownKeyRepeat clears it in every update in which no direction is
//   held, so it cannot stop a held Escape or Enter from acting again.
// - press edges: the playing screen's back control and the pause panel's
//   keys therefore act only in the update in which their control becomes
//   held (FreshKeyPress). p_InGame samples them once per playing update;
//   p_LoadGame counts whatever is held at the start of a game as held.
#include "game/myapp.h"

#include "input/input.h"

namespace {

// Stick deflection beyond which an axis counts as a direction (strict).
constexpr float kAxisThreshold = 0.4f;

constexpr int kStatePressedThisUpdate = 1;
constexpr int kStateHeldByCabinet = 2;

// A held direction steps again after this many updates (half a second).
constexpr int kKeyRepeatUpdates = 30;

// The controls whose press edges are tracked, in playKeyHeld[] order.
constexpr int kTrackedPlayKeys[kTrackedPlayKeyCount] = {
    kControlUp, kControlLeft, kControlRight, kControlDown, kControlAction1, kControlBack};

constexpr int kGameControls[] = {kControlUp,      kControlLeft,    kControlRight,
                                 kControlDown,    kControlAction1, kControlAction2,
                                 kControlAction3, kControlAction4, kControlBack};

// iCade letters: the first sets the element to held, the second releases it.
struct CadeLetters {
    char press;
    char release;
    int element;
};
constexpr CadeLetters kCadeLetters[] = {
    {'W', 'E', 0},  {'X', 'Z', 8},  {'A', 'Q', 3},  {'D', 'C', 5},  {'Y', 'T', 13}, {'U', 'F', 14},
    {'I', 'M', 15}, {'O', 'G', 16}, {'H', 'R', 10}, {'J', 'N', 11}, {'K', 'P', 12}, {'L', 'V', 17},
};

bool IsLetter(int c, char upper) {
    return c == upper || c == upper - 'A' + 'a';
}

// Strictly inside the rectangle of half sides (halfW, halfH) centred on
// (cx, cy).
bool InsideCentred(float x, float y, float cx, float cy, float halfW, float halfH) {
    return cx - halfW < x && x < cx + halfW && cy - halfH < y && y < cy + halfH;
}

}  // namespace

bool c_MyApp::PlayKeyDown(int key) {
    return bb_input_device->p_KeyDown(key);
}

bool c_MyApp::p_PlayKey(int control) {
    if (iCadeControls != 0 && iCadeControls != 1) return false;
    const bool cade = iCadeControls == 1;
    c_InputDevice *in = bb_input_device;
    switch (control) {
        case kControlUp:
            return PlayKeyDown(KeyCode::Up) || (!cade && PlayKeyDown('W')) ||
                   PlayKeyDown(KeyCode::JoyUp) || in->p_JoyY(0, 0) < -kAxisThreshold ||
                   virtualKeys[0] != 0;
        case kControlLeft:
            return PlayKeyDown(KeyCode::Left) || (!cade && PlayKeyDown('A')) ||
                   PlayKeyDown(KeyCode::JoyLeft) || in->p_JoyX(0, 0) < -kAxisThreshold ||
                   virtualKeys[3] != 0;
        case kControlRight:
            return PlayKeyDown(KeyCode::Right) || (!cade && PlayKeyDown('D')) ||
                   PlayKeyDown(KeyCode::JoyRight) || in->p_JoyX(0, 0) > kAxisThreshold ||
                   virtualKeys[5] != 0;
        case kControlDown:
            return PlayKeyDown(KeyCode::Down) || (!cade && PlayKeyDown('S')) ||
                   PlayKeyDown(KeyCode::JoyDown) || in->p_JoyY(0, 0) > kAxisThreshold ||
                   virtualKeys[8] != 0;
        case kControlAction1:
            return (!cade && (PlayKeyDown('Z') || PlayKeyDown('J'))) ||
                   PlayKeyDown(KeyCode::Space) || PlayKeyDown(KeyCode::Enter) ||
                   PlayKeyDown(KeyCode::JoyA) || virtualKeys[10] != 0;
        case kControlAction2:
            return (!cade && (PlayKeyDown('X') || PlayKeyDown('K'))) ||
                   PlayKeyDown(KeyCode::Control) || PlayKeyDown(KeyCode::JoyB) ||
                   virtualKeys[11] != 0;
        case kControlAction3:
            return (!cade && (PlayKeyDown('C') || PlayKeyDown('L'))) ||
                   PlayKeyDown(KeyCode::Shift) || PlayKeyDown(KeyCode::JoyX) ||
                   virtualKeys[12] != 0;
        case kControlAction4:
            return (!cade && (PlayKeyDown('V') || PlayKeyDown('I'))) ||
                   PlayKeyDown(KeyCode::JoyY) || virtualKeys[13] != 0;
        case kControlBack:
            return PlayKeyDown(KeyCode::Escape) || PlayKeyDown(KeyCode::Delete) ||
                   PlayKeyDown(KeyCode::Backspace) || PlayKeyDown(KeyCode::JoyStart) ||
                   virtualKeys[16] != 0 || virtualKeys[17] != 0 || virtualKeys[19] != 0;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// Buttons and pointer areas
// ---------------------------------------------------------------------------

bool c_MyApp::ButtonTouched(int image, float x, float y, int touches) {
    if (image < 0 || image >= kImageSlots || pointerDown <= 0) return false;
    const int width = imageInfo[ImageInfoIndex(image, kImageInfoWidth)];
    const int height = imageInfo[ImageInfoIndex(image, kImageInfoHeight)];
    const float halfW = imageScale * static_cast<float>(width) * drawScaleX * 0.5f;
    const float halfH = imageScale * static_cast<float>(height) * drawScaleY * 0.5f;
    for (int i = 0; i < touches; ++i) {
        if (InsideCentred(static_cast<float>(touchX[i]), static_cast<float>(touchY[i]), x, y, halfW,
                          halfH)) {
            return true;
        }
    }
    return false;
}

bool c_MyApp::p_Button0(int image, float x, float y, int frame) {
    p_DrawImg(image, x, y, static_cast<float>(frame));
    return ButtonTouched(image, x, y, 1);
}

int c_MyApp::p_Button(int image, float x, float y, int frame) {
    p_DrawImg(image, x, y, static_cast<float>(frame));
    return ButtonTouched(image, x, y, kTouchSlots) ? 1 : 0;
}

bool c_MyApp::p_MouseIn_Centered(float cx, float cy, float w, float h) {
    for (int i = 0; i < kTouchSlots; ++i) {
        if (touchDown[i] == 0) continue;
        if (InsideCentred(static_cast<float>(touchX[i]), static_cast<float>(touchY[i]), cx, cy,
                          w * 0.5f, h * 0.5f)) {
            return true;
        }
    }
    return false;
}

int c_MyApp::p_iCade(int mode) {
    c_InputDevice *in = bb_input_device;
    if (mode == 1) {
        in->p_SetKeyboardEnabled(true);
        iCadeControls = 1;
        while ((cadeChar = in->p_GetChar()) != 0) {
        }
    } else if (mode == 0) {
        in->p_SetKeyboardEnabled(false);
        iCadeControls = 0;
        for (int i = 0; i < kControlStateElements; ++i) virtualKeys[i] = 0;
    }
    return 0;
}

// Steps 1 to 7 of the controls step: pointer and touches in virtual pixels,
// the pointer state, the two latches and the title menu's back-key rule.
// (Step 0, the platform back key, is the frame driver's first step.)
void c_MyApp::SampleControls() {
    c_InputDevice *in = bb_input_device;
    prevPointerX = pointerX;
    prevPointerY = pointerY;
    pointerX = TruncToInt(in->p_MouseX() / scaleX);
    pointerY = TruncToInt(in->p_MouseY() / scaleY);
    const bool mouseDown = in->p_KeyDown(KeyCode::MouseLeft);
    if (mouseWasDown == 0 && mouseDown) {
        prevPointerX = pointerX;
        prevPointerY = pointerY;
    }
    pointerDown = mouseDown ? 1 : 0;
    pointerHits = in->p_KeyHit(KeyCode::MouseLeft);
    for (int i = 0; i < kTouchSlots; ++i) {
        touchDown[i] = 0;
        touchX[i] = kAbsent;
        touchY[i] = kAbsent;
        if (in->p_KeyDown(KeyCode::Touch0 + i)) {
            touchDown[i] = 1;
            touchX[i] = TruncToInt(in->p_TouchX(i) / scaleX);
            touchY[i] = TruncToInt(in->p_TouchY(i) / scaleY);
            pointerDown = 1;
        }
    }
    mouseWasDown = mouseDown ? 1 : 0;
    if (pointerDown == 0) pressConsumed = 0;
    bool anyHeld = false;
    for (int control : kGameControls) {
        if (p_PlayKey(control)) {
            anyHeld = true;
            break;
        }
    }
    if (!anyHeld) keyLatch = 0;
    if (keyLatch == 0 && pressConsumed == 0 && p_PlayKey(kControlBack) &&
        screenMode == kScreenMenu && (creditsOpen == 1 || badgesOpen == 1)) {
        creditsOpen = 0;
        badgesOpen = 0;
        keyLatch = 1;
        pressConsumed = 1;
    }
}

// Steps 8 and 9: iCade letters typed this update act from the next one;
// presses of a single update are released.
void c_MyApp::ControlsTail() {
    if (iCadeControls == 1) {
        c_InputDevice *in = bb_input_device;
        while ((cadeChar = in->p_GetChar()) != 0) {
            if (cadeChar <= 0) continue;
            for (const CadeLetters &l : kCadeLetters) {
                if (IsLetter(cadeChar, l.press)) {
                    virtualKeys[l.element] = kStateHeldByCabinet;
                    break;
                }
                if (IsLetter(cadeChar, l.release)) {
                    virtualKeys[l.element] = 0;
                    break;
                }
            }
        }
    }
    for (int i = 0; i < kControlStateElements; ++i) {
        if (virtualKeys[i] == kStatePressedThisUpdate) virtualKeys[i] = 0;
    }
}

// ---------------------------------------------------------------------------
// Press edges and key repeat of the playing screen and the pause panel
// ---------------------------------------------------------------------------

void c_MyApp::SamplePlayKeys() {
    for (int i = 0; i < kTrackedPlayKeyCount; ++i) {
        playKeyHeldBefore[i] = playKeyHeld[i];
        playKeyHeld[i] = p_PlayKey(kTrackedPlayKeys[i]);
    }
}

void c_MyApp::ResetPlayKeys() {
    for (int i = 0; i < kTrackedPlayKeyCount; ++i) {
        playKeyHeld[i] = p_PlayKey(kTrackedPlayKeys[i]);
        playKeyHeldBefore[i] = playKeyHeld[i];
    }
}

bool c_MyApp::FreshKeyPress(int control) {
    if (keyLatch != 0) return false;
    for (int i = 0; i < kTrackedPlayKeyCount; ++i) {
        if (kTrackedPlayKeys[i] == control) return playKeyHeld[i] && !playKeyHeldBefore[i];
    }
    return false;
}

void c_MyApp::CountDownKeyRepeat() {
    if (keyLatch > 0) --keyLatch;
    if (!p_PlayKey(kControlUp) && !p_PlayKey(kControlLeft) && !p_PlayKey(kControlRight) &&
        !p_PlayKey(kControlDown)) {
        keyLatch = 0;
    }
}

int c_MyApp::KeyStepControl(bool upFree, bool leftFree, bool downFree, bool rightFree) {
    if (keyLatch != 0) return kNoControl;
    int control = kNoControl;
    if (p_PlayKey(kControlUp) && upFree) {
        control = kControlUp;
    } else if (p_PlayKey(kControlLeft) && leftFree) {
        control = kControlLeft;
    } else if (p_PlayKey(kControlDown) && downFree) {
        control = kControlDown;
    } else if (p_PlayKey(kControlRight) && rightFree) {
        control = kControlRight;
    }
    if (control != kNoControl) keyLatch = kKeyRepeatUpdates;
    return control;
}
