// BBGlfwGame's window callbacks: keys, characters, mouse buttons, pointer
// moves and the close button become the host's input events. Keys are
// translated by the input library's key map.
//
// The platform turns the repeats of a key held down into presses before
// they reach OnKey; OnKey takes GLFW's repeat action as a press as well, so
// a caller may pass the window system's actions as they come. Each repeat
// counts as one more press.
#include "host/window_events.h"

// Only GLFW's action constants are used here.
#include <GLFW/glfw3.h>

#include "input/key_codes.h"
#include "input/key_map.h"

namespace {

BBGlfwGame *Host() {
    return BBGlfwGame::_glfwGame;
}

}  // namespace

// ---------------------------------------------------------------------------
// Translation
// ---------------------------------------------------------------------------

int BBGlfwGame::TransKey(int key) {
    return input_TransKey(key);
}

int BBGlfwGame::KeyToChar(int key) {
    return input_KeyToChar(key);
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

void HostWindowEvents::OnChar(int chr) {
    BBGlfwGame::OnChar(chr, GLFW_PRESS);
}

void BBGlfwGame::OnKey(int key, int action) {
    const int code = input_KeyCodeFor(key);
    if (code == 0 || !Host()) return;
    if (action == GLFW_RELEASE) {
        Host()->KeyEvent(BBGameEvent::KeyReleased, code);
    } else if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        Host()->KeyEvent(BBGameEvent::KeyPressed, code);
        const int chr = KeyToChar(code);
        if (chr != 0) Host()->KeyEvent(BBGameEvent::CharTyped, chr);
    }
}

void BBGlfwGame::OnChar(int chr, int action) {
    if (!input_IsTypedChar(chr)) return;
    if (action == GLFW_PRESS && Host()) Host()->KeyEvent(BBGameEvent::CharTyped, chr);
}

// The press or release happens where the pointer is now.
void BBGlfwGame::OnMouseButton(int button, int action) {
    if (!input_IsMouseButton(button) || !Host()) return;
    int x = 0, y = 0;
    Host()->Platform()->CursorPos(&x, &y);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (action == GLFW_PRESS) {
        Host()->MouseEvent(BBGameEvent::MousePressed, button, fx, fy);
    } else if (action == GLFW_RELEASE) {
        Host()->MouseEvent(BBGameEvent::MouseReleased, button, fx, fy);
    }
}

void BBGlfwGame::OnMousePos(int x, int y) {
    if (_game)
        _game->MouseEvent(BBGameEvent::MouseMoved, -1, static_cast<float>(x),
                          static_cast<float>(y));
}

// The close button: one press and release of the close key; the window
// stays open (0) and the game decides what to do.
int BBGlfwGame::OnWindowClose() {
    if (_game) {
        _game->KeyEvent(BBGameEvent::KeyPressed, KeyCode::CloseRequest);
        _game->KeyEvent(BBGameEvent::KeyReleased, KeyCode::CloseRequest);
    }
    return 0;
}
