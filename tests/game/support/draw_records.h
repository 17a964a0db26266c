// The game object's draw list read back as records, for the tests of what
// a screen draws.
#pragma once

#include <string>
#include <vector>

#include "game/draw_record.h"
#include "game/myapp.h"

// One record of the draw list.
struct DrawRecord {
    float op;  // image slot, or kDrawOpRect, kDrawOpOval
    float x, y, a, b, frame, alpha, red, green, blue;
};

inline std::vector<DrawRecord> DrawRecords(c_MyApp *app) {
    std::vector<DrawRecord> out;
    const Array<float> &l = app->drawList;
    for (int at = 0; at + kDrawRecordFloats <= app->drawListLength; at += kDrawRecordFloats) {
        out.push_back({l[at + kDrawRecOp], l[at + kDrawRecX], l[at + kDrawRecY], l[at + kDrawRecA],
                       l[at + kDrawRecB], l[at + kDrawRecFrame], l[at + kDrawRecAlpha],
                       l[at + kDrawRecRed], l[at + kDrawRecGreen], l[at + kDrawRecBlue]});
    }
    return out;
}

// Characters spelled by the glyph records of a font's image slot (frame f
// is character f + 32).
inline std::string Glyphs(const std::vector<DrawRecord> &records, int fontSlot) {
    std::string s;
    for (const DrawRecord &r : records) {
        if (r.op == static_cast<float>(fontSlot)) s += static_cast<char>(r.frame + 32);
    }
    return s;
}
