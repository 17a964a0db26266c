// The window's close request: what the program writes before it ends. The
// close runs in a child process (it ends the process); this process then
// reads the state file the child left and compares it with what the game
// object, still in the same state here, writes through its own save or
// its own hand-over to the title menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/platform/files.h"
#include "tests/game/support/play_helpers.h"
#include "tests/game/support/state_helpers.h"

namespace {

// Ten pairs (best k, last k) of game mode 2 in the state string.
constexpr int kMode2RecordAt = kScoresAt + kScoreRecordNumbers;

std::vector<int> Fields(const std::string &state) {
    std::vector<int> out;
    std::stringstream ss(state);
    for (std::string f; std::getline(ss, f, '|');) out.push_back(std::atoi(f.c_str()));
    return out;
}

class Close : public PlayFixture {
public:
    // Sends the close request and runs the update that handles it in a child
    // process; returns the state file that child left.
    std::string CloseAndReadState() {
        unlink(kStateFileName);
        Tap(KeyCode::CloseRequest);
        EXPECT_EXIT(UpdateWithoutTime(), testing::ExitedWithCode(0), "");
        // The close key stays counted here; only the child handled it.
        input->p_EndUpdate();
        return ReadStateFile();
    }
    // What the game's own save writes for the current state.
    std::string SavedNow() {
        unlink(kStateFileName);
        app->p_Save();
        return ReadStateFile();
    }
    int BestOfMode2(const std::vector<int> &f, int k) { return f[kMode2RecordAt + 2 * k]; }
    int LastOfMode2(const std::vector<int> &f, int k) { return f[kMode2RecordAt + 2 * k + 1]; }
};

TEST_F(Close, OnTheTitleMenuTheChangedSettingIsSaved) {
    ToTitle();
    app->settings[kSettingSound] = 0;  // as the title menu's sound switch leaves it
    const std::string closed = CloseAndReadState();
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(Fields(closed)[kSettingSound], 0);
    EXPECT_EQ(closed, SavedNow());
}

TEST_F(Close, WhileLoadingTheStateIsSaved) {
    ASSERT_GT(app->loadStage, 0);
    app->settings[kSettingSound] = 0;
    const std::string closed = CloseAndReadState();
    EXPECT_EQ(closed, SavedNow());
}

// No rule of the game awards a badge, so the test sets the flag itself, as
// an award would, in the middle of a game.
TEST_F(Close, MidGameABadgeIsKeptAndTheGameIsNotScored) {
    StartPlaying();
    app->badgeEarned[33] = true;  // bit 1 of the second badge word
    app->score = 57;
    const std::string closed = CloseAndReadState();
    const std::vector<int> f = Fields(closed);
    ASSERT_EQ(f.size(), 98u);
    EXPECT_EQ(f[kBadgeFieldsAt + 1], 2);
    EXPECT_EQ(BestOfMode2(f, 0), 0);
    EXPECT_EQ(LastOfMode2(f, 0), 0);
    EXPECT_EQ(closed, SavedNow());
    EXPECT_EQ(app->scoreTable[40], 0);  // this process's game was not entered either
}

// Every way a game can be over before the title menu has entered it: the
// score goes into both lists exactly as the hand-over to the title would
// put it there, and it is saved.
TEST_F(Close, AFinishedGameIsEnteredAsOnTheWayToTheTitle) {
    struct Case {
        const char *name;
        std::function<void(c_MyApp *)> finish;
    };
    const std::vector<Case> cases = {
        {"caught, in the ending second", [](c_MyApp *a) { a->endTimer = 5; }},
        {"ended, game-over sequence showing",
         [](c_MyApp *a) {
             a->endTimer = 61;
             a->gameEnded = 1;
             a->gameOverTimer = 40;
         }},
        {"quit from the pause panel", [](c_MyApp *a) { a->gameEnded = 1; }},
        {"handed over, not yet entered",
         [](c_MyApp *a) {
             a->gameEnded = 1;
             a->screenMode = kScreenReturnToMenu;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartFreshGame();
        StartPlaying();
        for (int k = 0; k < 10; ++k) {
            app->scoreTable[10 + k] = 100 - 10 * k;  // 100, 90, ..., 10
            app->scoreTable[40 + k] = k + 1;
        }
        app->score = 75;
        c.finish(app);
        const std::string closed = CloseAndReadState();
        const std::vector<int> f = Fields(closed);
        ASSERT_EQ(f.size(), 98u);
        EXPECT_EQ(BestOfMode2(f, 2), 80);
        EXPECT_EQ(BestOfMode2(f, 3), 75);
        EXPECT_EQ(BestOfMode2(f, 9), 20);
        EXPECT_EQ(LastOfMode2(f, 0), 75);
        EXPECT_EQ(LastOfMode2(f, 1), 1);
        // The same bytes as the title menu's own entry step writes.
        unlink(kStateFileName);
        app->p_LoadMenu();
        EXPECT_EQ(closed, ReadStateFile());
    }
}

}  // namespace
