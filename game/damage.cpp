// Matching draw-list records and merging damage rectangles.
#include "game/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// ---------------------------------------------------------------------------
// Matching records
// ---------------------------------------------------------------------------

namespace {

// The compared fields of every record, hashed, so that most comparisons
// are one integer test.
std::vector<std::uint64_t> HashRecords(const float *list, int count, int recordFloats,
                                       const int *fields, int fieldCount) {
    constexpr std::uint64_t kOffset = 1469598103934665603ull;
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::vector<std::uint64_t> hashes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::uint64_t h = kOffset;
        const float *rec = list + static_cast<size_t>(i) * recordFloats;
        for (int f = 0; f < fieldCount; ++f) {
            std::uint32_t bits;
            std::memcpy(&bits, &rec[fields[f]], sizeof bits);
            h = (h ^ bits) * kPrime;
        }
        hashes[static_cast<size_t>(i)] = h;
    }
    return hashes;
}

// Bit-for-bit equality of the compared fields (a NaN equals the same NaN,
// -0 differs from 0).
bool SameRecord(const float *a, const float *b, const int *fields, int fieldCount) {
    for (int f = 0; f < fieldCount; ++f) {
        if (std::memcmp(&a[fields[f]], &b[fields[f]], sizeof(float)) != 0) return false;
    }
    return true;
}

}  // namespace

// The greedy shortest-edit-script search: after d edits, v[k] holds the
// furthest old index reached on diagonal k = x - y. Each pass is kept, so
// the path can be walked back from the end, matching the diagonal runs
// (records equal in both lists) between its edits.
bool MatchRecords(const float *oldList, int oldCount, const float *newList, int newCount,
                  int recordFloats, const int *fields, int fieldCount, std::vector<int> *match) {
    match->assign(static_cast<size_t>(newCount), -1);
    const std::vector<std::uint64_t> oldHash =
        HashRecords(oldList, oldCount, recordFloats, fields, fieldCount);
    const std::vector<std::uint64_t> newHash =
        HashRecords(newList, newCount, recordFloats, fields, fieldCount);
    auto equal = [&](int x, int y) {
        return oldHash[static_cast<size_t>(x)] == newHash[static_cast<size_t>(y)] &&
               SameRecord(oldList + static_cast<size_t>(x) * recordFloats,
                          newList + static_cast<size_t>(y) * recordFloats, fields, fieldCount);
    };
    // Whether the step onto diagonal k after d edits came down (an insert)
    // rather than right (a delete), given the pass before.
    auto cameDown = [](const std::vector<int> &v, int offset, int k, int d) {
        return k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]);
    };

    const int maxEdits = std::min(oldCount + newCount, kMaxRecordEdits);
    const int offset = maxEdits + 1;
    std::vector<int> v(static_cast<size_t>(2 * offset + 1), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= maxEdits && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = cameDown(v, offset, k, d) ? v[offset + k + 1] : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < oldCount && y < newCount && equal(x, y)) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= oldCount && y >= newCount) {
                found = d;
                break;
            }
        }
        trace.push_back(v);
    }
    if (found < 0) return false;

    int x = oldCount, y = newCount;
    for (int d = found; d >= 1; --d) {
        const std::vector<int> &before = trace[static_cast<size_t>(d - 1)];
        const int k = x - y;
        const bool down = cameDown(before, offset, k, d);
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = before[offset + previousK];
        const int previousY = previousX - previousK;
        const int runX = down ? previousX : previousX + 1;  // where the edit lands
        while (x > runX) {
            --x;
            --y;
            (*match)[static_cast<size_t>(y)] = x;
        }
        x = previousX;
        y = previousY;
    }
    while (x > 0 && y > 0) {
        --x;
        --y;
        (*match)[static_cast<size_t>(y)] = x;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

namespace {

// The pixels a box drawn by OpenGL may touch, unclipped, as [x0, x1) x
// [y0, y1): a triangle covers the pixels whose centres it holds, a line or
// a point of width 1 those its half-pixel-wide band reaches, so every
// touched pixel's centre lies within half a pixel of the box.
struct PixelSpan {
    double x0, y0, x1, y1;
};

PixelSpan TouchedPixels(const DamageBox &box) {
    return PixelSpan{std::floor(static_cast<double>(box.x0) - 0.5),
                     std::floor(static_cast<double>(box.y0) - 0.5),
                     std::floor(static_cast<double>(box.x1) + 0.5) + 1.0,
                     std::floor(static_cast<double>(box.y1) + 0.5) + 1.0};
}

}  // namespace

WindowRect DamageRectOf(const DamageBox &box, int windowWidth, int windowHeight) {
    if (box.empty) return WindowRect{0, 0, 0, 0};
    const PixelSpan span = TouchedPixels(box);
    const double x0 = std::max(0.0, span.x0);
    const double y0 = std::max(0.0, span.y0);
    const double x1 = std::min(static_cast<double>(windowWidth), span.x1);
    const double y1 = std::min(static_cast<double>(windowHeight), span.y1);
    if (x0 >= x1 || y0 >= y1) return WindowRect{0, 0, 0, 0};
    return WindowRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)};
}

bool RectsOverlap(const WindowRect &a, const WindowRect &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool BoxTouches(const DamageBox &box, const WindowRect &rect) {
    if (box.empty) return false;
    const PixelSpan span = TouchedPixels(box);
    return span.x0 < rect.x + rect.width && rect.x < span.x1 && span.y0 < rect.y + rect.height &&
           rect.y < span.y1;
}

namespace {

long long Area(const WindowRect &r) {
    return static_cast<long long>(r.width) * r.height;
}

WindowRect Join(const WindowRect &a, const WindowRect &b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return WindowRect{x0, y0, x1 - x0, y1 - y0};
}

// Sharing an edge counts: two touching rectangles draw as one.
bool Touch(const WindowRect &a, const WindowRect &b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

// Joins touching rectangles until none touch.
void JoinTouching(std::vector<WindowRect> *rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects->size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects->size(); ++j) {
                if (!Touch((*rects)[i], (*rects)[j])) continue;
                (*rects)[i] = Join((*rects)[i], (*rects)[j]);
                rects->erase(rects->begin() + static_cast<long>(j));
                joined = true;
                break;
            }
        }
    }
}

}  // namespace

std::vector<WindowRect> MergeDamage(std::vector<WindowRect> rects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(),
                               [](const WindowRect &r) { return r.width <= 0 || r.height <= 0; }),
                rects.end());
    JoinTouching(&rects);
    while (rects.size() > static_cast<size_t>(kMaxDamageRects)) {
        size_t bestI = 0, bestJ = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long growth =
                    Area(Join(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects[bestI] = Join(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<long>(bestJ));
        JoinTouching(&rects);
    }
    return rects;
}
