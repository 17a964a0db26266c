// Drawing only what changed, against drawing the whole frame: random
// changes to a draw list (moves, inserts and deletes in the middle,
// overlapping and rotated records, glyph runs, clear colour changes, a
// resize), each frame drawn over the kept back buffer and shown through the
// real window system, must leave the window exactly as a whole-frame render
// of the same list draws it.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/damage.h"
#include "graphics/device.h"
#include "graphics/graphics.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/window_pixels.h"

namespace {

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

struct Record {
    float f[kDrawRecordFloats] = {};
};

// Image slots of the asset pack the records draw from.
constexpr int kSlots[] = {kImageBoard, kImageFont, kImageIcons, kImageButtons, kImageBadges};

class ListMaker {
public:
    ListMaker(c_MyApp *app, unsigned seed) : app_(app), random_(seed) {}

    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random_);
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Record Random() {
        Record r;
        const int kind = Below(10);
        r.f[kDrawRecX] = Uniform(-20, 660);
        r.f[kDrawRecY] = Uniform(-20, 500);
        r.f[kDrawRecAlpha] = Below(3) == 0 ? 0.5f : 1.0f;
        r.f[kDrawRecRed] = static_cast<float>(Below(256));
        r.f[kDrawRecGreen] = static_cast<float>(Below(256));
        r.f[kDrawRecBlue] = static_cast<float>(Below(256));
        r.f[kDrawRecBlend] =
            static_cast<float>(Below(4) == 0 ? kDrawBlendAdditive : kDrawBlendReset);
        // Edges on whole and half pixels, where a pixel's centre lies on
        // them, as often as anywhere else.
        const bool onGrid = Below(3) == 0;
        auto snap = [](float v) { return std::round(v * 2.0f) / 2.0f; };
        if (onGrid) {
            r.f[kDrawRecX] = snap(r.f[kDrawRecX]);
            r.f[kDrawRecY] = snap(r.f[kDrawRecY]);
        }
        if (kind == 0) {
            r.f[kDrawRecOp] = kDrawOpRect;
            r.f[kDrawRecA] = Uniform(-60, 120);
            r.f[kDrawRecB] = Uniform(-60, 120);
        } else if (kind == 1) {
            r.f[kDrawRecOp] = kDrawOpOval;
            r.f[kDrawRecA] = Uniform(2, 70);
            r.f[kDrawRecB] = Uniform(2, 70);
        } else if (kind == 2) {
            r.f[kDrawRecOp] = kDrawOpLine;
            r.f[kDrawRecA] = Uniform(-20, 660);
            r.f[kDrawRecB] = Uniform(-20, 500);
        } else {
            const int slot = kSlots[Below(sizeof kSlots / sizeof kSlots[0])];
            r.f[kDrawRecOp] = static_cast<float>(slot);
            const int frames = app_->images[slot] ? app_->images[slot]->frames.Length() : 1;
            r.f[kDrawRecFrame] = static_cast<float>(Below(frames));
            r.f[kDrawRecRotation] = Below(2) == 0 ? 0.0f : Uniform(0, 360);
            r.f[kDrawRecA] = Uniform(0.3f, 1.6f);
            r.f[kDrawRecB] = Uniform(0.3f, 1.6f);
        }
        if (onGrid && (kind == 0 || kind == 2)) {
            r.f[kDrawRecA] = snap(r.f[kDrawRecA]);
            r.f[kDrawRecB] = snap(r.f[kDrawRecB]);
        }
        return r;
    }

    // A run of glyphs, as text is drawn: one font record a character.
    std::vector<Record> Text() {
        std::vector<Record> run;
        const float x = Uniform(0, 560), y = Uniform(0, 460);
        for (int i = 0; i < 6; ++i) {
            Record r;
            r.f[kDrawRecOp] = static_cast<float>(kImageFont);
            r.f[kDrawRecX] = x + 12.0f * static_cast<float>(i);
            r.f[kDrawRecY] = y;
            r.f[kDrawRecA] = 1.0f;
            r.f[kDrawRecB] = 1.0f;
            r.f[kDrawRecFrame] = static_cast<float>(Below(kFontFrames));
            r.f[kDrawRecAlpha] = 1.0f;
            r.f[kDrawRecRed] = r.f[kDrawRecGreen] = r.f[kDrawRecBlue] = 255.0f;
            r.f[kDrawRecBlend] = static_cast<float>(kDrawBlendReset);
            run.push_back(r);
        }
        return run;
    }

    // One change of the list; returns what it was.
    std::string Change(std::vector<Record> *list) {
        const int what = Below(8);
        if (list->size() < 4 || what == 0) {
            const size_t at = static_cast<size_t>(Below(static_cast<int>(list->size()) + 1));
            list->insert(list->begin() + static_cast<long>(at), Random());
            return "insert";
        }
        const size_t at = static_cast<size_t>(Below(static_cast<int>(list->size())));
        Record &r = (*list)[at];
        switch (what) {
            case 1:
                list->erase(list->begin() + static_cast<long>(at));
                return "delete";
            case 2:
                r.f[kDrawRecX] += Uniform(-40, 40);
                r.f[kDrawRecY] += Uniform(-40, 40);
                return "move";
            case 3:
                r.f[kDrawRecRed] = static_cast<float>(Below(256));
                r.f[kDrawRecAlpha] = Below(2) == 0 ? 0.5f : 1.0f;
                return "recolour";
            case 4:
                r.f[kDrawRecRotation] += Uniform(1, 90);
                return "rotate";
            case 5:
                if (at + 1 < list->size()) std::swap(r, (*list)[at + 1]);
                return "swap";
            case 6: {
                const std::vector<Record> run = Text();
                list->insert(list->begin() + static_cast<long>(at), run.begin(), run.end());
                return "text";
            }
            default:
                r.f[kDrawRecX] += 0.3f;  // a sub-pixel scroll
                return "scroll";
        }
    }

private:
    c_MyApp *app_;
    std::mt19937 random_;
};

// ---------------------------------------------------------------------------
// Fixture
// ---------------------------------------------------------------------------

class PartialRedraw : public GameFixture {
protected:
    void Load(const std::vector<Record> &list) {
        float *out = app->drawList.Data();
        for (size_t i = 0; i < list.size(); ++i) {
            std::memcpy(out + i * kDrawRecordFloats, list[i].f, sizeof list[i].f);
        }
        app->drawListLength = static_cast<int>(list.size()) * kDrawRecordFloats;
    }

    // The pixels just drawn into the back buffer.
    std::vector<unsigned char> Read(GLenum buffer) {
        const int w = graphics->Width(), h = graphics->Height();
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glReadBuffer(GL_BACK);
        return pixels;
    }

    // The first pixel where two reads differ, described; empty when equal.
    std::string Difference(const std::vector<unsigned char> &shown,
                           const std::vector<unsigned char> &whole) {
        const int w = graphics->Width(), h = graphics->Height();
        int count = 0;
        std::ostringstream first;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (size_t i = 0; i < shown.size(); i += 4) {
            if (std::memcmp(&shown[i], &whole[i], 3) == 0) continue;
            const int p = static_cast<int>(i / 4);
            const int x = p % w, y = h - 1 - p / w;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            if (count++ == 0) {
                first << "at (" << x << ", " << y << ") from the top left, shown " << int(shown[i])
                      << " " << int(shown[i + 1]) << " " << int(shown[i + 2]) << " against "
                      << int(whole[i]) << " " << int(whole[i + 1]) << " " << int(whole[i + 2]);
            }
        }
        first << ", all within (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        if (count == 0) return std::string();
        return std::to_string(count) + " pixels differ, first " + first.str();
    }
};

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

TEST_F(PartialRedraw, RandomChangesLeaveTheWindowAsAWholeFrameDrawsIt) {
    ASSERT_TRUE(UseRealAssets()) << "the asset pack is missing from the build folder";
    StartFreshGame();
    FinishLoading();
    host->SetFullRedraw(false);
    if (platform->BackBufferAge() == 0) host->RenderWhole();  // the first present
    if (platform->BackBufferAge() == 0) {
        GTEST_SKIP() << "the window system cannot show part of a frame here";
    }

    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ListMaker maker(app, seed);
        std::vector<Record> list;
        for (int i = 0; i < 30; ++i) list.push_back(maker.Random());
        Load(list);
        host->RenderWhole();
        int partialFrames = 0;
        for (int frame = 0; frame < 80; ++frame) {
            std::string what = maker.Change(&list);
            if (frame % 23 == 22) {
                app->clearRed = static_cast<float>(maker.Below(256));
                what += " and the clear colour";
            }
            // A resize: the window asks for whole frames until the back
            // buffer has taken the new size, as the run loop would draw them.
            if (frame == 40 || frame == 60) {
                ASSERT_TRUE(frame == 40 ? ResizeWindow(720, 540) : ResizeWindow(640, 480));
                host->RenderWhole();
                for (int i = 0; i < 5 && platform->TakeRedrawRequest(); ++i) host->RenderWhole();
                what += " and a resize";
            }
            Load(list);
            host->RenderKept();
            if (!host->FrameDamageShown().whole) ++partialFrames;
            glFinish();
            const std::vector<unsigned char> shown =
                ReadWindowPixels(window, graphics->Width(), graphics->Height());
            RenderAndRead();  // the same list drawn whole into the back buffer
            const std::vector<unsigned char> whole = Read(GL_BACK);
            ASSERT_EQ(Difference(shown, whole), "") << "frame " << frame << " after " << what;
        }
        // Most frames were drawn in part: the test exercised the partial path.
        EXPECT_GT(partialFrames, 40);
    }
}

// A swapped back buffer two frames old has missed the frame before: what
// changed there is drawn again with what changes now.
TEST_F(PartialRedraw, AnOlderBackBufferRedrawsTheFramesItMissed) {
    ASSERT_TRUE(UseRealAssets()) << "the asset pack is missing from the build folder";
    StartFreshGame();
    FinishLoading();
    ListMaker maker(app, 7);
    std::vector<Record> list;
    for (int i = 0; i < 20; ++i) list.push_back(maker.Random());
    Record &first = list[2];
    Record &second = list[15];
    first.f[kDrawRecOp] = second.f[kDrawRecOp] = kDrawOpRect;
    first.f[kDrawRecX] = 20;
    first.f[kDrawRecY] = 20;
    second.f[kDrawRecX] = 400;
    second.f[kDrawRecY] = 300;
    first.f[kDrawRecA] = first.f[kDrawRecB] = second.f[kDrawRecA] = second.f[kDrawRecB] = 10;
    const int w = graphics->Width(), h = graphics->Height();

    // Plans a frame over a back buffer of the given age, inside a render
    // step, then keeps the frame as shown.
    auto plan = [&](int age) {
        Load(list);
        graphics->BeginRender();
        bb_graphics_BeginRender();
        const FrameDamage damage = app->PlanFrameDamage(age, w, h);
        bb_graphics_renderDevice = nullptr;
        graphics->EndRender();
        app->RememberPresentedFrame();
        return damage;
    };
    auto covers = [](const FrameDamage &damage, int x, int y) {
        for (const WindowRect &r : damage.rects) {
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
        }
        return false;
    };
    EXPECT_TRUE(plan(0).whole);
    first.f[kDrawRecX] = 60;  // the first rectangle moves
    const FrameDamage one = plan(1);
    ASSERT_FALSE(one.whole);
    EXPECT_TRUE(covers(one, 25, 25) && covers(one, 65, 25));
    second.f[kDrawRecX] = 440;  // then the second
    const FrameDamage current = plan(1);
    ASSERT_FALSE(current.whole);
    EXPECT_FALSE(covers(current, 25, 25));
    EXPECT_TRUE(covers(current, 405, 305) && covers(current, 445, 305));

    second.f[kDrawRecX] = 480;
    const FrameDamage older = plan(2);  // has not seen the second's last move
    ASSERT_FALSE(older.whole);
    EXPECT_TRUE(covers(older, 405, 305) && covers(older, 445, 305) && covers(older, 485, 305));
    EXPECT_TRUE(plan(kDamageHistory + 2).whole);  // older than the frames on record
}

}  // namespace
