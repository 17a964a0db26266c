// Why no window opened: GLFW's error reports are kept as they arrive, and
// when start-up fails the last one is told to the player on standard error,
// with what to do about it.
#pragma once

#include <string>

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// The start-up step that failed.
enum class WindowFailure {
    Init,    // the window library could not start (no display)
    Window,  // the display was there, the game window and its context were not
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Installs the error callback that keeps GLFW's last error code and
// description. Call it before glfwInit; it prints nothing.
void InstallGlfwErrorRecorder();

// The one line (without its line break) that explains a failure: what the
// window system said (an empty description gives a stand-in) and what the
// player can do. code is GLFW's error code, 0 for none.
std::string DescribeWindowFailure(WindowFailure failure, int code, const std::string &description);

// Prints DescribeWindowFailure of the last recorded error on standard error.
void ReportWindowFailure(WindowFailure failure);
