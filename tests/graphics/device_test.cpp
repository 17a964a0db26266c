// The render device against a real OpenGL context: batching and its draw
// call counts, colour packing and blending read back as pixels, ellipse
// and polygon fans, scissor, clearing, and pixel transfer.
#include <GL/gl.h>

#include <cstring>
#include <functional>

#include "tests/graphics/gl_env.h"

namespace {

using DeviceTest = GraphicsTest;

// Blending rounds differently between drivers by at most this much a byte.
constexpr int kByteTolerance = 1;

// Checks each colour channel within kByteTolerance of the wanted byte.
void ExpectRgbNear(std::uint32_t pixel, int r, int g, int b) {
    EXPECT_NEAR(RedOf(pixel), r, kByteTolerance);
    EXPECT_NEAR(GreenOf(pixel), g, kByteTolerance);
    EXPECT_NEAR(BlueOf(pixel), b, kByteTolerance);
}

// A 2x2 RGBA surface whose texture holds the given pixels.
gxtkSurface *SolidSurface(gxtkGraphics *device, int argb) {
    // Each of the four pixels gets the same ARGB value, written at offset 0 with a row pitch of 2.
    gxtkSurface *s = device->CreateSurface(2, 2);
    Array<int> pixels(4);
    for (int i = 0; i < 4; ++i) pixels[i] = argb;
    device->WritePixels2(s, pixels, 0, 0, 2, 2, 0, 2);
    return s;
}

// ---------------------------------------------------------------------------
// Batching
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, ThreeHundredRectsTakeTwoDrawCalls) {
    // A quad batch holds 256 rectangles, so the 257th forces the first 256 out and then stays
    // queued on its own.
    BeginFrame();
    for (int i = 0; i < 257; ++i) device->DrawRect(float(i % 20), 0, 1, 1);
    // The 257th rectangle found the batch full: 256 quads went out.
    EXPECT_EQ(device->DrawCalls(), 1);
    EXPECT_EQ(device->VerticesDrawn(), 256 * 4);
    EXPECT_EQ(device->batchCount, 1);
    // The other 43 rectangles join the queued one. EndFrame sends these 44, giving two calls and
    // 300 * 4 vertices in all.
    for (int i = 257; i < 300; ++i) device->DrawRect(float(i % 20), 0, 1, 1);
    EndFrame();
    EXPECT_EQ(device->DrawCalls(), 2);
    EXPECT_EQ(device->VerticesDrawn(), 300 * 4);

    // BeginFrame starts both counters again from zero.
    BeginFrame();
    EXPECT_EQ(device->DrawCalls(), 0) << "counters restart with the frame";
    EXPECT_EQ(device->VerticesDrawn(), 0);
    EndFrame();
}

TEST_F(DeviceTest, PointAndLineBatchesFillAtTheirCapacity) {
    struct Case {
        const char *name;
        int capacity;
        int verticesPerPrimitive;
        std::function<void(gxtkGraphics *, int)> draw;
    };
    // Points fill at 1024 and lines at 512. The first primitive past the capacity flushes the full
    // batch, and EndFrame sends that one leftover as the second call.
    const Case cases[] = {
        {"points", 1024, 1, [](gxtkGraphics *g, int i) { g->DrawPoint(float(i % 600), 5); }},
        {"lines", 512, 2, [](gxtkGraphics *g, int i) { g->DrawLine(0, float(i % 400), 9, 9); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BeginFrame();
        for (int i = 0; i < c.capacity; ++i) c.draw(device, i);
        EXPECT_EQ(device->DrawCalls(), 0);
        c.draw(device, c.capacity);
        EXPECT_EQ(device->DrawCalls(), 1);
        EXPECT_EQ(device->VerticesDrawn(), c.capacity * c.verticesPerPrimitive);
        EndFrame();
        EXPECT_EQ(device->DrawCalls(), 2);
    }
}

TEST_F(DeviceTest, SwitchingTexturesOrKindsFlushes) {
    BeginFrame();
    gxtkSurface *one = SolidSurface(device, int(0xff0000ffu));
    gxtkSurface *two = SolidSurface(device, int(0xff00ff00u));

    // Going from an untextured rectangle to an image changes the batch kind, so the rectangle is
    // flushed.
    device->DrawRect(0, 0, 2, 2);
    device->DrawSurface(one, 2, 0);
    EXPECT_EQ(device->DrawCalls(), 1) << "rectangle then image";
    device->DrawSurface(one, 4, 0);
    // DrawSurface2 with the same texture joins the pending image batch.
    device->DrawSurface2(one, 6, 0, 0, 0, 1, 1);
    EXPECT_EQ(device->DrawCalls(), 1) << "same texture shares the batch";
    device->DrawSurface(two, 8, 0);
    EXPECT_EQ(device->DrawCalls(), 2) << "another texture";
    device->DrawLine(0, 0, 5, 5);
    EXPECT_EQ(device->DrawCalls(), 3) << "image then line";
    EndFrame();
    EXPECT_EQ(device->DrawCalls(), 4);
}

TEST_F(DeviceTest, ColourAlphaAndMatrixChangesKeepOneBatch) {
    BeginFrame();
    // Colour, alpha and the matrix change per quad without a flush, so all three rectangles stay
    // in one pending batch.
    device->Cls(0, 0, 0);
    device->SetColor(255, 0, 0);
    device->DrawRect(0, 0, 10, 10);
    device->SetColor(0, 255, 0);
    device->SetAlpha(0.5f);
    device->DrawRect(10, 0, 10, 10);
    device->SetAlpha(1);
    device->SetColor(0, 0, 255);
    device->SetMatrix(1, 0, 0, 1, 20, 0);
    device->DrawRect(0, 0, 10, 10);
    device->SetMatrix(1, 0, 0, 1, 0, 0);
    EXPECT_EQ(device->DrawCalls(), 0);
    EXPECT_EQ(device->batchCount, 3);

    ExpectRgbNear(PixelAt(5, 5), 255, 0, 0);
    // Green at half alpha is premultiplied to 127 and drawn over black, so the pixel reads 127.
    ExpectRgbNear(PixelAt(15, 5), 0, 127, 0);
    ExpectRgbNear(PixelAt(25, 5), 0, 0, 255);
    // x 35 lies past the third rectangle, which covers 20..30 after the translation, so only the
    // black clear shows there.
    ExpectRgbNear(PixelAt(35, 5), 0, 0, 0);
    // Reading a pixel flushes what is pending, so the three rectangles go out as one call.
    EXPECT_EQ(device->DrawCalls(), 1) << "reading pixels flushed the single batch";
    EndFrame();
}

TEST_F(DeviceTest, ClsDiscardsPendingRectangles) {
    BeginFrame();
    device->SetColor(255, 255, 255);
    device->DrawRect(0, 0, 50, 50);
    // Cls drops the queued white rectangle instead of drawing it, so no call is ever made in this
    // frame.
    device->Cls(0, 0, 255);
    EXPECT_EQ(device->batchCount, 0);
    ExpectRgbNear(PixelAt(10, 10), 0, 0, 255);
    EndFrame();
    EXPECT_EQ(device->DrawCalls(), 0);
}

// ---------------------------------------------------------------------------
// Colour and blending
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, HalfAlphaRedPacksPremultiplied) {
    // 255 * 0.5 = 127.5 truncates to 127 for both red and alpha. Red sits in the first byte and
    // alpha in the fourth.
    device->SetColor(255, 0, 0);
    device->SetAlpha(0.5f);
    unsigned char bytes[4];
    std::memcpy(bytes, &device->packedColor, 4);
    EXPECT_EQ(bytes[0], 127);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 127);
}

TEST_F(DeviceTest, AlphaBlendingOfPremultipliedColour) {
    BeginFrame();
    device->Cls(0, 0, 255);
    // Blue keeps 255 * (1 - 127/255) = 128 under the premultiplied red.
    device->SetColor(255, 0, 0);
    device->SetAlpha(0.5f);
    device->DrawRect(0, 0, 8, 8);
    // 127 of red over 255 of blue kept at 1 - 127/255.
    ExpectRgbNear(PixelAt(4, 4), 127, 0, 128);
    EndFrame();
}

TEST_F(DeviceTest, AdditiveBlendingAddsColours) {
    BeginFrame();
    device->Cls(0, 100, 100);
    // Mode 1 adds: (0, 100, 100) + (100, 50, 0) = (100, 150, 100), and the second rectangle adds
    // 60 more red in its corner, giving 160.
    device->SetBlend(1);
    device->SetColor(100, 50, 0);
    device->DrawRect(0, 0, 8, 8);
    device->SetColor(60, 0, 0);
    device->DrawRect(0, 0, 4, 4);
    ExpectRgbNear(PixelAt(6, 6), 100, 150, 100);
    ExpectRgbNear(PixelAt(2, 2), 160, 150, 100);
    // Back in alpha mode at full alpha, the colour replaces what is below.
    device->SetBlend(0);
    device->SetColor(10, 20, 30);
    device->DrawRect(0, 0, 8, 8);
    ExpectRgbNear(PixelAt(6, 6), 10, 20, 30);
    EndFrame();
}

TEST_F(DeviceTest, SettingTheSameBlendOrClipAgainKeepsTheBatch) {
    BeginFrame();
    gxtkSurface *sheet = SolidSurface(device, int(0xff00ff00u));
    // As a draw list replays: blend and clip set again before every quad.
    for (int i = 0; i < 600; ++i) {
        device->SetBlend(0);
        device->SetScissor(0, 0, device->Width(), device->Height());
        device->DrawSurface(sheet, float(i % 300), 0);
    }
    // 600 quads: two full batches of 256 have been flushed, and 88 are still pending.
    EXPECT_EQ(device->DrawCalls(), 2) << "only full batches went out";
    EXPECT_EQ(device->batchCount, 600 - 2 * 256);
    device->SetBlend(7);  // any value but 1 is alpha blending: no change
    EXPECT_EQ(device->DrawCalls(), 2);
    // Switching to additive sends the 88 pending quads under the old mode.
    device->SetBlend(1);
    EXPECT_EQ(device->DrawCalls(), 3) << "a real change flushes";
    // Setting the same mode again keeps the one new quad pending.
    device->SetBlend(1);
    device->DrawSurface(sheet, 0, 0);
    device->SetBlend(1);
    EXPECT_EQ(device->batchCount, 1);
    EndFrame();
    // EndFrame sends that last quad as the fourth call.
    EXPECT_EQ(device->DrawCalls(), 4);
}

TEST_F(DeviceTest, ChangingTheBlendMidBatchBlendsEachPartWithItsOwnMode) {
    BeginFrame();
    device->Cls(0, 0, 100);
    // Alpha, additive, alpha, additive over one spot, each drawn with the
    // mode set just before it.
    device->SetBlend(0);
    device->SetColor(200, 0, 0);
    device->SetAlpha(0.5f);
    // 200 red at half alpha is 100. The clear's 100 blue keeps half, which is 50.
    device->DrawRect(0, 0, 8, 8);  // (100, 0, 50)
    device->SetBlend(1);
    device->SetColor(0, 40, 0);
    device->SetAlpha(1);
    device->DrawRect(0, 0, 8, 8);  // (100, 40, 50)
    device->SetBlend(0);
    device->SetColor(200, 0, 0);
    device->SetAlpha(0.5f);
    device->DrawRect(0, 0, 8, 8);  // (150, 20, 25)
    device->SetBlend(1);
    device->SetColor(0, 40, 0);
    device->SetAlpha(1);
    device->DrawRect(0, 0, 8, 8);  // (150, 60, 25)
    // Three real mode changes each flushed the rectangles drawn under the previous mode. The last
    // rectangle is still pending until the pixel read makes the fourth call.
    EXPECT_EQ(device->DrawCalls(), 3);
    ExpectRgbNear(PixelAt(4, 4), 150, 60, 25);
    EXPECT_EQ(device->DrawCalls(), 4);
    EndFrame();
}

TEST_F(DeviceTest, ChangingTheClipFlushesWhatWasDrawnUnderTheOldOne) {
    BeginFrame();
    device->Cls(0, 0, 0);
    // Nothing is pending yet, so this first clip sends nothing.
    device->SetScissor(0, 0, 20, 20);
    device->SetColor(255, 0, 0);
    device->DrawRect(0, 0, 40, 40);
    device->SetScissor(0, 0, 20, 20);
    EXPECT_EQ(device->DrawCalls(), 0) << "the same clip keeps the batch";
    // Opening the clip to the whole window flushes the red rectangle under the 20 x 20 clip.
    device->SetScissor(0, 0, device->Width(), device->Height());
    EXPECT_EQ(device->DrawCalls(), 1);
    device->SetColor(0, 0, 255);
    device->DrawRect(50, 50, 10, 10);
    // Red shows only inside the old clip, the rest of its 40 x 40 area stays black, and the blue
    // rectangle drawn after the change is not clipped.
    ExpectRgbNear(PixelAt(10, 10), 255, 0, 0);
    ExpectRgbNear(PixelAt(30, 30), 0, 0, 0);
    ExpectRgbNear(PixelAt(55, 55), 0, 0, 255);
    EndFrame();
}

// ---------------------------------------------------------------------------
// Fans
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, EllipseSegmentsFollowItsSize) {
    struct Case {
        float w, h, scale;
        int segments;
    };
    // The segment count follows half the width plus half the height in screen pixels: 50 + 30 =
    // 80, scale 2 gives 160, and 51 + 30 = 81 drops to 80. 3000 x 3000 stops at 1024, and 10 x 10
    // gives 12.
    const Case cases[] = {
        {10, 10, 1, 12},   {100, 60, 1, 80}, {3000, 3000, 1, 1024},
        {100, 60, 2, 160}, {102, 60, 1, 80},  // 51 + 30 rounds down to a multiple of 4
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.scale);
        BeginFrame();
        device->SetMatrix(c.scale, 0, 0, c.scale, 0, 0);
        // A pending rectangle shows that DrawOval flushes it and then draws its fan at once,
        // leaving nothing queued.
        device->DrawRect(0, 0, 1, 1);
        device->DrawOval(10, 20, c.w, c.h);
        EXPECT_EQ(device->DrawCalls(), 2) << "pending rectangle, then the fan at once";
        EXPECT_EQ(device->VerticesDrawn(), 4 + c.segments);
        EXPECT_EQ(device->batchCount, 0);
        // The fan starts at the rightmost point.
        EXPECT_FLOAT_EQ(device->vertices[0].x, (10 + c.w) * c.scale);
        EXPECT_FLOAT_EQ(device->vertices[0].y, (20 + c.h * 0.5f) * c.scale);
        EndFrame();
    }
}

TEST_F(DeviceTest, EllipseCoversItsCentreNotItsCorner) {
    BeginFrame();
    device->Cls(0, 0, 0);
    device->SetColor(0, 255, 0);
    device->DrawOval(100, 100, 40, 20);
    ExpectRgbNear(PixelAt(120, 110), 0, 255, 0);
    // (101, 101) is inside the bounding box but outside the ellipse.
    ExpectRgbNear(PixelAt(101, 101), 0, 0, 0);
    EndFrame();
}

TEST_F(DeviceTest, PolygonOfTwoPointsLeavesTheBatchPending) {
    BeginFrame();
    device->DrawRect(0, 0, 1, 1);
    // Five floats hold only two whole points, which is too few for a polygon. Nothing is drawn and
    // the quad batch stays as it was.
    Array<float> five(5);
    device->DrawPoly(five);
    EXPECT_EQ(device->DrawCalls(), 0);
    EXPECT_EQ(device->batchCount, 1);
    EXPECT_EQ(device->batchKind, kGxtkBatchQuads);
    EndFrame();
    EXPECT_EQ(device->DrawCalls(), 1);
}

TEST_F(DeviceTest, PolygonDrawsAsOneFan) {
    BeginFrame();
    device->Cls(0, 0, 0);
    device->SetColor(255, 255, 0);
    const float tri[] = {50, 50, 90, 50, 50, 90};
    device->DrawPoly(Array<float>(tri, 6));
    EXPECT_EQ(device->DrawCalls(), 1);
    EXPECT_EQ(device->VerticesDrawn(), 3);
    ExpectRgbNear(PixelAt(55, 55), 255, 255, 0);
    // (85, 85) lies past the triangle's long edge, where x + y = 140, so it stays black.
    ExpectRgbNear(PixelAt(85, 85), 0, 0, 0);
    EndFrame();
}

// ---------------------------------------------------------------------------
// Scissor
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, ScissorClipsUntilSetToTheWholeWindow) {
    BeginFrame();
    device->Cls(0, 0, 0);
    // The device counts y from the top. GL counts from the bottom, so the box's y becomes Height -
    // 20 - 40.
    device->SetScissor(10, 20, 30, 40);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], device->Height() - 20 - 40);
    EXPECT_EQ(box[2], 30);
    EXPECT_EQ(box[3], 40);

    device->Cls(255, 0, 0);  // clears only inside
    // A clip covering the whole window turns the scissor test off.
    device->SetScissor(0, 0, device->Width(), device->Height());
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The clip covers x 10..39 and y 20..59 inclusive. The three pixels just outside it keep the
    // black clear.
    ExpectRgbNear(PixelAt(10, 20), 255, 0, 0);
    ExpectRgbNear(PixelAt(39, 59), 255, 0, 0);
    ExpectRgbNear(PixelAt(9, 20), 0, 0, 0);
    ExpectRgbNear(PixelAt(40, 59), 0, 0, 0);
    ExpectRgbNear(PixelAt(10, 60), 0, 0, 0);
    EndFrame();
}

// ---------------------------------------------------------------------------
// Pixel transfer
// ---------------------------------------------------------------------------

TEST_F(DeviceTest, ReadPixelsReturnsTopRowFirst) {
    BeginFrame();
    device->Cls(0, 0, 0);
    device->SetColor(255, 0, 0);
    device->DrawRect(0, 0, 2, 1);
    device->SetColor(0, 0, 255);
    device->DrawRect(0, 1, 2, 1);

    Array<int> packed(4);
    // Each element is packed ARGB with the top row first: red reads 0xffff0000, whatever GL's
    // bottom-up order is.
    device->ReadPixels(packed, 0, 0, 2, 2, 0, 2);
    EXPECT_EQ(std::uint32_t(packed[0]), 0xffff0000u);
    EXPECT_EQ(std::uint32_t(packed[1]), 0xffff0000u);
    EXPECT_EQ(std::uint32_t(packed[2]), 0xff0000ffu);
    EXPECT_EQ(std::uint32_t(packed[3]), 0xff0000ffu);

    // Offset and pitch place the rows; elements between them stay.
    Array<int> spaced(8);
    for (int i = 0; i < 8; ++i) spaced[i] = 7;
    // With offset 1 and pitch 4, row 0 fills elements 1-2 and row 1 fills elements 5-6.
    device->ReadPixels(spaced, 0, 0, 2, 2, 1, 4);
    EXPECT_EQ(spaced[0], 7);
    EXPECT_EQ(std::uint32_t(spaced[1]), 0xffff0000u);
    EXPECT_EQ(std::uint32_t(spaced[2]), 0xffff0000u);
    EXPECT_EQ(spaced[3], 7);
    EXPECT_EQ(std::uint32_t(spaced[5]), 0xff0000ffu);
    EXPECT_EQ(spaced[7], 7);
    EndFrame();
}

TEST_F(DeviceTest, PixelTransferRefusesAnArrayTooSmall) {
    BeginFrame();
    Array<int> small(3);
    for (int i = 0; i < 3; ++i) small[i] = 7;
    // A 2 x 2 read at pitch 2 needs four elements, and a negative offset points before the array,
    // so both reads leave the three 7s untouched.
    device->ReadPixels(small, 0, 0, 2, 2, 0, 2);
    device->ReadPixels(small, 0, 0, 1, 1, -1, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(small[i], 7);
    gxtkSurface *s = device->CreateSurface(4, 4);
    device->WritePixels2(s, small, 0, 0, 2, 2, 0, 2);  // must not read past the end
    EndFrame();
}

TEST_F(DeviceTest, WritePixelsPremultipliesIntoTheTexture) {
    BeginFrame();
    gxtkSurface *s = device->CreateSurface(2, 1);
    ASSERT_NE(s, nullptr);
    // 0x80ff8000 has alpha 128, red 255, green 128 and blue 0. Premultiplied, red becomes 128 and
    // green 64, stored as BGRA 0, 64, 128, 128. The opaque pixel keeps its bytes.
    const int pixels[] = {int(0x80ff8000u), int(0xff102030u)};
    device->WritePixels2(s, Array<int>(pixels, 2), 0, 0, 2, 1, 0, 2);

    unsigned char bytes[8] = {};
    glBindTexture(GL_TEXTURE_2D, s->texture);
    // An alignment of 1 keeps the 2 x 1 readback at exactly eight bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
    const unsigned char expected[8] = {0, 64, 128, 128, 0x30, 0x20, 0x10, 0xff};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
    EndFrame();
}

}  // namespace
