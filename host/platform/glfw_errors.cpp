// GLFW's error callback and the start-up failure line built from it.
#include "host/platform/glfw_errors.h"

#include <GLFW/glfw3.h>

#include <cstdio>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

const char *const kProgramName = "tesselon";

const char *const kNoReason = "the window system gave no reason";

const char *const kNeedsDesktop =
    "Tesselon needs a graphical desktop: run it from a desktop session, or set DISPLAY "
    "to a running X display";
const char *const kNeedsOpenGl =
    "Tesselon needs OpenGL: install or enable the OpenGL drivers for your graphics card "
    "(on most systems the Mesa drivers)";
const char *const kNeedsDesktopWithOpenGl =
    "Tesselon needs a graphical desktop with OpenGL: check that the display works and "
    "that OpenGL drivers are installed";

// The last error GLFW reported (its description is only valid during the
// callback, so it is copied).
int lastCode = 0;
std::string lastDescription;

void RecordError(int code, const char *description) {
    lastCode = code;
    lastDescription = description ? description : "";
}

// The advice for a failed window: a missing or unsuitable OpenGL is the
// driver's business; anything else may be the display as well.
const char *WindowAdvice(int code) {
    switch (code) {
        case GLFW_API_UNAVAILABLE:
        case GLFW_VERSION_UNAVAILABLE:
        case GLFW_FORMAT_UNAVAILABLE:
            return kNeedsOpenGl;
        default:
            return kNeedsDesktopWithOpenGl;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Recording and reporting
// ---------------------------------------------------------------------------

void InstallGlfwErrorRecorder() {
    glfwSetErrorCallback(RecordError);
}

std::string DescribeWindowFailure(WindowFailure failure, int code, const std::string &description) {
    std::string line = kProgramName;
    line += failure == WindowFailure::Init ? ": no window can be opened ("
                                           : ": the game window could not be opened (";
    line += description.empty() ? kNoReason : description;
    line += "). ";
    line += failure == WindowFailure::Init ? kNeedsDesktop : WindowAdvice(code);
    line += ".";
    // One line whatever the description holds.
    for (char &c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

void ReportWindowFailure(WindowFailure failure) {
    // What was already printed on standard output comes first.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", DescribeWindowFailure(failure, lastCode, lastDescription).c_str());
    std::fflush(stderr);
}
