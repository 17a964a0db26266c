// The line that says why no window opened: the window system's own words,
// kept by the error callback, and advice that fits the failure.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>

#include "host/platform/glfw_errors.h"

namespace {

// Each case runs DescribeWindowFailure and checks the line's shape: a prefix chosen by the failure
// kind, the reason in parentheses followed by ". ", the advice, no newline, and a final full stop.
// Init failures get the desktop advice whatever the code. Window failures with API, version or
// format unavailable get the drivers advice. A platform error while making the window gets the
// combined advice.
TEST(GlfwErrorsTest, LineHoldsTheReasonAndTheAdviceThatFits) {
    const std::string desktop =
        "Tesselon needs a graphical desktop: run it from a desktop "
        "session, or set DISPLAY to a running X display.";
    const std::string drivers = "Tesselon needs OpenGL: install or enable the OpenGL drivers";
    // This is only the start of the combined advice, since it is matched with find, so the words
    // after "are" are not checked.
    const std::string either = "check that the display works and that OpenGL drivers are";
    struct Case {
        WindowFailure failure;
        int code;
        std::string description;
        std::string reason;  // the text between the parentheses
        std::string advice;
    };
    // A zero code with an empty description gives the stock reason. In the last case each newline
    // and carriage return becomes a space: "two\nlines\r" turns into "two lines ".
    const Case cases[] = {
        {WindowFailure::Init, GLFW_PLATFORM_ERROR,
         "X11: The DISPLAY environment variable is missing",
         "X11: The DISPLAY environment variable is missing", desktop},
        {WindowFailure::Init, GLFW_PLATFORM_ERROR, "X11: Failed to open display :987",
         "X11: Failed to open display :987", desktop},
        {WindowFailure::Init, 0, "", "the window system gave no reason", desktop},
        {WindowFailure::Window, GLFW_API_UNAVAILABLE, "GLX: No GLX extension",
         "GLX: No GLX extension", drivers},
        {WindowFailure::Window, GLFW_VERSION_UNAVAILABLE, "GLX: Failed to create context",
         "GLX: Failed to create context", drivers},
        {WindowFailure::Window, GLFW_FORMAT_UNAVAILABLE,
         "GLX: Failed to find a suitable GLXFBConfig", "GLX: Failed to find a suitable GLXFBConfig",
         drivers},
        {WindowFailure::Window, GLFW_PLATFORM_ERROR, "X11: BadMatch", "X11: BadMatch", either},
        // Whatever the description holds, the result stays one line.
        {WindowFailure::Window, GLFW_PLATFORM_ERROR, "two\nlines\r", "two lines ", either},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        const std::string line = DescribeWindowFailure(c.failure, c.code, c.description);
        const std::string start = c.failure == WindowFailure::Init
                                      ? "tesselon: no window can be opened ("
                                      : "tesselon: the game window could not be opened (";
        // rfind with position 0 returns 0 only when the line begins with the prefix, reason and ".
        // ".
        EXPECT_EQ(line.rfind(start + c.reason + "). ", 0), 0u) << line;
        EXPECT_NE(line.find(c.advice), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.back(), '.');
    }
}

// The recorder must be installed before the failing call so the error GLFW raises is kept;
// ReportWindowFailure then writes that error's description to standard error.
TEST(GlfwErrorsTest, ReportTellsTheLastErrorGlfwGave) {
    InstallGlfwErrorRecorder();
    // Without glfwInit any window call is an error GLFW reports at once.
    EXPECT_EQ(glfwCreateWindow(1, 1, "none", nullptr, nullptr), nullptr);
    testing::internal::CaptureStderr();
    ReportWindowFailure(WindowFailure::Window);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("tesselon: the game window could not be opened (", 0), 0u) << err;
    EXPECT_NE(err.find("not initialized"), std::string::npos) << err;
    // The only newline is the final character, so the report is exactly one terminated line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

}  // namespace
