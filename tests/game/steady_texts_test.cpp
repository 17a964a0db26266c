// Texts the screens keep from one update to the next (score lists, the
// score figure, token values, dial figures, the new-high-score panel): a
// value that changes shows in the very next update, and that update records
// exactly the draw list it records with every text formatted afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/gc_verify.h"
#include "tests/game/support/play_helpers.h"

namespace {

class SteadyTexts : public PlayFixture {
protected:
    // Every float of every record.
    std::vector<float> List() const {
        return std::vector<float>(app->drawList.Data(), app->drawList.Data() + app->drawListLength);
    }

    // One update at a standing clock, after hold() has put back what the
    // screen animates.
    std::vector<float> UpdateHeld(const std::function<void()> &hold) {
        hold();
        UpdateWithoutTime();
        return List();
    }

    // The update after a change, with the texts kept from before it, against
    // the same update with every text formatted again.
    void ExpectKeptTextsMatchFreshOnes(const std::function<void()> &hold) {
        const std::vector<float> kept = UpdateHeld(hold);
        app->DropTextCaches();
        const std::vector<float> fresh = UpdateHeld(hold);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept, fresh);
    }

    // The one text of the last update that starts with prefix.
    std::string TextStartingWith(const std::string &prefix) {
        const auto texts = rec()->TextsStartingWith(prefix);
        return texts.size() == 1 ? texts[0].text : "(" + std::to_string(texts.size()) + " texts)";
    }

    void HoldNothing() {}
    // Keeps the update-rate figure where it is while the clock stands.
    void HoldRates() { app->updateFps = app->updateFpsSmoothed; }

    GcStressScope stress_;  // every collector step verifies the heap
};

TEST_F(SteadyTexts, TitleScoreListsFollowTheTable) {
    ToTitle();
    auto hold = [this] { HoldRates(); };
    UpdateHeld(hold);
    const std::string before = TextStartingWith("Top ");
    ASSERT_EQ(before.find("Top "), 0u) << before;

    app->scoreTable[10 + 1] = 4321;  // second best
    app->scoreTable[40] = 77;        // the latest game
    ExpectKeptTextsMatchFreshOnes(hold);
    const std::string best = TextStartingWith("Top ");
    EXPECT_NE(best.find("\\n          0\\n       4321\\n"), std::string::npos) << best;
    const std::string last = TextStartingWith("Last ");
    EXPECT_NE(last.find("\\n         77\\n"), std::string::npos) << last;

    // Back to the old values: the lists show them again.
    app->scoreTable[10 + 1] = 0;
    app->scoreTable[40] = 0;
    UpdateHeld(hold);
    EXPECT_EQ(TextStartingWith("Top "), before);
    EXPECT_EQ(TextStartingWith("Last ").find("77"), std::string::npos);
}

TEST_F(SteadyTexts, ScoreFigureAndTokenValuesFollowTheGame) {
    struct Case {
        const char *name;
        bool paused;
    };
    for (const Case &c : {Case{"play", false}, Case{"pause panel", true}}) {
        SCOPED_TRACE(c.name);
        StartPlaying();
        ClearBoard();
        PlacePlayer(4, 4);
        app->chaserTimer = 1000;
        Number(2, 2) = 7;
        if (c.paused) {
            app->paused = 1;
            app->pausePanelDirection = 1;
        }
        auto hold = [this] {
            HoldRates();
            app->score = app->shownScore;
        };
        for (int i = 0; i < 25; ++i) UpdateHeld(hold);  // the panel comes to rest
        EXPECT_EQ(TextStartingWith(" 7"), " 7");

        Number(2, 2) = 3;
        Number(6, 1) = 12;
        app->score = app->shownScore = 1234;
        ExpectKeptTextsMatchFreshOnes(hold);
        EXPECT_EQ(TextStartingWith(" 3"), " 3");
        EXPECT_EQ(TextStartingWith(" 12"), " 12");
        EXPECT_EQ(TextStartingWith("0000"), "00001234");
        EXPECT_TRUE(rec()->TextsStartingWith(" 7").empty());

        // The same value in another cell, then the score rolling.
        Number(2, 2) = 0;
        Number(3, 3) = 3;
        app->score = 1240;
        UpdateWithoutTime();
        ASSERT_EQ(rec()->TextsStartingWith(" 3").size(), 1u);
        EXPECT_FLOAT_EQ(rec()->TextsStartingWith(" 3")[0].x, CellX(3));
        EXPECT_EQ(TextStartingWith("0000"), "00001240");
        StartFreshGame();
    }
}

TEST_F(SteadyTexts, CreditDialsFollowTheRates) {
    ToTitle();
    app->creditsOpen = 1;
    for (int i = 0; i < 40; ++i) UpdateHeld([this] { HoldRates(); });
    const float scroll = app->creditsScroll;
    const int line = app->creditsLine;
    auto hold = [this, scroll, line] {
        HoldRates();
        app->creditsScroll = scroll;
        app->creditsLine = line;
    };
    app->renderFpsSmoothed = 31;
    UpdateHeld(hold);
    EXPECT_EQ(TextStartingWith(" 31"), " 31");

    app->renderFpsSmoothed = 42;
    app->updateFpsSmoothed = app->updateFps = 57;
    ExpectKeptTextsMatchFreshOnes(hold);
    EXPECT_EQ(TextStartingWith(" 42"), " 42");
    EXPECT_EQ(TextStartingWith(" 57"), " 57");
    EXPECT_TRUE(rec()->TextsStartingWith(" 31").empty());
}

TEST_F(SteadyTexts, NewHighscorePanelFollowsThePlace) {
    StartPlaying();
    for (int i = 0; i < 10; ++i) app->scoreTable[10 + i] = 1000 - 100 * i;
    app->score = app->shownScore = 750;  // between 800 and 700: fourth
    app->gameEnded = 1;
    auto hold = [this] {
        HoldRates();
        app->gameOverTimer = 30;
    };
    UpdateHeld(hold);
    EXPECT_EQ(TextStartingWith("New"), "New Highscore\\n           4th");

    app->score = app->shownScore = 950;
    ExpectKeptTextsMatchFreshOnes(hold);
    EXPECT_EQ(TextStartingWith("New"), "New Highscore\\n           2nd");

    // No place: no panel; a place again: the panel is back.
    app->score = app->shownScore = 10;
    UpdateHeld(hold);
    EXPECT_TRUE(rec()->TextsStartingWith("New").empty());
    EXPECT_EQ(TextStartingWith("GAME"), "GAME");
    app->score = app->shownScore = 5000;
    UpdateHeld(hold);
    EXPECT_EQ(TextStartingWith("New"), "New Highscore\\n           1st!");
}

}  // namespace
