// Badges of the real game object: the text table, the pop-up strip's
// timing and positions in the draw list, the badges box and the frame
// driver's call of the strip in every update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/support/game_fixture.h"
#include "tests/game/support/draw_records.h"
#include "tests/runtime/string_text.h"

namespace {

// Keeps only the rectangle records, in draw order, so a test can index panels by position whatever
// glyph or picture records fall between them.
std::vector<DrawRecord> Rects(const std::vector<DrawRecord> &records) {
    std::vector<DrawRecord> out;
    for (const DrawRecord &r : records) {
        if (r.op == kDrawOpRect) out.push_back(r);
    }
    return out;
}

// ShowOnce clears the 2D list through p_CLS2D before each p_ShowBadges call, so the records it
// returns are exactly that one strip update's drawing.
class Badges : public GameFixture {
protected:
    // One update of the strip on an empty draw list.
    std::vector<DrawRecord> ShowOnce() {
        app->p_CLS2D(kAbsentF, 0, 0, 0);
        app->p_ShowBadges();
        return DrawRecords(app);
    }
};

// Badge 0's ID string is its name and detail joined by '|', and Name and Detail return the two
// halves; every other index tried, including 63, 64, 255 and -1, gives empty text.
TEST_F(Badges, TextTable) {
    EXPECT_EQ(Narrow(app->p_BadgeID(0)), "Test Badge|This is a Test Badge which has no purpose.");
    EXPECT_EQ(Narrow(app->p_BadgeName(0)), "Test Badge");
    EXPECT_EQ(Narrow(app->p_BadgeDetail(0)), "This is a Test Badge which has no purpose.");
    for (int n : {1, 63, 64, 255, -1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(app->p_BadgeID(n).Length(), 0);
        EXPECT_EQ(app->p_BadgeName(n).Length(), 0);
        EXPECT_EQ(app->p_BadgeDetail(n).Length(), 0);
    }
}

// Each ShowOnce advances the slot's timer by one, so starting from 1 the first call draws at t =
// 2.
TEST_F(Badges, PopupSlidesInStaysAndSlidesOut) {
    const float H = jscrh;
    app->badgePopupBadge[0] = 0;
    app->badgePopupTimer[0] = 1;

    struct Expect {
        int t;
        float x;
    };
    // Slides in 16 pixels an update, x = 16·t − 160: t = 2 gives −128 and t = 10 reaches 0. It
    // holds at 0 through t = 230, then x = −16·(t − 230), so t = 241 gives −176.
    const std::vector<Expect> expected = {{2, -128}, {3, -112},  {9, -16},    {10, 0},    {100, 0},
                                          {230, 0},  {231, -16}, {240, -160}, {241, -176}};
    size_t next = 0;
    for (int t = 2; t <= 241; ++t) {
        const std::vector<DrawRecord> records = ShowOnce();
        // The update that takes the timer to 241 still draws, then resets it to 0, ending the
        // pop-up.
        ASSERT_EQ(app->badgePopupTimer[0], t == 241 ? 0 : t);
        if (next < expected.size() && expected[next].t == t) {
            SCOPED_TRACE("t = " + std::to_string(t));
            const float x = expected[next++].x;
            const std::vector<DrawRecord> rects = Rects(records);
            ASSERT_EQ(rects.size(), 1u);
            EXPECT_FLOAT_EQ(rects[0].x, x);
            EXPECT_FLOAT_EQ(rects[0].y, H - 34);
            // For rectangles a and b are width and height: a 160 × 32 panel whose top is 34 pixels
            // above the screen's bottom.
            EXPECT_EQ(rects[0].a, 160);
            EXPECT_EQ(rects[0].b, 32);
            EXPECT_EQ(rects[0].blue, 80);
            EXPECT_FLOAT_EQ(rects[0].alpha, 0.8f);
            // The name starts 16 pixels in, the picture sits at the right end
            // at half size.
            EXPECT_EQ(Glyphs(records, app->fontSlot), "TestBadge");
            const DrawRecord *picture = nullptr;
            for (const DrawRecord &r : records) {
                if (r.op == 80) picture = &r;
            }
            ASSERT_NE(picture, nullptr);
            // 144 is the panel's 160 width less 16, and +16 is half its 32 height.
            EXPECT_FLOAT_EQ(picture->x, x + 144);
            EXPECT_FLOAT_EQ(picture->y, H - 34 + 16);
            EXPECT_EQ(picture->frame, 0);
            EXPECT_EQ(picture->a, 0.5f);
        }
    }
    // Proves every listed time step was reached and checked.
    EXPECT_EQ(next, expected.size());
    // Idle: nothing more is drawn.
    EXPECT_TRUE(ShowOnce().empty());
    EXPECT_EQ(app->badgePopupTimer[0], 0);
}

// Every slot is mid-show; slot 12 holds badge 64, the rest badge 1.
TEST_F(Badges, SlotsStackUpwardsAndBadgesPastThePictureSheetShowNoPicture) {
    const float H = jscrh;
    for (int s = 0; s < kBadgePopupSlots; ++s) {
        app->badgePopupBadge[s] = s == 12 ? 64 : 1;
        app->badgePopupTimer[s] = 50;
    }
    const std::vector<DrawRecord> records = ShowOnce();
    const std::vector<DrawRecord> rects = Rects(records);
    ASSERT_EQ(rects.size(), 13u);  // slots 13 and 14 are never used
    // Each slot sits 34 pixels above the one before: slot s at H − 34·(s + 1), so slot 12 at H −
    // 442.
    for (int s = 0; s < 13; ++s) EXPECT_FLOAT_EQ(rects[s].y, H - 34 * (s + 1)) << "slot " << s;
    EXPECT_FLOAT_EQ(rects[12].y, H - 442);
    // Slot 13's timer was not advanced from 50, unlike the drawn slots.
    EXPECT_EQ(app->badgePopupTimer[13], 50);
    // Badge 1 has a picture but no name; badge 64 has neither.
    int pictures = 0;
    for (const DrawRecord &r : records) pictures += r.op == 80;
    // Twelve pictures, one per badge-1 slot; slot 12's badge 64 draws none.
    EXPECT_EQ(pictures, 12);
    EXPECT_EQ(Glyphs(records, app->fontSlot), "");
}

// Colour and scale are changed first, so the checks show p_ShowBadges puts the draw state back to
// white, opaque and unscaled even when it draws nothing.
TEST_F(Badges, IdleStripDrawsNothingButResetsTheDrawState) {
    app->p_CLS2D(kAbsentF, 0, 0, 0);
    app->p_SetCol(1, 2, 3, 0.25f);
    app->p_SetSize(3, 4);
    app->p_ShowBadges();
    EXPECT_EQ(app->drawListLength, 0);
    EXPECT_EQ(app->drawRed, 255);
    EXPECT_EQ(app->drawAlpha, 1);
    EXPECT_EQ(app->drawScaleX, 1);
    EXPECT_EQ(app->drawScaleY, 1);
}

TEST_F(Badges, BoxIsAnOrangePanelWithADarkRedPanelInside) {
    const float W = jscrw, H = jscrh;
    app->p_CLS2D(kAbsentF, 0, 0, 0);
    app->p_BadgesBox();
    const std::vector<DrawRecord> rects = Rects(DrawRecords(app));
    ASSERT_EQ(rects.size(), 2u);
    // The outer panel spans 0.1·W to 0.9·W and reaches one pixel past the top and bottom edges (y
    // = −1, height H + 2).
    EXPECT_FLOAT_EQ(rects[0].x, 0.1f * W);
    EXPECT_EQ(rects[0].y, -1);
    EXPECT_FLOAT_EQ(rects[0].a, 0.8f * W);
    EXPECT_EQ(rects[0].b, H + 2);
    EXPECT_EQ(rects[0].red, 255);
    EXPECT_EQ(rects[0].green, 125);
    EXPECT_FLOAT_EQ(rects[0].alpha, 0.8f);
    // The inner panel is 0.02·W narrower on each side: starts at 0.12·W, 0.76·W wide.
    EXPECT_FLOAT_EQ(rects[1].x, 0.12f * W);
    EXPECT_FLOAT_EQ(rects[1].a, 0.76f * W);
    EXPECT_EQ(rects[1].red, 100);
    EXPECT_EQ(rects[1].green, 0);
    EXPECT_EQ(app->drawGreen, 255);
    EXPECT_EQ(app->drawAlpha, 1);
}

TEST_F(Badges, FrameDriverRunsTheStripEveryUpdateOnEveryScreen) {
    FinishLoading();
    app->badgePopupBadge[3] = 0;
    app->badgePopupTimer[3] = 1;
    // 100 updates take the timer from 1 to 101, so the strip ran once per update.
    Update(100);
    EXPECT_EQ(app->badgePopupTimer[3], 101);
    // Its panel lands on top of the title menu's drawing.
    const std::vector<DrawRecord> rects = Rects(DrawRecords(app));
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back().a, 160);
    // The strip's panel is the last rectangle, drawn after the title menu; slot 3 puts it at H −
    // 34·4.
    EXPECT_FLOAT_EQ(rects.back().y, jscrh - 34 * 4);
    // 140 more updates pass 241, where the timer resets to 0.
    Update(140);
    EXPECT_EQ(app->badgePopupTimer[3], 0);
}

}  // namespace
