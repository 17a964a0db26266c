// Matching draw lists and merging damage rectangles, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/damage.h"

namespace {

// ---------------------------------------------------------------------------
// Matching
// ---------------------------------------------------------------------------

constexpr int kFloats = 3;     // a record: the compared value, a spare, another value
const int kFields[] = {0, 2};  // the spare (1) is never compared

// A list whose records are named by letters: 'a' gives a record of value 97.
std::vector<float> List(const std::string &names, float spare = 0.0f) {
    std::vector<float> list;
    for (char c : names) {
        list.push_back(static_cast<float>(c));
        list.push_back(spare);
        list.push_back(1.0f);
    }
    return list;
}

// The new records with no match, as a string of their names.
std::string Unmatched(const std::string &before, const std::string &after, float spare = 0.0f) {
    const std::vector<float> a = List(before), b = List(after, spare);
    std::vector<int> match;
    EXPECT_TRUE(MatchRecords(a.data(), static_cast<int>(before.size()), b.data(),
                             static_cast<int>(after.size()), kFloats, kFields, 2, &match));
    std::string unmatched;
    for (size_t i = 0; i < after.size(); ++i) {
        if (match[i] < 0) {
            unmatched += after[i];
        } else {
            EXPECT_EQ(before[static_cast<size_t>(match[i])], after[i]) << "record " << i;
        }
    }
    return unmatched;
}

TEST(MatchRecords, AnEditInTheMiddleLeavesTheRestMatched) {
    const struct {
        const char *before, *after, *unmatched;
    } cases[] = {
        {"abcdefgh", "abcdefgh", ""},
        {"abcdefgh", "abcXdefgh", "X"},  // inserted in the middle
        {"abcdefgh", "abcefgh", ""},     // deleted in the middle
        {"abcdefgh", "abcYefgh", "Y"},   // changed in the middle
        {"abcdefgh", "Pbcdefgh", "P"},   // at the ends
        {"abcdefgh", "abcdefgQ", "Q"},
        {"abcdefgh", "aXcdeYgZ", "XYZ"},  // several changes apart
        {"abcdefgh", "bacdefgh", "a"},    // two swapped: one of them moves
        {"", "abc", "abc"},
        {"abc", "", ""},
        {"aaaa", "aaaaa", "a"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Unmatched(c.before, c.after), c.unmatched) << c.before << " -> " << c.after;
    }
}

TEST(MatchRecords, FieldsNotComparedDoNotCount) {
    EXPECT_EQ(Unmatched("abcd", "abcd", 5.0f), "");
}

TEST(MatchRecords, ValuesCompareBitForBit) {
    std::vector<float> a = {0.0f, 0, 1, NAN, 0, 1};
    std::vector<float> b = {-0.0f, 0, 1, NAN, 0, 1};
    std::vector<int> match;
    ASSERT_TRUE(MatchRecords(a.data(), 2, b.data(), 2, kFloats, kFields, 2, &match));
    EXPECT_EQ(match, (std::vector<int>{-1, 1}));  // -0 is not 0; the same NaN matches
}

TEST(MatchRecords, UnrelatedListsAreGivenUp) {
    std::string before, after;
    for (int i = 0; i < 200; ++i) {
        before += static_cast<char>('a' + i % 20);
        after += static_cast<char>('A' + i % 20);
    }
    const std::vector<float> a = List(before), b = List(after);
    std::vector<int> match;
    EXPECT_FALSE(MatchRecords(a.data(), 200, b.data(), 200, kFloats, kFields, 2, &match));
}

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

DamageBox Box(float x0, float y0, float x1, float y1) {
    DamageBox box;
    box.x0 = x0;
    box.y0 = y0;
    box.x1 = x1;
    box.y1 = y1;
    box.empty = false;
    box.measured = true;
    return box;
}

std::string Text(const WindowRect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(DamageRect, EveryPixelWhoseCentreABoxMayHold) {
    const struct {
        DamageBox box;
        const char *rect;
    } cases[] = {
        {Box(10, 20, 30, 40), "10,20 20x20"},  // on whole pixels: exactly those
        {Box(10.6f, 20.4f, 29.4f, 39.6f), "11,20 18x20"},
        {Box(10.5f, 20.5f, 29.5f, 39.5f), "10,20 20x20"},  // centres on the edges
        {Box(9.9f, 19.9f, 30.1f, 40.1f), "10,20 20x20"},
        {Box(9.55f, 19.55f, 30.45f, 40.45f), "9,19 22x22"},  // centres within the slack
        {Box(-50, -50, 5, 5), "0,0 5x5"},                    // clipped to the window
        {Box(700, 10, 800, 20), "0,0 0x0"},                  // wholly outside
        {Box(-INFINITY, -INFINITY, INFINITY, INFINITY), "0,0 640x480"},
        {DamageBox(), "0,0 0x0"},  // drew nothing
    };
    for (const auto &c : cases) EXPECT_EQ(Text(DamageRectOf(c.box, 640, 480)), c.rect);
}

TEST(DamageRect, BoxTouchesAgreesWithTheRectangle) {
    const DamageBox box = Box(10, 20, 30, 40);  // pixels 10..29 by 20..39
    EXPECT_TRUE(BoxTouches(box, WindowRect{29, 39, 5, 5}));
    EXPECT_FALSE(BoxTouches(box, WindowRect{30, 20, 5, 5}));
    EXPECT_FALSE(BoxTouches(box, WindowRect{0, 0, 10, 100}));
    EXPECT_TRUE(BoxTouches(box, WindowRect{0, 0, 11, 100}));
    EXPECT_FALSE(BoxTouches(DamageBox(), WindowRect{0, 0, 640, 480}));
}

// Whether every input rectangle lies inside one of the merged ones.
void ExpectCovered(const std::vector<WindowRect> &in, const std::vector<WindowRect> &merged) {
    for (const WindowRect &r : in) {
        if (r.width <= 0 || r.height <= 0) continue;
        bool covered = false;
        for (const WindowRect &m : merged) {
            covered = covered || (r.x >= m.x && r.y >= m.y && r.x + r.width <= m.x + m.width &&
                                  r.y + r.height <= m.y + m.height);
        }
        EXPECT_TRUE(covered) << Text(r);
    }
}

TEST(MergeDamage, NearRectanglesAreJoinedAndTheCountIsBounded) {
    // Overlapping and touching rectangles become one, and so does a copy of
    // one; far ones stay apart.
    std::vector<WindowRect> in = {{0, 0, 10, 10},   {5, 5, 10, 10},   {15, 0, 5, 5},
                                  {100, 100, 4, 4}, {100, 100, 4, 4}, {50, 50, 0, 9}};
    std::vector<WindowRect> merged = MergeDamage(in);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(Text(merged[0]), "0,0 20x15");
    EXPECT_EQ(Text(merged[1]), "100,100 4x4");

    // A score at the top and a player at the bottom stay two rectangles
    // while there is room; a row of small ones becomes one.
    in = {{10, 5, 40, 10}, {300, 440, 20, 20}};
    for (int i = 0; i < 12; ++i) in.push_back(WindowRect{60 + 20 * i, 200, 8, 8});
    merged = MergeDamage(in);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(Text(merged[0]), "10,5 40x10");
    EXPECT_EQ(Text(merged[1]), "60,200 228x8");
    EXPECT_EQ(Text(merged[2]), "300,440 20x20");
    ExpectCovered(in, merged);

    // Cells of a column and of a row that meet at a corner (each cell a
    // pixel wider on every side, so neighbours overlap): the column and the
    // row, not the box around both.
    in.clear();
    for (int i = 0; i < 5; ++i) in.push_back(WindowRect{318, 6 + 58 * i, 62, 62});
    for (int i = 1; i < 4; ++i) in.push_back(WindowRect{318 + 58 * i, 6, 62, 62});
    merged = MergeDamage(in);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(Text(merged[0]), "318,6 62x294");
    EXPECT_EQ(Text(merged[1]), "376,6 178x62");
    ExpectCovered(in, merged);

    // Far apart and too many: the nearest are joined until few enough.
    in.clear();
    for (int i = 0; i < 16; ++i) in.push_back(WindowRect{(i % 4) * 150, (i / 4) * 150, 40, 40});
    merged = MergeDamage(in);
    EXPECT_EQ(merged.size(), static_cast<size_t>(kMaxDamageRects));
    ExpectCovered(in, merged);
}

}  // namespace
