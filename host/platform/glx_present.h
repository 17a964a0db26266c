// Presenting part of a frame on GLX: copying rectangles of the back buffer
// to the window (GLX_MESA_copy_sub_buffer), and the age of a swapped back
// buffer (GLX_EXT_buffer_age). Either may be missing; the caller then
// swaps whole frames.
#pragma once

#include <vector>

#include "host/platform/window.h"

struct GLFWwindow;

// ---------------------------------------------------------------------------
// GlxPresenter
// ---------------------------------------------------------------------------

class GlxPresenter {
public:
    // Asks the window's GLX connection once which of the two it offers;
    // later calls do nothing. Needs the window's context current.
    void Probe(GLFWwindow *window);
    bool CanCopy() const { return _copySubBuffer != nullptr; }
    bool HasBufferAge() const { return _bufferAge; }

    // Copies each rectangle (window pixels, origin top left) of the back
    // buffer to the window, after the drawing so far has been flushed.
    // False when the window system refused a copy (the back buffer does
    // not have the window's size yet); the window may then show only part
    // of the rectangles.
    bool Copy(GLFWwindow *window, const std::vector<WindowRect> &rects, int windowHeight);
    // The back buffer's age as GLX reports it; 0 when unknown.
    int BufferAge(GLFWwindow *window);

private:
    using CopySubBuffer = void (*)(void *display, unsigned long drawable, int x, int y, int width,
                                   int height);
    bool _probed = false;
    CopySubBuffer _copySubBuffer = nullptr;
    bool _bufferAge = false;
};
