// The draw list: record layouts and capacity, the draw state setters, the
// render's scale rule and virtual screen, blend codes and the pixels that
// reach the window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/draw_record.h"
#include "game/rate_meter.h"
#include "graphics/graphics.h"
#include "tests/game/support/game_fixture.h"

namespace {

using DrawListTest = GameFixture;

// Copies the index-th record out of the flat drawList, kDrawRecordFloats floats per record, so a
// whole record can be checked against one expected row.
std::vector<float> Record(c_MyApp *app, int index) {
    std::vector<float> r(kDrawRecordFloats);
    for (int i = 0; i < kDrawRecordFloats; ++i) r[i] = app->drawList[index * kDrawRecordFloats + i];
    return r;
}

TEST_F(DrawListTest, RecordLayoutOfTheThreeKinds) {
    // Clearing first empties the list, so the three calls below write records 0 to 2 and nothing
    // else.
    app->p_CLS2D(1, 2, 3, 0.5f);
    app->p_SetSize(2, 3);
    app->drawRotation = 45;
    app->p_SetCol(10, 20, 30, 0.25f);
    app->drawBlend = 3;
    // Elements 8, 9 and 14 are left as they were.
    for (int i = 0; i < 45; ++i) app->drawList[i] = 99.0f;

    // An image record keeps its image slot (7) where rects and ovals keep their op codes (-3717,
    // -3716), its scales (2, 3) where they keep width and height, and its frame (3) where they
    // keep 0; rotation 45, alpha 0.25, colour and blend 3 sit in the same slots for all three.
    app->p_DrawImg(7, 100, 50, 3);
    app->p_Rect(11, 12, 13, 14);
    app->p_Oval(21, 22, 23, 24);
    // Three records of 15 floats each, matching the 15 entries of each expected row.
    ASSERT_EQ(app->drawListLength, 45);
    // Written out index by index: this pins the layout draw_record.h names.
    const std::vector<std::vector<float>> expected = {
        {7, 100, 50, 45, 2, 3, 3, 0.25f, 99, 99, 10, 20, 30, 3, 99},
        {-3717, 11, 12, 45, 13, 14, 0, 0.25f, 99, 99, 10, 20, 30, 3, 99},
        {-3716, 21, 22, 45, 23, 24, 0, 0.25f, 99, 99, 10, 20, 30, 3, 99},
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(app, i), expected[i]) << "record " << i;
}

TEST_F(DrawListTest, The2499thRecordIsKeptAndThe2500thDropped) {
    app->p_CLS2D(0, 0, 0, 1);
    // 2498 rects plus the oval make 2499 records, the most the list keeps.
    for (int i = 0; i < 2498; ++i) app->p_Rect(0, 0, 1, 1);
    app->p_Oval(5, 6, 7, 8);
    EXPECT_EQ(app->drawListLength, 2499 * kDrawRecordFloats);
    EXPECT_EQ(app->drawList[2498 * kDrawRecordFloats + kDrawRecOp], -3716.0f);
    // Both calls are dropped: the length stays put and the slot after the end is never written, so
    // it still reads 0.
    app->p_DrawImg(1, 2, 3, 0);
    app->p_Rect(1, 2, 3, 4);
    EXPECT_EQ(app->drawListLength, 2499 * kDrawRecordFloats);
    EXPECT_EQ(app->drawList[2499 * kDrawRecordFloats + kDrawRecOp], 0.0f);
    // A clear with the absent value -3717 as its red still empties the list.
    app->p_CLS2D(-3717, 0, 0, 0);
    EXPECT_EQ(app->drawListLength, 0);
}

TEST_F(DrawListTest, AbsentValuesKeepTheirDefaults) {
    // -3717 marks an absent value; here the missing Y scale takes X's 2, while -3716.5 below is an
    // ordinary number and is stored as given.
    app->p_SetSize(2, -3717);
    EXPECT_EQ(app->drawScaleX, 2.0f);
    EXPECT_EQ(app->drawScaleY, 2.0f);
    app->p_SetSize(2, -3716.5f);
    EXPECT_EQ(app->drawScaleY, -3716.5f);

    app->p_Alpha(0.3f);
    // An absent alpha keeps the 0.3 set just before; -3716 below is not the marker and replaces
    // it.
    app->p_SetCol(10, 20, 30, -3717);
    EXPECT_EQ(app->drawAlpha, 0.3f);
    EXPECT_EQ(app->drawRed, 10.0f);
    app->p_SetCol(1, 2, 3, -3716);
    EXPECT_EQ(app->drawAlpha, -3716.0f);

    app->p_CLS2D(10, 20, 30, 0.5f);
    app->p_SetCol(1, 2, 3, 0.1f);
    app->p_Rect(0, 0, 1, 1);
    // An absent red keeps the whole previous clear colour, yet the clear still empties the list
    // and resets colour, alpha, blend, scale and rotation to their defaults.
    app->p_CLS2D(-3717, 0, 0, 0);
    EXPECT_EQ(app->clearRed, 10.0f);
    EXPECT_EQ(app->clearGreen, 20.0f);
    EXPECT_EQ(app->clearBlue, 30.0f);
    EXPECT_EQ(app->clearAlpha, 0.5f);
    EXPECT_EQ(app->drawListLength, 0);
    EXPECT_EQ(app->drawRed, 255.0f);
    EXPECT_EQ(app->drawAlpha, 1.0f);
    EXPECT_EQ(app->drawBlend, 1);
    EXPECT_EQ(app->drawScaleX, 1.0f);
    EXPECT_EQ(app->drawRotation, 0.0f);
}

struct ScaleCase {
    int width, height;
    float scale, virtualWidth, virtualHeight;
    int landscape;
};

// Landscape windows scale by width / 640 and portrait ones by height / 480, the other side giving
// the virtual size: 800x480 gives 800 / 640 = 1.25 and 480 / 1.25 = 384.
TEST_F(DrawListTest, ScaleRuleAndVirtualScreen) {
    const ScaleCase cases[] = {
        {640, 480, 1.0f, 640, 480, 1},
        {1280, 720, 2.0f, 640, 360, 1},
        {480, 640, 640.0f / 480.0f, 360, 480, 0},
        {800, 480, 1.25f, 640, 384, 1},
    };
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_TRUE(ResizeWindow(c.width, c.height));
        // Zeroed before each render so the check below sees whether that render restarted the
        // loader.
        app->loadStage = 0;
        Render();
        EXPECT_FLOAT_EQ(app->scaleX, c.scale);
        EXPECT_FLOAT_EQ(app->scaleY, c.scale);
        EXPECT_FLOAT_EQ(jscrw, c.virtualWidth);
        EXPECT_FLOAT_EQ(jscrh, c.virtualHeight);
        EXPECT_EQ(app->landscape, c.landscape);
        // Any change of size restarts the loader, once.
        EXPECT_EQ(app->loadStage, c.width == 640 && c.height == 480 ? 0 : 1);
        EXPECT_EQ(app->deviceWidth, c.width);
        EXPECT_EQ(app->deviceHeight, c.height);
        // A second render at an unchanged size must leave the loader alone.
        app->loadStage = 0;
        Render();
        EXPECT_EQ(app->loadStage, 0);
        // Returning to 640x480 puts every case on the same starting size.
        ASSERT_TRUE(ResizeWindow(640, 480));
        Render();
    }
}

TEST_F(DrawListTest, ARectangleLandsScaledInWindowPixels) {
    ASSERT_TRUE(ResizeWindow(1280, 720));
    Render();
    app->p_CLS2D(0, 0, 80, 1);
    app->p_SetCol(255, 0, 0, 1);
    // At scale 2 the 10 by 10 rectangle at (100, 50) covers window pixels 200 to 219 across and
    // 100 to 119 down, which the six probes bracket.
    app->p_Rect(100, 50, 10, 10);
    std::vector<unsigned char> px = RenderAndRead();
    int rgb[3];
    const int w = 1280;
    auto red = [&](int x, int y) {
        PixelAt(px, w, x, y, rgb);
        return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 0;
    };
    EXPECT_TRUE(red(200, 100));
    EXPECT_TRUE(red(219, 119));
    EXPECT_FALSE(red(199, 100));
    EXPECT_FALSE(red(220, 119));
    EXPECT_FALSE(red(200, 99));
    EXPECT_FALSE(red(200, 120));
    // Everything else shows the clear colour, edge to edge.
    PixelAt(px, w, 0, 0, rgb);
    EXPECT_EQ(rgb[2], 80);
    PixelAt(px, w, 1279, 719, rgb);
    EXPECT_EQ(rgb[2], 80);
}

TEST_F(DrawListTest, BlendCodeThreeIsAdditiveAnyOtherAlphaBlending) {
    struct Case {
        int blend;
        int red, blue;
    };
    // A half-red rectangle over a clear of blue 100.
    const Case cases[] = {{1, 128, 50}, {0, 128, 50}, {2, 128, 50}, {3, 128, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blend);
        // Alpha blending mixes 255 red at 0.5 over blue 100 into about (128, 0, 50); additive
        // blending keeps blue 100 and adds the same red. Codes 0 and 2 are expected to act like 1.
        app->p_CLS2D(0, 0, 100, 1);
        app->p_SetCol(255, 0, 0, 0.5f);
        app->drawBlend = c.blend;
        app->p_Rect(10, 10, 20, 20);
        std::vector<unsigned char> px = RenderAndRead();
        int rgb[3];
        PixelAt(px, 640, 20, 20, rgb);
        EXPECT_NEAR(rgb[0], c.red, 2);
        EXPECT_NEAR(rgb[2], c.blue, 2);
    }
}

TEST_F(DrawListTest, RecordsOfOneKindAndBlendShareDrawCalls) {
    app->p_CLS2D(0, 0, 0, 1);
    for (int i = 0; i < 10; ++i) app->p_Rect(i * 10.0f, 0, 5, 5);
    Render();
    // The clear rectangle and the ten records are untextured quads.
    EXPECT_EQ(graphics->DrawCalls(), 1);

    // A full list from one texture with one blend, colour and alpha changing
    // from record to record: the clear, then one call per 256 quads.
    WritePng("gfx-hd.png", 128 * 4, 128 * 4);
    // The loader run from stage 15 fills image slot 1 from the sheet just written, as the
    // assertion checks.
    app->loadStage = 15;
    app->p_Loader();
    ASSERT_NE(static_cast<c_Image *>(app->images[1]), nullptr);
    app->p_CLS2D(0, 0, 0, 1);
    for (int i = 0; i < 2499; ++i) {
        // Colour and alpha change on every record, yet only a change of texture or blend is
        // expected to split a call.
        app->p_SetCol(static_cast<float>(i % 256), 255, 255, i % 2 ? 1.0f : 0.5f);
        app->p_DrawImg(1, static_cast<float>(i % 600), 100, static_cast<float>(i % 16));
    }
    ASSERT_EQ(app->drawListLength, 2499 * kDrawRecordFloats);
    Render();
    // 2499 quads at 256 per call need 10 calls (9 full, one of 195), plus one for the clear.
    EXPECT_EQ(graphics->DrawCalls(), 1 + 10);
}

TEST_F(DrawListTest, AlternatingBlendCodesBlendEachRecordWithItsOwnMode) {
    // Half red in alpha blending and green added in turn, over one spot.
    app->p_CLS2D(0, 0, 100, 1);
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0) {
            // Even records blend half of a 200 red; odd records add 40 green at full alpha.
            app->drawBlend = 1;
            app->p_SetCol(200, 0, 0, 0.5f);
        } else {
            app->drawBlend = 3;
            app->p_SetCol(0, 40, 0, 1);
        }
        app->p_Rect(10, 10, 20, 20);
    }
    std::vector<unsigned char> px = RenderAndRead();
    // (0, 0, 100) -> (100, 0, 50) -> (100, 40, 50) -> (150, 20, 25) -> (150, 60, 25)
    int rgb[3];
    PixelAt(px, 640, 20, 20, rgb);
    EXPECT_NEAR(rgb[0], 150, 2);
    EXPECT_NEAR(rgb[1], 60, 2);
    EXPECT_NEAR(rgb[2], 25, 2);
    // The clear joins the first record; every change of blend flushes.
    EXPECT_EQ(graphics->DrawCalls(), 4);
}

TEST_F(DrawListTest, ReplayScalesImagesAndSkipsWhatCannotBeDrawn) {
    WritePng("gfx-hd.png", 128 * 4, 128 * 4);
    app->loadStage = 15;
    app->p_Loader();
    ASSERT_NE(static_cast<c_Image *>(app->images[1]), nullptr);
    app->p_CLS2D(0, 0, 0, 1);
    // Of the six records only this image and the off-screen rect are drawn; the rest add no call.
    app->p_DrawImg(1, 100, 100, 0);                        // drawn: 128 px frame at scale 0.5 -> 64
    app->p_DrawImg(1, 300, 100, 16);                       // no frame 16
    app->p_DrawImg(2, 300, 300, 0);                        // empty slot
    app->p_DrawImg(150, 300, 300, 0);                      // beyond the table
    app->p_Rect(-3000, 0, 1, 1);                           // drawn off screen
    // Writes a raw record just past the end and lengthens the list by one record to append it.
    app->drawList[app->drawListLength + kDrawRecOp] = -5;  // unknown op code: nothing
    app->drawListLength += kDrawRecordFloats;
    std::vector<unsigned char> px = RenderAndRead();
    EXPECT_EQ(graphics->DrawCalls(), 3);
    int rgb[3];
    // The 64-pixel frame is centred on (100, 100), so 69 lies inside and 67 and 133 lie outside.
    PixelAt(px, 640, 100 - 31, 100 - 31, rgb);
    EXPECT_EQ(rgb[0], 255);
    PixelAt(px, 640, 100 - 33, 100, rgb);
    EXPECT_EQ(rgb[0], 0);
    PixelAt(px, 640, 100 + 33, 100, rgb);
    EXPECT_EQ(rgb[0], 0);
}

TEST_F(DrawListTest, LineOpCodeIsReplayed) {
    app->p_CLS2D(0, 0, 0, 1);
    app->p_SetCol(0, 255, 0, 1);
    app->p_Rect(0, 0, 1, 1);
    float *rec = app->drawList.Data();
    // Rewrites the rect record into a line (op -3715) from (10, 40.5) to (100, 40.5), so pixel row
    // 40 at x 50 turns green.
    rec[kDrawRecOp] = -3715;
    rec[kDrawRecX] = 10;
    rec[kDrawRecY] = 40.5f;
    rec[kDrawRecA] = 100;
    rec[kDrawRecB] = 40.5f;
    std::vector<unsigned char> px = RenderAndRead();
    int rgb[3];
    PixelAt(px, 640, 50, 40, rgb);
    EXPECT_EQ(rgb[1], 255);
}

TEST_F(DrawListTest, AWindowWithNoAreaKeepsTheLastScale) {
    ASSERT_TRUE(ResizeWindow(1280, 720));
    Render();
    app->loadStage = 0;
    graphics->BeginRender();
    bb_graphics_BeginRender();
    // A zero width stands for a window with no area during OnRender.
    graphics->width = 0;
    app->p_OnRender();
    // Clears the render device set by bb_graphics_BeginRender before the frame ends.
    bb_graphics_renderDevice = nullptr;
    graphics->EndRender();
    // Scale, virtual size, orientation and device size all keep the values from the 1280x720
    // render, and the loader is not restarted.
    EXPECT_EQ(app->scaleX, 2.0f);
    EXPECT_EQ(jscrw, 640.0f);
    EXPECT_EQ(jscrh, 360.0f);
    EXPECT_EQ(app->landscape, 1);
    EXPECT_EQ(app->loadStage, 0);
    EXPECT_EQ(app->deviceWidth, 1280);
    // Back to the same size: no reload either.
    Render();
    EXPECT_EQ(app->loadStage, 0);
}

TEST_F(DrawListTest, RenderRateMeasurement) {
    // A stamp 20 ms old gives 1000 / 20 = 50 frames a second; the smoothed rate moves one step
    // toward it, 60 to 59.
    app->lastRenderMillis = Millis() - 20;
    app->renderFps = 0;
    app->renderFpsSmoothed = 60;
    Render();
    EXPECT_EQ(app->renderFps, 50);
    EXPECT_EQ(app->renderFpsSmoothed, 59);
    EXPECT_EQ(app->lastRenderMillis, Millis());
    // Same millisecond: the rate stays, the average still moves.
    Render();
    EXPECT_EQ(app->renderFps, 50);
    EXPECT_EQ(app->renderFpsSmoothed, 58);
}

TEST_F(DrawListTest, RateMeterWithoutAHostReadsTheClockAsZero) {
    // A stamp before 0 from an earlier clock: without a host every read of
    // the clock gives 0, so the meter measures 20 ms instead of failing.
    BBGame *const host = bb_app__game;
    // Nulled only around the call and restored at once, so the rest of the fixture sees the host
    // again.
    bb_app__game = nullptr;
    int last = -20, rate = 0, smoothed = 60;
    MeasureRate(last, rate, smoothed);
    bb_app__game = host;
    EXPECT_EQ(rate, 50);
    EXPECT_EQ(smoothed, 59);
    EXPECT_EQ(last, 0);
}

TEST_F(DrawListTest, TheListIsReplayedUntilTheNextClear) {
    app->p_CLS2D(0, 0, 0, 1);
    app->p_SetCol(0, 0, 255, 1);
    app->p_Rect(0, 0, 10, 10);
    // The list is not rebuilt between frames; each render replays the same records.
    for (int i = 0; i < 3; ++i) {
        std::vector<unsigned char> px = RenderAndRead();
        int rgb[3];
        PixelAt(px, 640, 5, 5, rgb);
        EXPECT_EQ(rgb[2], 255) << "frame " << i;
    }
}

}  // namespace
