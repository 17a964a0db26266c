// One record of the game's draw list: the screens append 15 floats per
// drawing call and the render replays them (draw_list.cpp).
#pragma once

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

// Floats per record.
constexpr int kDrawRecordFloats = 15;

// Index of each field within a record. Indices 8, 9 and 14 are unused: a
// record leaves them as they were.
constexpr int kDrawRecOp = 0;        // image slot >= 0, or one of the op codes below
constexpr int kDrawRecX = 1;         // virtual-screen pixels
constexpr int kDrawRecY = 2;         // virtual-screen pixels
constexpr int kDrawRecRotation = 3;  // degrees; drawn for image records only
constexpr int kDrawRecA = 4;         // scale x, width, x radius or line end x
constexpr int kDrawRecB = 5;         // scale y, height, y radius or line end y
constexpr int kDrawRecFrame = 6;     // image frame
constexpr int kDrawRecAlpha = 7;
constexpr int kDrawRecRed = 10;
constexpr int kDrawRecGreen = 11;
constexpr int kDrawRecBlue = 12;
constexpr int kDrawRecBlend = 13;  // blend code, below

// The fields a record draws with, in order; the others are left over from
// earlier records at the same place and never drawn, so two records that
// agree in these draw the same pixels.
constexpr int kDrawRecDrawnFields[] = {kDrawRecOp,  kDrawRecX,     kDrawRecY,     kDrawRecRotation,
                                       kDrawRecA,   kDrawRecB,     kDrawRecFrame, kDrawRecAlpha,
                                       kDrawRecRed, kDrawRecGreen, kDrawRecBlue,  kDrawRecBlend};
constexpr int kDrawRecDrawnFieldCount =
    static_cast<int>(sizeof kDrawRecDrawnFields / sizeof kDrawRecDrawnFields[0]);

// ---------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------

// Op codes of the non-image records.
constexpr float kDrawOpRect = -3717.0f;
constexpr float kDrawOpOval = -3716.0f;
constexpr float kDrawOpLine = -3715.0f;

// Blend codes a record carries (the game object's drawBlend): only
// kDrawBlendAdditive draws with additive blending, every other value with
// alpha blending. Resetting the draw state sets kDrawBlendReset.
constexpr int kDrawBlendReset = 1;
constexpr int kDrawBlendAdditive = 3;
