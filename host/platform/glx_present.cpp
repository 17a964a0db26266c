// GLX's partial-present extensions over the GLFW window's native handles.
#include "host/platform/glx_present.h"

#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GL/gl.h>
#include <GL/glx.h>
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

const char *const kCopySubBufferExtension = "GLX_MESA_copy_sub_buffer";
const char *const kBufferAgeExtension = "GLX_EXT_buffer_age";
// The query name of GLX_EXT_buffer_age, where the headers lack it.
constexpr int kBackBufferAge = 0x20F4;

// Whether a space-separated extension list names the extension exactly.
bool Lists(const char *list, const char *name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char *at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Set by the error handler installed around the copies.
bool copyRefused = false;

int RecordCopyError(Display *, XErrorEvent *) {
    copyRefused = true;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// GlxPresenter
// ---------------------------------------------------------------------------

void GlxPresenter::Probe(GLFWwindow *window) {
    if (_probed || !window) return;
    _probed = true;
    Display *display = glfwGetX11Display();
    if (!display || !glfwGetGLXWindow(window)) return;
    const char *extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (Lists(extensions, kCopySubBufferExtension)) {
        _copySubBuffer = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddress(reinterpret_cast<const GLubyte *>("glXCopySubBufferMESA")));
    }
    _bufferAge = Lists(extensions, kBufferAgeExtension);
}

// While the window changes size, the back buffer may not have taken the
// size the window reports yet, and the server then refuses a copy that
// reaches past it. Xlib's default handler would end the program, so the
// copies run under a handler of their own and are waited for.
bool GlxPresenter::Copy(GLFWwindow *window, const std::vector<WindowRect> &rects,
                        int windowHeight) {
    if (!_copySubBuffer || !window) return false;
    if (rects.empty()) return true;
    Display *display = glfwGetX11Display();
    const GLXWindow drawable = glfwGetGLXWindow(window);
    copyRefused = false;
    XErrorHandler previous = XSetErrorHandler(RecordCopyError);
    // Each copy finishes the drawing it copies first.
    for (const WindowRect &r : rects) {
        _copySubBuffer(display, drawable, r.x, windowHeight - r.y - r.height, r.width, r.height);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return !copyRefused;
}

int GlxPresenter::BufferAge(GLFWwindow *window) {
    if (!_bufferAge || !window) return 0;
    unsigned int age = 0;
    glXQueryDrawable(glfwGetX11Display(), glfwGetGLXWindow(window), kBackBufferAge, &age);
    return static_cast<int>(age);
}
