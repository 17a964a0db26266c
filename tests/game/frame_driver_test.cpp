// The frame driver: start-up state, the screen dispatch table, the close
// key, the debug overlay, the update-rate measurement, the credits slide
// and suspend/resume.
#include <gtest/gtest.h>

#include "game/draw_record.h"
#include "input/input.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/recording_app.h"

namespace {

// Runs the frame driver on a RecordingApp, so a test can read the names of the game calls each
// update made, in order, and hook into them through onCall.
class FrameDriverTest : public GameFixture {
public:
    // Returns the recording app as the game object after running its m_new; rec keeps the derived
    // pointer for Take, calls and onCall.
    c_MyApp *CreateApp() override {
        rec = new RecordingApp();
        rec->m_new();
        return rec;
    }
    // Skips the loader so the screens run.
    void Loaded() {
        // With loadStage at 0 an update runs the screens instead of WaitStart1. Take drops the
        // calls recorded so far, so the next Take holds only what the following update did.
        app->loadStage = 0;
        rec->Take();
    }
    // Stays null until CreateApp runs.
    RecordingApp *rec = nullptr;
};

// soundAtLoad stays -1 if Load is never called, which fails the last check.
TEST_F(FrameDriverTest, CreateSetsTheStartStateBeforeLoadingSavedData) {
    int soundAtLoad = -1;
    EXPECT_EQ(app->screenMode, kScreenMenu);
    EXPECT_EQ(bb_app__updateRate, 60);
    EXPECT_EQ(host->UpdateRate(), 60);
    EXPECT_EQ(app->deviceWidth, 640);
    EXPECT_EQ(app->deviceHeight, 480);
    EXPECT_EQ(app->loadStage, 1);
    EXPECT_EQ(app->gameMode, 2);
    EXPECT_EQ(app->menuSlide, -32);
    EXPECT_EQ(app->pausePanelDirection, -1);
    EXPECT_EQ(app->pausePanelY, -64);
    EXPECT_EQ(app->settings[kSettingSound], 1);
    for (int i = 0; i < kSfxChannelSlots; ++i) EXPECT_EQ(app->sfxChannels[i], i);
    EXPECT_EQ(app->fontSlot, 90);

    // p_Load runs after the defaults are in place, so it can replace them.
    app->settings[kSettingSound] = 3;
    // Captures the sound setting at the moment Load runs. The setting was 3 before p_OnCreate, so
    // reading 1 shows that OnCreate puts its defaults back before it calls Load.
    rec->onCall = [&](const std::string &name) {
        if (name == "Load") soundAtLoad = app->settings[kSettingSound];
    };
    rec->p_OnCreate();
    EXPECT_EQ(soundAtLoad, 1);
}

TEST_F(FrameDriverTest, EveryTableHasItsFinalLength) {
    EXPECT_EQ(app->images.Length(), 100);
    EXPECT_EQ(app->imageInfo.Length(), 300);
    EXPECT_EQ(app->badgePopupBadge.Length(), 15);
    EXPECT_EQ(app->badgePopupTimer.Length(), 15);
    EXPECT_EQ(app->badgeEarned.Length(), 256);
    EXPECT_EQ(app->virtualKeys.Length(), 20);
    EXPECT_EQ(app->settings.Length(), 25);
    EXPECT_EQ(app->scoreTable.Length(), 150);
    EXPECT_EQ(app->sfxChannels.Length(), 33);
    EXPECT_EQ(app->drawList.Length(), 37500);
    EXPECT_EQ(app->touchDown.Length(), 10);
    EXPECT_EQ(app->touchX.Length(), 10);
    EXPECT_EQ(app->touchY.Length(), 10);
    EXPECT_EQ(app->sounds.Length(), 100);
    EXPECT_EQ(app->board.Length(), 1024);
}

// One row of the dispatch table: the screen mode and the three flags before an update, the
// space-separated calls expected from it, and the mode afterwards.
struct DispatchCase {
    int mode;
    int gameEnded;
    int creditsOpen;
    int badgesOpen;
    const char *calls;
    int modeAfter;
};

TEST_F(FrameDriverTest, DispatchTable) {
    // Rows by mode: CreditBox and BadgesBox come only in modes 1 and 2; mode 10 calls GameOver
    // only when gameEnded is set; modes 0 and 5 run only ShowBadges; mode 2 runs LoadMenu and ends
    // in mode 1.
    const DispatchCase cases[] = {
        {1, 0, 0, 0, "Menu GameOver ShowBadges", 1},
        {1, 0, 1, 0, "Menu GameOver CreditBox ShowBadges", 1},
        {1, 0, 0, 1, "Menu GameOver BadgesBox ShowBadges", 1},
        {1, 1, 1, 1, "Menu GameOver CreditBox BadgesBox ShowBadges", 1},
        {2, 0, 0, 0, "LoadMenu GameOver ShowBadges", 1},
        {2, 0, 1, 1, "LoadMenu GameOver CreditBox BadgesBox ShowBadges", 1},
        {10, 0, 1, 1, "Game InGame ShowBadges", 10},
        {10, 1, 0, 0, "Game InGame GameOver ShowBadges", 10},
        {11, 0, 1, 1, "LoadGame ShowBadges", 11},
        {0, 1, 1, 1, "ShowBadges", 0},
        {5, 1, 1, 1, "ShowBadges", 5},
    };
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " ended " << c.gameEnded << " credits "
                     << c.creditsOpen << " badges " << c.badgesOpen);
        Loaded();
        app->screenMode = c.mode;
        app->gameEnded = c.gameEnded;
        app->creditsOpen = c.creditsOpen;
        app->badgesOpen = c.badgesOpen;
        // A slide left over from an earlier row would still draw CreditBox with creditsOpen at 0,
        // so each row starts it at 0.
        app->creditsSlide = 0;
        Update();
        EXPECT_EQ(rec->Take(), c.calls);
        EXPECT_EQ(app->screenMode, c.modeAfter);
    }
}

TEST_F(FrameDriverTest, GameOverRunsTwiceInTheUpdateThatEndsTheSequence) {
    Loaded();
    app->screenMode = kScreenPlaying;
    app->gameEnded = 1;
    // Ends the game sequence inside the first GameOver. GameOver then runs a second time in the
    // same update, so the driver checks the mode again after that call.
    rec->onCall = [&](const std::string &name) {
        if (name == "GameOver" && app->screenMode == kScreenPlaying) app->screenMode = 2;
    };
    Update();
    EXPECT_EQ(rec->Take(), "Game InGame GameOver GameOver ShowBadges");
    EXPECT_EQ(app->screenMode, 2);
    // The next update returns to the title menu.
    Update();
    EXPECT_EQ(rec->Take(), "LoadMenu GameOver ShowBadges");
    EXPECT_EQ(app->screenMode, 1);
}

TEST_F(FrameDriverTest, LoaderRunsInsteadOfScreensAndAScreenCanStartIt) {
    EXPECT_EQ(app->loadStage, 1);
    // Drops the calls made while the app was created.
    rec->Take();
    Update();
    // Each loader update calls WaitStart1 and moves loadStage up by one, here from 1 to 2.
    EXPECT_EQ(rec->Take(), "WaitStart1 ShowBadges");
    EXPECT_EQ(app->loadStage, 2);

    // A loader started by the screen runs its first step in the same update.
    Loaded();
    // Menu restarts the loader in the middle of an update. WaitStart1 still runs in that update,
    // so loadStage is read after the screen call.
    rec->onCall = [&](const std::string &name) {
        if (name == "Menu") app->loadStage = 1;
    };
    Update();
    EXPECT_EQ(rec->Take(), "Menu GameOver WaitStart1 ShowBadges");
    EXPECT_EQ(app->loadStage, 2);
}

TEST_F(FrameDriverTest, SeventeenLoaderUpdatesThenTheTitleMenu) {
    int n = 0;
    rec->Take();
    // The bound of 100 stops the loop if the loader never reaches 0.
    while (app->loadStage > 0 && n < 100) {
        Update();
        ++n;
        EXPECT_EQ(rec->Take(), "WaitStart1 ShowBadges") << "update " << n;
    }
    EXPECT_EQ(n, 17);
    Update();
    EXPECT_EQ(rec->Take(), "Menu GameOver ShowBadges");
}

TEST_F(FrameDriverTest, CloseKeyEndsWithStatusZeroEvenWhileLoading) {
    ASSERT_GT(app->loadStage, 0);
    Tap(KeyCode::CloseRequest);
    // EXPECT_EXIT runs the update in a child process; the close request must exit with status 0
    // even though loadStage is still above 0.
    EXPECT_EXIT(UpdateWithoutTime(), testing::ExitedWithCode(0), "");
}

TEST_F(FrameDriverTest, F10TogglesTheOverlayDrawnOnTopOfTheScreen) {
    Loaded();
    // The overlay's text records carry this slot in their op field, which is why 90 is expected in
    // the second record.
    app->fontSlot = 90;
    rec->onCall = [&](const std::string &name) {
        if (name == "Menu") {
            app->p_CLS2D(0, 0, 80, 1);
            app->p_Rect(1, 2, 3, 4);
        }
    };
    Tap(KeyCode::F10);
    Update();
    EXPECT_EQ(DebugMode, 1);
    // The screen's rectangle comes first, then one record per character.
    ASSERT_GT(app->drawListLength, kDrawRecordFloats);
    EXPECT_EQ(app->drawList[kDrawRecOp], kDrawOpRect);
    EXPECT_EQ(app->drawList[kDrawRecordFloats + kDrawRecOp], 90.0f);
    // "<fps>:1.0,1.0": the last character is a '0' at y jscrh - 16.
    const int last = app->drawListLength - kDrawRecordFloats;
    // The frame holds the character code less 32: '0' is 48, so the frame is 16. The y expected is
    // jscrh - 16 + 5.
    EXPECT_EQ(app->drawList[last + kDrawRecFrame], static_cast<float>('0' - 32));
    EXPECT_EQ(app->drawList[last + kDrawRecY], jscrh - 16.0f + 0.5f * 10.0f);

    Tap(KeyCode::F10);
    Update();
    EXPECT_EQ(DebugMode, 0);
    // With the overlay off, only the screen's rectangle record is left.
    EXPECT_EQ(app->drawListLength, kDrawRecordFloats);
}

TEST_F(FrameDriverTest, UpdateRateMeasurement) {
    Loaded();
    // This first update sets lastUpdateMillis as the base for the next measurement.
    UpdateWithoutTime();
    // 20 ms since the previous update: 50 per second, averaged in a tenth.
    app->updateFps = 0;
    app->updateFpsSmoothed = 60;
    AdvanceMillis(20);
    UpdateWithoutTime();
    EXPECT_EQ(app->updateFps, 50);
    // Integer average: (540 + 50) / 10 = 59.
    EXPECT_EQ(app->updateFpsSmoothed, (60 * 9 + 50) / 10);
    EXPECT_EQ(app->lastUpdateMillis, Millis());

    // Same millisecond: the rate keeps its value and the average moves.
    app->updateFps = 59;
    app->updateFpsSmoothed = 60;
    UpdateWithoutTime();
    EXPECT_EQ(app->updateFps, 59);
    // With no time passed, the kept rate 59 still feeds the average: (540 + 59) / 10 = 59.
    EXPECT_EQ(app->updateFpsSmoothed, 59);
}

TEST_F(FrameDriverTest, CreditsSlideStaysWithinZeroToThirty) {
    Loaded();
    app->creditsOpen = 1;
    // Forty updates are more than enough to reach the cap of 30.
    for (int i = 0; i < 40; ++i) Update();
    EXPECT_EQ(app->creditsSlide, 30);
    app->creditsOpen = 0;
    app->creditsSlide = 12;
    rec->Take();
    int boxes = 0;
    for (int i = 0; i < 20; ++i) {
        Update();
        for (const std::string &c : rec->calls) boxes += c == "CreditBox";
        rec->Take();
    }
    // Starting from a slide of 12 with the credits closed, CreditBox is called once in each update
    // until the slide reaches 0, and then no more.
    EXPECT_EQ(boxes, 12);
    EXPECT_EQ(app->creditsSlide, 0);
}

TEST_F(FrameDriverTest, SuspendDuringAGameSavesAndReopensWithThePausePanel) {
    struct Case {
        int mode;
        int paused;
        int direction;
        int panelY;
    };
    // Modes 10 and 11 are suspended into the pause panel (direction 1, y 240). Modes 1 and 2 leave
    // paused at 0 and the panel at rest.
    const Case cases[] = {{10, 1, 1, 240}, {11, 1, 1, 240}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Loaded();
        app->screenMode = c.mode;
        // paused is set to 7 before both Suspend and Resume, so each call must set it on its own.
        app->paused = 7;
        iCadeControls = 1;
        app->virtualKeys[3] = 2;
        Suspend();
        EXPECT_EQ(rec->Take(), "Save");
        EXPECT_EQ(app->paused, c.paused);
        EXPECT_EQ(app->pausePanelDirection, c.direction);
        EXPECT_EQ(app->pausePanelY, c.panelY);
        EXPECT_EQ(iCadeControls, 0);
        EXPECT_EQ(app->virtualKeys[3], 0);
        // Suspend lowers the update rate to 5, and Resume brings it back to 60.
        EXPECT_EQ(bb_app__updateRate, 5);
        app->paused = 7;
        Resume();
        EXPECT_EQ(app->paused, c.paused);
        EXPECT_EQ(bb_app__updateRate, 60);
    }
}

TEST_F(FrameDriverTest, SurvivesCollectionsWithEveryTableIntact) {
    // The host collects after every event; the tables must stay reachable
    // through the game object's mark.
    app->scoreTable[149] = 77;
    // Writes at the last index of both tables, so a table cut short or freed by a collection shows
    // up as a lost value.
    app->drawList[37499] = 5.0f;
    for (int i = 0; i < 20; ++i) {
        gc_force_sweep = true;
        host->gc_collect();
    }
    Update(3);
    EXPECT_EQ(app->scoreTable[149], 77);
    EXPECT_EQ(app->drawList[37499], 5.0f);
}

}  // namespace
