// Frames drawn only when they differ: what makes the game's frame differ
// from the one the window shows, and the real run loop on the test window
// presenting a still title menu once and then nothing until something
// changes.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "game/draw_record.h"
#include "graphics/graphics.h"
#include "tests/game/support/game_fixture.h"

namespace {

using FrameChangedTest = GameFixture;

// Updates and renders (when the frame changed) until the frame stays the
// same for a whole second.
void SettleOnTitle(GameFixture &f) {
    ASSERT_EQ(f.app->loadStage, 0);
    int still = 0;
    for (int i = 0; i < 1200 && still < 60; ++i) {
        f.Update();
        if (f.app->FrameChanged()) {
            f.Render();
            still = 0;
        } else {
            ++still;
        }
    }
    ASSERT_EQ(still, 60) << "the title menu never stood still";
}

TEST_F(FrameChangedTest, AStillTitleMenuAsksForNothingAfterItIsDrawn) {
    ASSERT_TRUE(UseRealAssets());
    StartFreshGame();
    // Every loader step draws a new loading screen.
    while (app->loadStage > 0) {
        Update();
        EXPECT_TRUE(app->FrameChanged());
        Render();
        EXPECT_FALSE(app->FrameChanged());
    }
    SettleOnTitle(*this);
    for (int i = 0; i < 120; ++i) {
        Update();
        ASSERT_FALSE(app->FrameChanged()) << "update " << i;
    }
}

// Each change to what the replay reads makes the frame differ once: after
// the render that draws it, the frame is the same again.
TEST_F(FrameChangedTest, EachThingTheReplayReadsMakesOneNewFrame) {
    WritePng("a.png", 8, 8, 0xff0000ffu);
    WritePng("b.png", 8, 8, 0x00ff00ffu);
    app->p_LoadImgRaw(5, String("a"), 8, 8, 1, 1);
    ASSERT_NE(app->images[5], nullptr);
    auto drawScene = [this](float blue = 30) {
        app->p_CLS2D(10, 20, blue, 1);
        app->p_DrawImg(5, 100, 100, 0);
        app->p_Rect(10, 10, 50, 50);
    };
    struct Case {
        std::string what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"one value of one record", [&] { app->drawList[kDrawRecordFloats + kDrawRecX] += 1.0f; }},
        {"a record more", [&] { app->p_Oval(5, 5, 5, 5); }},
        {"the clear colour", [&] { drawScene(31); }},
        {"the image scale", [&] { app->imageScale *= 2.0f; }},
        {"an image replaced", [&] { app->p_LoadImgRaw(5, String("b"), 8, 8, 1, 1); }},
        {"an image slot emptied", [&] { app->images[5] = nullptr; }},
        {"a texture discarded", [&] { app->images[5]->surface->Discard(); }},
        {"an image loaded into an unused slot",
         [&] { app->p_LoadImgRaw(6, String("b"), 8, 8, 1, 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        app->p_LoadImgRaw(5, String("a"), 8, 8, 1, 1);
        app->imageScale = 1.0f;
        drawScene();
        Render();
        ASSERT_FALSE(app->FrameChanged());
        drawScene();  // the same records again
        EXPECT_FALSE(app->FrameChanged());
        c.change();
        EXPECT_TRUE(app->FrameChanged());
        Render();
        EXPECT_FALSE(app->FrameChanged());
    }
}

TEST_F(FrameChangedTest, TheOverlayAndTheMusicPlayerNeedEveryFrame) {
    Update();
    Render();
    ASSERT_FALSE(app->FrameChanged());
    DebugMode = 1;
    Render();
    EXPECT_TRUE(app->FrameChanged());
    DebugMode = 0;
    HasMusic = 1;
    Render();
    EXPECT_TRUE(app->FrameChanged());
    HasMusic = 0;
    EXPECT_FALSE(app->FrameChanged());
}

// The real loop on the test window, with a clock that moves by its sleeps:
// the frames it presents (buffer swaps) per pass, after the title menu has
// come up and stood still.
class PresentedFramesTest : public GameFixture {
protected:
    using Act = std::function<void(int pass)>;
    using Stop = std::function<bool(const std::vector<long> &presented)>;

    // Runs the loop for the given passes, or until stop says so; returns
    // the swaps seen at each pass (before act runs in it).
    std::vector<long> RunPasses(int passes, const Act &act = nullptr, const Stop &stop = nullptr) {
        std::vector<long> presented;
        platform->onPoll = [&] {
            presented.push_back(graphics->framesPresented);
            const int pass = static_cast<int>(presented.size());
            if (act) act(pass);
            if (pass >= passes || (stop && stop(presented))) {
                glfwSetWindowShouldClose(window, GLFW_TRUE);
            }
        };
        host->Run();
        platform->onPoll = nullptr;
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        return presented;
    }

    void TearDown() override {
        host->SetRenderEveryFrame(false);
        GameFixture::TearDown();
    }
};

// Frames presented from pass `from` to the end.
long NewFrames(const std::vector<long> &presented, int from) {
    return presented.back() - presented[from];
}

TEST_F(PresentedFramesTest, AStillTitleMenuIsPresentedOnceAndThenNotAgain) {
    ASSERT_TRUE(UseRealAssets());
    StartFreshGame();
    // 8 seconds: loading, the title menu sliding in, then standing still.
    std::vector<long> presented = RunPasses(960);
    ASSERT_EQ(app->loadStage, 0);
    ASSERT_EQ(app->screenMode, kScreenMenu);
    EXPECT_GT(NewFrames(presented, 0), 10);  // loading and the slide were drawn
    EXPECT_EQ(NewFrames(presented, 480), 0) << "the still title menu was presented again";

    // Rendering every frame: every pass with an update presents one.
    host->SetRenderEveryFrame(true);
    presented = RunPasses(240);
    EXPECT_GE(NewFrames(presented, 0), 100);
}

// The window's own events draw the still frame again, then the loop rests.
TEST_F(PresentedFramesTest, WindowEventsPresentTheStillFrameAgain) {
    ASSERT_TRUE(UseRealAssets());
    StartFreshGame();
    std::vector<long> presented = RunPasses(720);
    ASSERT_EQ(NewFrames(presented, 360), 0);

    struct Case {
        std::string what;
        std::function<void()> event;
        std::function<void()> undo;
    };
    GLFWwindow *cover = nullptr;
    const std::vector<Case> cases = {
        {"a new size", [] { glfwSetWindowSize(window, 800, 600); },
         [] { glfwSetWindowSize(window, 640, 480); }},
        {"iconified and restored", [] { glfwIconifyWindow(window); },
         [] {
             glfwRestoreWindow(window);
             glfwFocusWindow(window);
         }},
        {"covered by another window and uncovered",
         [&] {
             int x = 0, y = 0;
             glfwGetWindowPos(window, &x, &y);
             glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
             glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
             cover = glfwCreateWindow(640, 480, "cover", nullptr, nullptr);
             glfwDefaultWindowHints();
             ASSERT_NE(cover, nullptr);
             glfwSetWindowPos(cover, x, y);
             glfwShowWindow(cover);
         },
         [&] {
             glfwDestroyWindow(cover);
             cover = nullptr;
             glfwFocusWindow(window);
         }},
    };
    // The window manager answers in real time: each pass waits a little,
    // and the loop runs until no frame has come for a quiet stretch.
    constexpr int kEventPass = 10, kUndoPass = 100, kQuietPasses = 200, kMaxPasses = 4000;
    auto wait = [](int) { usleep(5000); };
    auto quiet = [](const std::vector<long> &p) {
        const size_t n = p.size();
        return n > kUndoPass + kQuietPasses && p[n - 1] == p[n - 1 - kQuietPasses];
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        presented = RunPasses(
            kMaxPasses,
            [&](int pass) {
                if (pass == kEventPass) c.event();
                if (pass == kUndoPass && c.undo) c.undo();
                wait(pass);
            },
            quiet);
        glfwMakeContextCurrent(window);
        ASSERT_LT(presented.size(), size_t(kMaxPasses)) << "the frames never stopped";
        EXPECT_GE(NewFrames(presented, kEventPass - 1), 1);
        // Then nothing more once the window has settled.
        presented = RunPasses(kQuietPasses, wait);
        EXPECT_EQ(NewFrames(presented, 0), 0);
    }
    int w = 0, h = 0;
    glfwGetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

}  // namespace
