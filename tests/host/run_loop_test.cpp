// The real run loop and event methods, driven through a scripted window and
// a fake clock; the delegate's calls are checked in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "host/app.h"
#include "scripted_host.h"

namespace {

constexpr double kPeriod60 = 1.0 / 60;

class RunLoopTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    ScriptedPlatform platform;
    RecordingDelegate *delegate = new RecordingDelegate;
    ScriptedHost host{&platform};

    void SetUp() override {
        platform.log = &log;
        delegate->log = &log;
        host.SetDelegate(delegate);
    }

    void StartAt60Hz() {
        delegate->onStart = [this] { host.SetUpdateRate(60); };
    }

    int Count(const std::string &what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }

    // Index of the first entry equal to what at or after from, or -1.
    int Find(const std::string &what, int from = 0) const {
        for (int i = from; i < static_cast<int>(log.size()); ++i) {
            if (log[i] == what) return i;
        }
        return -1;
    }

    // The entries strictly between two indexes.
    std::vector<std::string> Between(int from, int to) const {
        return std::vector<std::string>(log.begin() + from + 1, log.begin() + to);
    }
};

using Log = std::vector<std::string>;

TEST_F(RunLoopTest, StartsRendersAndRunsTheFirstUpdateOnePeriodLater) {
    StartAt60Hz();
    platform.maxBatches = 3;
    host.Run();
    EXPECT_EQ(log, (Log{"callbacks", "start", "render", "poll", "sleep", "poll", "update", "render",
                        "poll"}));
    EXPECT_DOUBLE_EQ(platform.now, kPeriod60);
    EXPECT_DOUBLE_EQ(host.NextUpdateTime(), 2 * kPeriod60);
}

TEST_F(RunLoopTest, FallingBehindRunsFourUpdatesRendersOnceAndRestartsTheClock) {
    StartAt60Hz();
    delegate->onUpdate = [this] { platform.now += 0.1; };  // six periods per update
    platform.maxBatches = 4;
    host.Run();
    const Log burst{"update", "update", "update", "update", "render"};
    const int second = Find("poll", Find("poll") + 1);
    const int third = Find("poll", second + 1);
    const int fourth = Find("poll", third + 1);
    EXPECT_EQ(Between(second, third), burst);
    // The clock was restarted from now, so the next burst starts without a sleep.
    EXPECT_EQ(Between(third, fourth), burst);
    EXPECT_DOUBLE_EQ(host.NextUpdateTime(), platform.now);
}

TEST_F(RunLoopTest, AnUpdateThatStopsTheRateEndsTheBurstWithOneRender) {
    StartAt60Hz();
    delegate->onUpdate = [this] {
        platform.now += 0.1;  // far behind: the burst would otherwise go on
        host.SetUpdateRate(0);
    };
    platform.maxBatches = 7;
    host.Run();
    EXPECT_EQ(Count("update"), 1);
    const int update = Find("update");
    EXPECT_EQ(log[update + 1], "render");
    // Afterwards only event-driven renders.
    EXPECT_EQ(Log(log.begin() + update + 2, log.end()),
              (Log{"poll", "render", "wait", "poll", "render", "wait", "poll"}));
}

TEST_F(RunLoopTest, AtRateZeroEachEventBatchGetsOneRenderAndNoUpdate) {
    platform.maxBatches = 7;
    host.Run();
    EXPECT_EQ(Count("update"), 0);
    EXPECT_EQ(Count("sleep"), 0);
    EXPECT_EQ(log, (Log{"callbacks", "start", "render", "poll", "render", "wait", "poll", "render",
                        "wait", "poll", "render", "wait", "poll"}));
}

TEST_F(RunLoopTest, IconifySuspendsOnceAndOnlyRestoreWithFocusResumes) {
    StartAt60Hz();
    platform.maxBatches = 14;
    platform.script = [this](int batch) {
        if (batch == 3) {
            platform.iconified = true;
            log.push_back("iconified");
        }
        if (batch == 6) {
            platform.iconified = false;
            platform.active = false;
            log.push_back("restored");
        }
        if (batch == 9) {
            platform.active = true;
            log.push_back("focused");
        }
        if (host.Suspended()) platform.now += 1.0;  // time passes while away
    };
    host.Run();

    EXPECT_EQ(Count("suspend"), 1);
    EXPECT_EQ(Count("resume"), 1);
    const int suspend = Find("suspend");
    const int restored = Find("restored");
    const int focused = Find("focused");
    const int resume = Find("resume");
    ASSERT_LT(Find("iconified"), suspend);
    ASSERT_LT(suspend, restored);
    ASSERT_LT(focused, resume);
    // Suspended: neither updates nor renders, only waits for events.
    for (const std::string &entry : Between(suspend, resume)) {
        EXPECT_TRUE(entry == "poll" || entry == "wait" || entry == "restored" || entry == "focused")
            << entry;
    }
    // The clock restarted at the resume: the next update runs at once, and
    // the time spent away is no backlog.
    EXPECT_EQ(log[resume + 1], "update");
    EXPECT_EQ(log[resume + 2], "render");
    EXPECT_FALSE(host.Suspended());
    EXPECT_FALSE(host.Iconified());
}

TEST_F(RunLoopTest, LosingFocusAloneKeepsUpdatingAndRendering) {
    StartAt60Hz();
    platform.maxBatches = 30;
    platform.script = [this](int batch) {
        if (batch == 3) {
            platform.active = false;
            log.push_back("unfocused");
        }
    };
    host.Run();
    const int unfocused = Find("unfocused");
    EXPECT_EQ(Count("suspend"), 0);
    EXPECT_NE(Find("update", unfocused), -1);
    EXPECT_NE(Find("render", unfocused), -1);
}

// A game that says its frame is unchanged is asked after each pass's
// updates and not rendered; only the first frame after the start is drawn
// without asking.
TEST_F(RunLoopTest, AnUnchangedFrameIsNeitherRenderedNorPresented) {
    StartAt60Hz();
    delegate->frameChanged = [] { return false; };
    platform.maxBatches = 5;
    host.Run();
    EXPECT_EQ(log, (Log{"callbacks", "start", "render", "poll", "sleep", "poll", "update",
                        "changed?", "poll", "sleep", "poll", "update", "changed?", "poll"}));
}

// The window's redraw request draws exactly one frame, whatever the game
// says; the request is taken on every pass, so one raised while the frame
// changes anyway is not left over for the next pass.
TEST_F(RunLoopTest, EachRedrawRequestDrawsOneFrame) {
    StartAt60Hz();
    bool changed = false;
    delegate->frameChanged = [&] { return changed; };
    platform.maxBatches = 16;
    platform.script = [&](int batch) {
        changed = batch == 8;
        if (batch == 4 || batch == 8) {
            platform.redraw = true;
            log.push_back("exposed");
        }
    };
    host.Run();
    EXPECT_GE(Count("update"), 6);
    EXPECT_EQ(Count("render"), 3);  // the first frame, then one per request
    const int first = Find("exposed");
    const int second = Find("exposed", first + 1);
    EXPECT_EQ(Between(Find("update", first), Find("poll", first + 1)), (Log{"render"}));
    EXPECT_EQ(Between(Find("update", second), Find("poll", second + 1)), (Log{"render"}));
    EXPECT_FALSE(platform.redraw);
}

TEST_F(RunLoopTest, RenderEveryFrameIgnoresTheGamesAnswer) {
    StartAt60Hz();
    delegate->frameChanged = [] { return false; };
    host.SetRenderEveryFrame(true);
    platform.maxBatches = 9;
    host.Run();
    EXPECT_EQ(Count("update"), 4);
    EXPECT_EQ(Count("render"), 5);
    EXPECT_EQ(Count("changed?"), 0);
}

// Without updates the loop still draws per batch of events, but only
// frames that changed or that the window asks for.
TEST_F(RunLoopTest, AtRateZeroOnlyChangedOrRequestedFramesAreDrawn) {
    bool changed = false;
    delegate->frameChanged = [&] { return changed; };
    platform.maxBatches = 9;  // a poll and a wait per pass
    platform.script = [&](int batch) {
        changed = batch == 3;
        if (batch == 5) platform.redraw = true;
    };
    host.Run();
    EXPECT_EQ(
        log, (Log{"callbacks", "start", "render", "poll", "changed?", "wait", "poll", "changed?",
                  "render", "wait", "poll", "render", "wait", "poll", "changed?", "wait", "poll"}));
}

TEST_F(RunLoopTest, FrameChangedAsksNothingBeforeTheStartAndGuardsExceptions) {
    delegate->frameChanged = [] { return true; };
    EXPECT_FALSE(host.FrameChanged());
    EXPECT_TRUE(log.empty());
    host.StartGame();
    const int collections = host.collections;
    EXPECT_TRUE(host.FrameChanged());
    EXPECT_EQ(host.collections, collections);  // a question: no collector step
    delegate->frameChanged = []() -> bool { throw new ThrowableObject; };
    EXPECT_EXIT(
        {
            dup2(2, 1);
            host.FrameChanged();
        },
        ::testing::ExitedWithCode(255), "Vantix Runtime Error : Uncaught Vantix Exception");
}

TEST_F(RunLoopTest, ReturnsAsSoonAsTheWindowIsNoLongerOpen) {
    StartAt60Hz();
    platform.script = [this](int batch) {
        if (batch == 2) platform.open = false;
    };
    host.Run();
    EXPECT_EQ(log.back(), "poll");
    EXPECT_EQ(platform.batches, 2);
}

TEST_F(RunLoopTest, EventMethodsFollowTheirGuardsAndCollectAfterEachDelivery) {
    // Before the start: nothing reaches the delegate and nothing is collected.
    host.SuspendGame();
    host.ResumeGame();
    host.UpdateGame();
    host.RenderGame();
    host.KeyEvent(1, 65);
    host.MouseEvent(4, 0, 1, 2);
    host.TouchEvent(7, 0, 1, 2);
    host.MotionEvent(10, 0, 1, 2, 3);
    host.DiscardGraphics();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.collections, 0);

    host.StartGame();
    host.StartGame();  // only once
    EXPECT_TRUE(host.Started());
    EXPECT_EQ(host.collections, 1);

    host.ResumeGame();  // not suspended: nothing
    host.SuspendGame();
    host.SuspendGame();  // already suspended: nothing
    host.UpdateGame();   // suspended: no update
    host.RenderGame();   // renders while suspended
    host.KeyEvent(1, 65);
    host.ResumeGame();
    host.UpdateGame();
    EXPECT_EQ(log, (Log{"start", "suspend", "render", "key 1 65", "resume", "update"}));
    EXPECT_EQ(host.collections, 6);
}

TEST_F(RunLoopTest, WindowCallbacksBecomeEvents) {
    host.StartGame();
    log.clear();
    EXPECT_EQ(BBGlfwGame::OnWindowClose(), 0);
    BBGlfwGame::OnMousePos(12, 34);
    EXPECT_EQ(log, (Log{"key 1 432", "key 2 432", "mouse 6 -1 12 34"}));
}

TEST_F(RunLoopTest, AnUncaughtApplicationExceptionEndsTheProgram) {
    host.StartGame();
    delegate->onUpdate = [] { throw new ThrowableObject; };
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the report goes to standard output
            host.UpdateGame();
        },
        ::testing::ExitedWithCode(255), "Vantix Runtime Error : Uncaught Vantix Exception");
}

TEST_F(RunLoopTest, MillisecsCountsThroughTheThirtyTwoBitWrap) {
    platform.now = 3.0;
    EXPECT_EQ(host.Millisecs(), 3000);
    platform.now = 4194304.0;  // 2^32 + 2^31 - 100663296 ms past the start
    EXPECT_EQ(host.Millisecs(), -100663296);

    platform.now = 2147483.0;
    const int before = host.Millisecs();
    platform.now = 2147484.0;
    const int after = host.Millisecs();
    EXPECT_EQ(before, 2147483000);
    EXPECT_LT(after, 0);
    EXPECT_EQ(bb_app_MillisecsSince(after, before), 1000);
}

TEST_F(RunLoopTest, SetUpdateRateSchedulesOnePeriodAheadAndZeroOnlyStoresTheRate) {
    platform.now = 10.0;
    host.SetUpdateRate(50);
    EXPECT_EQ(host.UpdateRate(), 50);
    EXPECT_DOUBLE_EQ(host.NextUpdateTime(), 10.02);
    platform.now = 20.0;
    host.SetUpdateRate(0);
    EXPECT_EQ(host.UpdateRate(), 0);
    EXPECT_DOUBLE_EQ(host.NextUpdateTime(), 10.02);
}

TEST_F(RunLoopTest, MouseVisibilityGoesToTheWindow) {
    host.SetMouseVisible(false);
    EXPECT_FALSE(platform.cursorVisible);
    host.SetMouseVisible(true);
    EXPECT_TRUE(platform.cursorVisible);
}

// Each render is shown once, with what the game said changed, and drawn
// over the back buffer the platform reports, except when the window asked
// for a redraw (then whole); a game that says nothing is shown whole.
TEST_F(RunLoopTest, TheFramesDamageReachesThePlatformAndARedrawDrawsWhole) {
    StartAt60Hz();
    platform.backBufferAge = 1;
    std::vector<int> ages;
    int renders = 0;
    delegate->onRender = [&] {
        ages.push_back(host.BackBufferAge());
        if (++renders % 2 == 0) {
            FrameDamage damage;
            damage.whole = false;
            damage.rects = {WindowRect{renders, 2, 3, 4}};
            host.SetFrameDamage(damage);
        }
    };
    platform.script = [&](int batch) {
        if (batch == 6) platform.redraw = true;
    };
    platform.maxBatches = 12;
    host.Run();
    ASSERT_EQ(static_cast<int>(platform.presented.size()), renders);
    ASSERT_GE(renders, 4);
    for (int i = 0; i < renders; ++i) {
        const FrameDamage &shown = platform.presented[static_cast<size_t>(i)];
        const int render = i + 1;
        EXPECT_EQ(shown.whole, render % 2 != 0) << "render " << render;
        if (!shown.whole) {
            ASSERT_EQ(shown.rects.size(), 1u);
            EXPECT_EQ(shown.rects[0].x, render);
        }
    }
    // The first frame and the one the window asked for are drawn whole.
    EXPECT_EQ(ages.front(), 0);
    EXPECT_EQ(std::count(ages.begin(), ages.end(), 0), 2);
    EXPECT_EQ(host.BackBufferAge(), 0);  // outside a render
}

}  // namespace
