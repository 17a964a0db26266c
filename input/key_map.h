// Key translation from the window system's key codes (GLFW 3's) to the
// runtime's key codes (input/key_codes.h), and from key codes to the
// characters the editing and navigation keys type.
#pragma once

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// The key code a GLFW key sends, or 0 when it sends nothing: Shift and
// Control (either side) give 16 and 17, digits and letters keep their
// codes, other keys from 32 to F12 go through input_TransKey.
int input_KeyCodeFor(int key);
// The translation table: a GLFW key to its key code, 0 for keys not listed.
int input_TransKey(int key);
// The character a key code types besides any printable text: the editing
// keys their control characters, the navigation keys and Insert private
// codes above 0xFFFF, Delete 127; 0 for every other key.
int input_KeyToChar(int key);
// Whether a character the window system reports may enter the character
// queue.
bool input_IsTypedChar(int chr);
// Whether a window-system mouse button is one the device tracks (0 to 2).
bool input_IsMouseButton(int button);
