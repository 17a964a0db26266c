// The pieces of drawing only what changed that need no game object: which
// records two draw lists share (a diff by contents, in order), and the
// rectangles of the window they damage.
#pragma once

#include <vector>

#include "host/platform/window.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Frames of damage kept for a back buffer older than the last frame.
constexpr int kDamageHistory = 4;
// Rectangles one frame's damage keeps at most; more are merged.
constexpr int kMaxDamageRects = 8;
// What a rectangle of its own costs, in pixels drawn: two rectangles are
// joined when their bounding box adds no more pixels than this. Measured
// with Mesa's software rasteriser on X, each rectangle presented and drawn
// costs about 120 us of CPU and each pixel of the game's layered drawing
// about 25 ns.
constexpr long long kRectCostPixels = 4096;
// Edits between two lists beyond which they are treated as unrelated (the
// whole frame is drawn).
constexpr int kMaxRecordEdits = 256;
// A damage covering more than this part of the window is drawn whole.
constexpr double kWholeFrameShare = 0.6;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// A box in window pixels, as drawn: x0 <= x1, y0 <= y1 unless empty.
// Measured tells a box worked out from one not yet known.
struct DamageBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    bool measured = false;
};

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Aligns two lists of records (recordFloats floats each) by the contents
// of the given fields, in order, as a shortest edit script does. For each
// record of the new list, the index of the old record it is matched to, or
// -1. False when the lists need more than kMaxRecordEdits inserts and
// deletes (the result is then unspecified).
bool MatchRecords(const float *oldList, int oldCount, const float *newList, int newCount,
                  int recordFloats, const int *fields, int fieldCount, std::vector<int> *match);

// The whole window pixels a box drawn by OpenGL may touch (those whose
// centres it may hold), clipped to the window; empty boxes give a
// rectangle of no area.
WindowRect DamageRectOf(const DamageBox &box, int windowWidth, int windowHeight);

// Gathers rectangles (those of no area are dropped) into at most
// kMaxDamageRects covering them all. The two whose bounding box adds the
// fewest pixels are joined, again and again, while that is at most
// kRectCostPixels or there are too many. The result may overlap where
// joining would cost more (a column and a row of cells meeting at a
// corner): a pixel in two rectangles is drawn by both.
std::vector<WindowRect> MergeDamage(std::vector<WindowRect> rects);

// Whether a box drawn by OpenGL may touch a pixel of the rectangle.
bool BoxTouches(const DamageBox &box, const WindowRect &rect);
