// The draw list: screens record 15-float records (draw_record.h) in
// virtual-screen pixels while they update, and p_OnRender clears the window
// and replays the records scaled by one uniform factor that makes one side
// of the 640 x 480 design screen fill the window.
//
// A frame is worth drawing only when it differs from the one the window
// shows: FrameChanged compares the list and everything else the replay
// reads with what p_OnRender drew last.
#include "game/myapp.h"

#include <cstring>

#include "game/draw_record.h"
#include "game/rate_meter.h"
#include "graphics/graphics.h"

int c_MyApp::p_ResetDraw() {
    drawScaleX = 1.0f;
    drawScaleY = 1.0f;
    drawRotation = 0.0f;
    drawRed = 255.0f;
    drawGreen = 255.0f;
    drawBlue = 255.0f;
    drawAlpha = 1.0f;
    drawBlend = kDrawBlendReset;
    return 0;
}

int c_MyApp::p_CLS2D(float r, float g, float b, float a) {
    if (r > kAbsentF) {
        clearRed = r;
        clearGreen = g;
        clearBlue = b;
        clearAlpha = a;
    }
    p_ResetDraw();
    drawListLength = 0;
    return 0;
}

int c_MyApp::p_SetSize(float sx, float sy) {
    drawScaleX = sx;
    drawScaleY = sy > kAbsentF ? sy : sx;
    return 0;
}

int c_MyApp::p_SetCol(float r, float g, float b, float a) {
    drawRed = r;
    drawGreen = g;
    drawBlue = b;
    if (a > kAbsentF) drawAlpha = a;
    return 0;
}

int c_MyApp::p_Alpha(float a) {
    drawAlpha = a;
    return 0;
}

void c_MyApp::AppendRecord(float op, float x, float y, float a, float b, float frame) {
    const int length = drawListLength;
    if (length > kDrawListLastStart) return;
    // The draw state is read before the record is written: as far as the
    // compiler knows the record's floats may be the state's own, so reading
    // a field after a store would wait for that store.
    const float rotation = drawRotation;
    const float alpha = drawAlpha;
    const float red = drawRed;
    const float green = drawGreen;
    const float blue = drawBlue;
    const float blend = static_cast<float>(drawBlend);
    float *rec = drawList.Data() + length;
    rec[kDrawRecOp] = op;
    rec[kDrawRecX] = x;
    rec[kDrawRecY] = y;
    rec[kDrawRecRotation] = rotation;
    rec[kDrawRecA] = a;
    rec[kDrawRecB] = b;
    rec[kDrawRecFrame] = frame;
    rec[kDrawRecAlpha] = alpha;
    rec[kDrawRecRed] = red;
    rec[kDrawRecGreen] = green;
    rec[kDrawRecBlue] = blue;
    rec[kDrawRecBlend] = blend;
    drawListLength = length + kDrawRecordFloats;
}

int c_MyApp::p_DrawImg(int slot, float x, float y, float frame) {
    AppendRecord(static_cast<float>(slot), x, y, drawScaleX, drawScaleY, frame);
    return 0;
}

int c_MyApp::p_Rect(float x, float y, float w, float h) {
    AppendRecord(kDrawOpRect, x, y, w, h, 0.0f);
    return 0;
}

int c_MyApp::p_Oval(float x, float y, float rx, float ry) {
    AppendRecord(kDrawOpOval, x, y, rx, ry, 0.0f);
    return 0;
}

int c_MyApp::p_OnRender() {
    if (HasMusic == 1) musicPlayer->p_Tz_Alive_R();
    MeasureRate(lastRenderMillis, renderFps, renderFpsSmoothed);

    int w = bb_graphics_device->Width();
    int h = bb_graphics_device->Height();

    // A window with no area (minimised to nothing, or mid-resize) would give
    // a zero scale and a virtual screen of NaN: keep the last good scale and
    // do not reload for it.
    if (w >= 1 && h >= 1) {
        if (w != deviceWidth || h != deviceHeight) {
            loadStage = 1;
            deviceWidth = w;
            deviceHeight = h;
        }
        float sx = static_cast<float>(w) / rawscrw;
        float sy = static_cast<float>(h) / rawscrh;
        float s = sy > sx ? sy : sx;
        scaleX = s;
        scaleY = s;
        jscrw = static_cast<float>(w) / s;
        jscrh = static_cast<float>(h) / s;
        landscape = jscrh > jscrw ? 0 : 1;
    }

    // Planned before anything is drawn: measuring draws nothing but may
    // leave another blend behind.
    const int age = bb_app__game ? bb_app__game->BackBufferAge() : 0;
    const FrameDamage damage = PlanFrameDamage(age, w, h);
    bb_graphics_SetBlend(bb_graphics_AlphaBlend);
    const float *list = drawList.Data();
    const int records = drawListLength / kDrawRecordFloats;
    if (damage.whole) {
        DrawClear(w, h);
        for (int r = 0; r < records; ++r) DrawRecord(list + r * kDrawRecordFloats);
    } else {
        // Each rectangle again, clipped to it, with only the records that
        // reach into it, from the clear up: a pixel two rectangles share is
        // drawn whole by each.
        for (const WindowRect &rect : damage.rects) {
            bb_graphics_SetScissor(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                   static_cast<float>(rect.width), static_cast<float>(rect.height));
            DrawClear(w, h);
            for (int r = 0; r < records; ++r) {
                if (BoxTouches(frameBounds[static_cast<size_t>(r)], rect))
                    DrawRecord(list + r * kDrawRecordFloats);
            }
        }
        bb_graphics_SetScissor(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    }
    if (bb_app__game) bb_app__game->SetFrameDamage(frameDamage);
    RememberPresentedFrame();
    return 0;
}

// The clear colour over the whole window, a pixel beyond each edge.
void c_MyApp::DrawClear(int w, int h) {
    bb_graphics_SetColor(clearRed, clearGreen, clearBlue);
    bb_graphics_SetAlpha(clearAlpha);
    bb_graphics_DrawRect(-1.0f, -1.0f, static_cast<float>(w) + 2.0f, static_cast<float>(h) + 2.0f);
    bb_graphics_SetColor(255.0f, 255.0f, 255.0f);
    bb_graphics_SetAlpha(1.0f);
}

void c_MyApp::DrawRecord(const float *rec) {
    bb_graphics_SetAlpha(rec[kDrawRecAlpha]);
    bb_graphics_SetColor(rec[kDrawRecRed], rec[kDrawRecGreen], rec[kDrawRecBlue]);
    bb_graphics_SetBlend(bb_graphics_AlphaBlend);
    if (rec[kDrawRecBlend] == static_cast<float>(kDrawBlendAdditive)) {
        bb_graphics_SetBlend(bb_graphics_AdditiveBlend);
    }
    float op = rec[kDrawRecOp];
    float x = rec[kDrawRecX], y = rec[kDrawRecY], a = rec[kDrawRecA], b = rec[kDrawRecB];
    if (op == kDrawOpRect) {
        bb_graphics_DrawRect(x * scaleX, y * scaleY, a * scaleX, b * scaleY);
    } else if (op == kDrawOpOval) {
        bb_graphics_DrawEllipse(x * scaleX, y * scaleY, a * scaleX, b * scaleY);
    } else if (op == kDrawOpLine) {
        bb_graphics_DrawLine(x * scaleX, y * scaleY, a * scaleX, b * scaleY);
    } else if (op > -1.0f) {
        // Slots beyond the image table and frames the image does not
        // have draw nothing, like an empty slot.
        int slot = TruncToInt(op);
        if (slot >= kImageSlots) return;
        c_Image *image = images[slot];
        if (!image) return;
        int frame = TruncToInt(rec[kDrawRecFrame]);
        if (frame < 0 || frame >= image->frames.Length()) return;
        bb_graphics_DrawImage2(image, x * scaleX, y * scaleY, rec[kDrawRecRotation],
                               a * scaleX * imageScale, b * scaleY * imageScale, frame);
    }
}

void c_MyApp::RememberPresentedFrame() {
    std::memcpy(presentedList.data(), drawList.Data(),
                static_cast<size_t>(drawListLength) * sizeof(float));
    presentedLength = drawListLength;
    presentedClear[0] = clearRed;
    presentedClear[1] = clearGreen;
    presentedClear[2] = clearBlue;
    presentedClear[3] = clearAlpha;
    presentedImageScale = imageScale;
    for (int slot = 0; slot < kImageSlots; ++slot) presentedImages[slot] = images[slot];
    presentedTextures = gxtkTextureChanges();
    presentedBounds.swap(frameBounds);
    presentedWidth = bb_graphics_device->Width();
    presentedHeight = bb_graphics_device->Height();
    damageHistory.insert(damageHistory.begin(), frameDamage);
    if (damageHistory.size() > static_cast<size_t>(kDamageHistory)) damageHistory.pop_back();
}

bool c_MyApp::PresentedStateDiffers() {
    const float clear[4] = {clearRed, clearGreen, clearBlue, clearAlpha};
    if (std::memcmp(clear, presentedClear, sizeof clear) != 0) return true;
    if (std::memcmp(&imageScale, &presentedImageScale, sizeof imageScale) != 0) return true;
    if (gxtkTextureChanges() != presentedTextures) return true;
    for (int slot = 0; slot < kImageSlots; ++slot) {
        if (images[slot] != presentedImages[slot]) return true;
    }
    return false;
}

// The window size is not compared here: the host renders after every
// change of it. Values compare bit for bit, so -0 against 0 or a NaN count
// as a change: at worst one frame too many is drawn, never one too few.
bool c_MyApp::FrameChanged() {
    // The overlay shows the render rate, and the music player decodes its
    // song in render frames: both need every render.
    if (DebugMode == 1 || HasMusic == 1) return true;
    if (presentedLength != drawListLength) return true;
    if (PresentedStateDiffers()) return true;
    // Only the fields a record draws with: the others may hold what earlier
    // lists left there.
    const float *now = drawList.Data();
    const float *shown = presentedList.data();
    for (int at = 0; at + kDrawRecordFloats <= drawListLength; at += kDrawRecordFloats) {
        for (int field : kDrawRecDrawnFields) {
            if (std::memcmp(&now[at + field], &shown[at + field], sizeof(float)) != 0) return true;
        }
    }
    return false;
}
