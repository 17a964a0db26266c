// Drawing only what changed: the damage between the frame the back buffer
// holds and the one about to be drawn, found by matching the draw list
// against the list last presented.
//
// A record that has a match in the presented list draws the same pixels as
// before, provided nothing else changed (the clear colour, image scale,
// images, textures and window size); any of those makes the frame whole.
// Records without a match damage where they were drawn (old ones) and
// where they will be (new ones). A record's box is measured by drawing it
// with the render device measuring, the first time it is needed.
#include "game/myapp.h"

#include "graphics/graphics.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

long long AreaOf(const std::vector<WindowRect> &rects) {
    long long area = 0;
    for (const WindowRect &r : rects) area += static_cast<long long>(r.width) * r.height;
    return area;
}

bool TooLarge(const std::vector<WindowRect> &rects, int w, int h) {
    return static_cast<double>(AreaOf(rects)) >
           kWholeFrameShare * static_cast<double>(w) * static_cast<double>(h);
}

}  // namespace

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

DamageBox c_MyApp::MeasureRecord(const float *rec) {
    gxtkGraphics *device = bb_graphics_device;
    DamageBox box;
    box.measured = true;
    device->BeginMeasure();
    DrawRecord(rec);
    box.empty = !device->EndMeasure(&box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

// ---------------------------------------------------------------------------
// Planning a frame
// ---------------------------------------------------------------------------

FrameDamage c_MyApp::PlanFrameDamage(int backBufferAge, int w, int h) {
    const int records = drawListLength / kDrawRecordFloats;
    frameBounds.assign(static_cast<size_t>(records), DamageBox());
    frameDamage = FrameDamage();
    const FrameDamage whole;

    // The frames the back buffer has missed must be on record, and
    // nothing but the records may have changed since the last one.
    const int missed = backBufferAge - 1;
    if (backBufferAge < 1 || missed > static_cast<int>(damageHistory.size())) return whole;
    if (presentedLength < 0 || w != presentedWidth || h != presentedHeight) return whole;
    if (DebugMode == 1 || HasMusic == 1 || PresentedStateDiffers()) return whole;

    const int oldRecords = presentedLength / kDrawRecordFloats;
    std::vector<int> match;
    if (!MatchRecords(presentedList.data(), oldRecords, drawList.Data(), records, kDrawRecordFloats,
                      kDrawRecDrawnFields, kDrawRecDrawnFieldCount, &match)) {
        return whole;
    }

    std::vector<WindowRect> changed;
    std::vector<bool> oldMatched(static_cast<size_t>(oldRecords), false);
    for (int r = 0; r < records; ++r) {
        const int old = match[static_cast<size_t>(r)];
        if (old >= 0) {
            oldMatched[static_cast<size_t>(old)] = true;
            frameBounds[static_cast<size_t>(r)] = presentedBounds[static_cast<size_t>(old)];
            continue;
        }
        const DamageBox box = MeasureRecord(drawList.Data() + r * kDrawRecordFloats);
        frameBounds[static_cast<size_t>(r)] = box;
        changed.push_back(DamageRectOf(box, w, h));
    }
    for (int old = 0; old < oldRecords; ++old) {
        if (oldMatched[static_cast<size_t>(old)]) continue;
        DamageBox box = presentedBounds[static_cast<size_t>(old)];
        if (!box.measured) box = MeasureRecord(presentedList.data() + old * kDrawRecordFloats);
        changed.push_back(DamageRectOf(box, w, h));
    }
    frameDamage.whole = false;
    frameDamage.rects = MergeDamage(changed);
    if (TooLarge(frameDamage.rects, w, h)) {
        frameDamage = FrameDamage();
        return whole;
    }

    // What to draw: this frame's damage and that of the frames missed.
    FrameDamage draw = frameDamage;
    for (int i = 0; i < missed; ++i) {
        const FrameDamage &earlier = damageHistory[static_cast<size_t>(i)];
        if (earlier.whole) return whole;
        draw.rects.insert(draw.rects.end(), earlier.rects.begin(), earlier.rects.end());
    }
    if (missed > 0) draw.rects = MergeDamage(draw.rects);
    if (TooLarge(draw.rects, w, h)) return whole;

    // Every record is tested against the rectangles: all boxes are needed.
    for (int r = 0; r < records; ++r) {
        DamageBox &box = frameBounds[static_cast<size_t>(r)];
        if (!box.measured) box = MeasureRecord(drawList.Data() + r * kDrawRecordFloats);
    }
    return draw;
}
