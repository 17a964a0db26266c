// The GLFW platform on a real window: once its callbacks are installed, the
// iconified and focused states and the size it answers follow the window
// through the event poll, as asking the X server would, and each change
// raises one redraw request. The render device reads the kept size.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "graphics/device.h"
#include "host/host.h"
#include "host/platform/glfw_window.h"

namespace {

class WindowStateTest : public ::testing::Test {
protected:
    GLFWwindow *window = nullptr;
    GlfwPlatform *platform = nullptr;

    void SetUp() override {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "needs the test display";
        ASSERT_TRUE(glfwInit());
        window = OpenGameWindow();
        ASSERT_NE(window, nullptr);
        platform = new GlfwPlatform(window);
        ASSERT_TRUE(PollUntil([] { return true; }));
        glfwFocusWindow(window);
        ASSERT_TRUE(PollUntil([this] { return glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0; }));
        platform->InstallCallbacks(nullptr);
    }

    void TearDown() override {
        delete platform;
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }

    // Polls events until the condition holds, at most about five seconds.
    bool PollUntil(const std::function<bool()> &done) {
        for (int i = 0; i < 500; ++i) {
            platform->PollEvents();
            if (done()) return true;
            usleep(10000);
        }
        return false;
    }

    // Polls until the kept size is the given one.
    bool PollUntilSize(int width, int height) {
        return PollUntil([&] {
            int w = 0, h = 0;
            platform->WindowSize(&w, &h);
            return w == width && h == height;
        });
    }

    // The kept state agrees with the server's answer.
    void ExpectAgreesWithTheServer() {
        EXPECT_EQ(platform->WindowIconified(), glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0);
        EXPECT_EQ(platform->WindowActive(), glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0);
        int w = 0, h = 0, keptW = 0, keptH = 0;
        glfwGetWindowSize(window, &w, &h);
        platform->WindowSize(&keptW, &keptH);
        EXPECT_EQ(keptW, w);
        EXPECT_EQ(keptH, h);
    }
};

TEST_F(WindowStateTest, KeptStateFollowsTheWindowAndEachChangeAsksForARedraw) {
    ExpectAgreesWithTheServer();
    EXPECT_TRUE(platform->WindowActive());
    platform->TakeRedrawRequest();
    EXPECT_FALSE(platform->TakeRedrawRequest());

    glfwIconifyWindow(window);
    ASSERT_TRUE(PollUntil([this] { return platform->WindowIconified(); }));
    ExpectAgreesWithTheServer();

    glfwRestoreWindow(window);
    glfwFocusWindow(window);
    ASSERT_TRUE(PollUntil([this] { return !platform->WindowIconified(); }));
    EXPECT_TRUE(platform->TakeRedrawRequest());  // restored: its picture is gone
    ASSERT_TRUE(PollUntil([this] { return platform->WindowActive(); }));
    ExpectAgreesWithTheServer();

    platform->TakeRedrawRequest();
    glfwSetWindowSize(window, 720, 540);
    ASSERT_TRUE(PollUntilSize(720, 540));
    EXPECT_TRUE(platform->TakeRedrawRequest());
    EXPECT_FALSE(platform->TakeRedrawRequest());  // taken once
    ExpectAgreesWithTheServer();
}

// An expose arrives as GLFW's refresh callback, alone or with other events;
// on its own (no focus, size or iconify change) it still asks for a redraw.
TEST_F(WindowStateTest, AnExposeAloneAsksForARedraw) {
    platform->TakeRedrawRequest();
    GLFWwindowrefreshfun refresh = glfwSetWindowRefreshCallback(window, nullptr);
    glfwSetWindowRefreshCallback(window, refresh);
    ASSERT_NE(refresh, nullptr);
    const bool active = platform->WindowActive();
    refresh(window);
    EXPECT_TRUE(platform->TakeRedrawRequest());
    EXPECT_FALSE(platform->TakeRedrawRequest());
    EXPECT_EQ(platform->WindowActive(), active);
}

// Without a round trip per frame: the device's size at BeginRender is the
// one the size callback kept, and it follows a resize only through the poll.
TEST_F(WindowStateTest, TheRenderDeviceReadsTheKeptSize) {
    // The host points the device at its platform.
    BBGlfwGame *host = new BBGlfwGame(window, platform);
    int keptW = 0, keptH = 0;
    platform->WindowSize(&keptW, &keptH);
    gxtkGraphics *device = new gxtkGraphics;
    device->BeginRender();
    EXPECT_EQ(device->Width(), keptW);
    EXPECT_EQ(device->Height(), keptH);
    device->EndRender();

    // A size only the callback has seen: the device reads it, so it did not
    // ask the server (which still has the real size).
    GLFWwindowsizefun sizeCallback = glfwSetWindowSizeCallback(window, nullptr);
    glfwSetWindowSizeCallback(window, sizeCallback);
    ASSERT_NE(sizeCallback, nullptr);
    sizeCallback(window, 321, 123);
    device->BeginRender();
    EXPECT_EQ(device->Width(), 321);
    EXPECT_EQ(device->Height(), 123);
    device->EndRender();
    int serverW = 0, serverH = 0;
    glfwGetWindowSize(window, &serverW, &serverH);
    EXPECT_EQ(serverW, keptW);
    EXPECT_EQ(serverH, keptH);

    glfwSetWindowSize(window, 800, 600);
    ASSERT_TRUE(PollUntilSize(800, 600));
    device->BeginRender();
    EXPECT_EQ(device->Width(), 800);
    EXPECT_EQ(device->Height(), 600);
    device->EndRender();
    EXPECT_EQ(device->framesPresented, 3);

    // Once the host is gone the device keeps the size it read last; it
    // never asks the window system itself.
    delete host;
    glfwSetWindowSize(window, 640, 480);
    ASSERT_TRUE(PollUntilSize(640, 480));
    device->BeginRender();
    EXPECT_EQ(device->Width(), 800);
    EXPECT_EQ(device->Height(), 600);
    device->EndRender();
}

}  // namespace
