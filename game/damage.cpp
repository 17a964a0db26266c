// Matching draw-list records and merging damage rectangles.
#include "game/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>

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

// How far past a box's edge a pixel centre may still be drawn, in pixels:
// OpenGL covers the pixels whose centres a triangle holds, and the
// rasteriser snaps vertices to a grid far finer than this.
constexpr double kEdgeSlack = 1.0 / 16.0;

// The pixels a box drawn by OpenGL may touch, unclipped, as [x0, x1) x
// [y0, y1): those whose centres (at half-pixel offsets) lie within
// kEdgeSlack of the box. The box of points and lines already holds their
// width.
struct PixelSpan {
    double x0, y0, x1, y1;
};

PixelSpan TouchedPixels(const DamageBox &box) {
    return PixelSpan{std::ceil(static_cast<double>(box.x0) - 0.5 - kEdgeSlack),
                     std::ceil(static_cast<double>(box.y0) - 0.5 - kEdgeSlack),
                     std::floor(static_cast<double>(box.x1) - 0.5 + kEdgeSlack) + 1.0,
                     std::floor(static_cast<double>(box.y1) - 0.5 + kEdgeSlack) + 1.0};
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

}  // namespace

std::vector<WindowRect> MergeDamage(std::vector<WindowRect> rects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(),
                               [](const WindowRect &r) { return r.width <= 0 || r.height <= 0; }),
                rects.end());
    // A record changed in place damages the same rectangle twice.
    auto key = [](const WindowRect &r) { return std::tie(r.x, r.y, r.width, r.height); };
    std::sort(rects.begin(), rects.end(),
              [&key](const WindowRect &a, const WindowRect &b) { return key(a) < key(b); });
    rects.erase(
        std::unique(rects.begin(), rects.end(),
                    [&key](const WindowRect &a, const WindowRect &b) { return key(a) == key(b); }),
        rects.end());
    // Each rectangle's cheapest partner, kept up to date as pairs are
    // joined, so that a frame of many changes stays quadratic.
    const size_t n = rects.size();
    std::vector<bool> gone(n, false);
    std::vector<long long> bestGrowth(n);
    std::vector<size_t> partner(n);
    auto growth = [&rects](size_t i, size_t j) {
        return Area(Join(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
    };
    auto findPartner = [&](size_t i) {
        bestGrowth[i] = std::numeric_limits<long long>::max();
        for (size_t j = 0; j < n; ++j) {
            if (j == i || gone[j]) continue;
            const long long g = growth(i, j);
            if (g < bestGrowth[i]) {
                bestGrowth[i] = g;
                partner[i] = j;
            }
        }
    };
    for (size_t i = 0; i < n; ++i) findPartner(i);
    for (size_t left = n; left > 1; --left) {
        size_t i = n;
        for (size_t k = 0; k < n; ++k) {
            if (!gone[k] && (i == n || bestGrowth[k] < bestGrowth[i])) i = k;
        }
        const bool tooMany = left > static_cast<size_t>(kMaxDamageRects);
        if (!tooMany && bestGrowth[i] > kRectCostPixels) break;
        const size_t j = partner[i];
        rects[i] = Join(rects[i], rects[j]);
        gone[j] = true;
        findPartner(i);
        for (size_t k = 0; k < n; ++k) {
            if (gone[k] || k == i) continue;
            if (partner[k] == i || partner[k] == j) {
                findPartner(k);
            } else {
                const long long g = growth(k, i);
                if (g < bestGrowth[k]) {
                    bestGrowth[k] = g;
                    partner[k] = i;
                }
            }
        }
    }
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        if (!gone[k]) rects[kept++] = rects[k];
    }
    rects.resize(kept);
    return rects;
}
