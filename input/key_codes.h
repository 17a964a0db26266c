// The codes input events carry: the event types the host sends and the key
// codes of the one key space that keyboard keys, mouse buttons, joystick
// buttons and touches share (1 to 511). The input device interprets them;
// the host and the game use the same names. No dependencies, so the host
// can include it without the device.
#pragma once

// ---------------------------------------------------------------------------
// Event type codes: the first argument of every input event.
// ---------------------------------------------------------------------------

namespace BBGameEvent {
constexpr int KeyPressed = 1;     // data: key code
constexpr int KeyReleased = 2;    // data: key code
constexpr int CharTyped = 3;      // data: character code
constexpr int MousePressed = 4;   // data: button 0 left, 1 right, 2 middle
constexpr int MouseReleased = 5;  // data: button
constexpr int MouseMoved = 6;     // data: -1
constexpr int TouchPressed = 7;   // data: touch index 0 to 31
constexpr int TouchReleased = 8;  // data: touch index
constexpr int TouchMoved = 9;     // data: touch index
constexpr int AccelChanged = 10;  // data: not read
}  // namespace BBGameEvent

// ---------------------------------------------------------------------------
// Key codes
// ---------------------------------------------------------------------------

namespace KeyCode {
constexpr int MouseLeft = 1;  // also mirrors Touch0
constexpr int MouseRight = 2;
constexpr int MouseMiddle = 3;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48;  // digits 0 to 9 are 48 to 57
constexpr int A = 65;       // letters A to Z are 65 to 90
constexpr int Z = 90;
constexpr int F1 = 112;  // F1 to F12 are 112 to 123
constexpr int F10 = 121;
constexpr int F12 = 123;
constexpr int LeftShift = 160;
constexpr int RightShift = 161;
constexpr int LeftControl = 162;
constexpr int RightControl = 163;
constexpr int Semicolon = 186;
constexpr int Equals = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Backquote = 192;
constexpr int LeftBracket = 219;
constexpr int Backslash = 220;
constexpr int RightBracket = 221;
constexpr int Quote = 222;

// Joystick buttons: Joy0 + 32 * joystick + button.
constexpr int Joy0 = 256;
constexpr int JoyButtonsPerStick = 32;
constexpr int Joy(int joystick, int button) {
    return Joy0 + JoyButtonsPerStick * joystick + button;
}
// The buttons of joystick 0 when it is a gamepad, in the order the gamepad
// state is stored (input/joystick.cpp): face buttons by position, the
// shoulders, back and start, then the directional pad.
constexpr int JoyA = Joy(0, 0);
constexpr int JoyB = Joy(0, 1);
constexpr int JoyX = Joy(0, 2);
constexpr int JoyY = Joy(0, 3);
constexpr int JoyLeftShoulder = Joy(0, 4);
constexpr int JoyRightShoulder = Joy(0, 5);
constexpr int JoyBack = Joy(0, 6);
constexpr int JoyStart = Joy(0, 7);
constexpr int JoyLeft = Joy(0, 8);
constexpr int JoyUp = Joy(0, 9);
constexpr int JoyRight = Joy(0, 10);
constexpr int JoyDown = Joy(0, 11);

// Touches: Touch0 + touch index; also mirrors MouseLeft.
constexpr int Touch0 = 384;
// The platform's back button (a desktop host never sends it).
constexpr int Back = 416;
// The window's close button, sent by the host as a press and a release.
constexpr int CloseRequest = 432;
// Valid key codes are 1 to Count - 1.
constexpr int Count = 512;
}  // namespace KeyCode

// Character codes KeyToChar gives for the navigation keys: this flag ORed
// with the key code (so Left types 65573).
constexpr int kNavigationCharFlag = 0x10000;
