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

TEST(DamageRect, EveryPixelABoxMayTouchWithinHalfAPixel) {
    const struct {
        DamageBox box;
        const char *rect;
    } cases[] = {
        {Box(10, 20, 30, 40), "9,19 22x22"},  // whole pixels: half a pixel around
        {Box(10.6f, 20.4f, 29.4f, 39.6f), "10,19 20x22"},
        {Box(-50, -50, 5, 5), "0,0 6x6"},    // clipped to the window
        {Box(700, 10, 800, 20), "0,0 0x0"},  // wholly outside
        {Box(-INFINITY, -INFINITY, INFINITY, INFINITY), "0,0 640x480"},
        {DamageBox(), "0,0 0x0"},  // drew nothing
    };
    for (const auto &c : cases) EXPECT_EQ(Text(DamageRectOf(c.box, 640, 480)), c.rect);
}

TEST(DamageRect, BoxTouchesAgreesWithTheRectangle) {
    const DamageBox box = Box(10, 20, 30, 40);  // pixels 9..30 by 19..40
    EXPECT_TRUE(BoxTouches(box, WindowRect{30, 40, 5, 5}));
    EXPECT_FALSE(BoxTouches(box, WindowRect{31, 20, 5, 5}));
    EXPECT_FALSE(BoxTouches(box, WindowRect{0, 0, 9, 100}));
    EXPECT_TRUE(BoxTouches(box, WindowRect{0, 0, 10, 100}));
    EXPECT_FALSE(BoxTouches(DamageBox(), WindowRect{0, 0, 640, 480}));
}

TEST(MergeDamage, OverlapsAreJoinedAndTheCountIsBounded) {
    // Overlapping and touching rectangles become one; apart ones stay.
    std::vector<WindowRect> merged = MergeDamage(
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {15, 0, 5, 5}, {100, 100, 4, 4}, {50, 50, 0, 9}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(Text(merged[0]), "0,0 20x15");
    EXPECT_EQ(Text(merged[1]), "100,100 4x4");

    // A score at the top and a player at the bottom stay two rectangles
    // while there is room; many small ones are joined nearest first.
    std::vector<WindowRect> many = {{10, 5, 40, 10}, {300, 440, 20, 20}};
    for (int i = 0; i < 12; ++i) many.push_back(WindowRect{60 + 20 * i, 200, 8, 8});
    merged = MergeDamage(many);
    EXPECT_LE(merged.size(), static_cast<size_t>(kMaxDamageRects));
    bool top = false, bottom = false;
    for (const WindowRect &r : merged) {
        top = top || Text(r) == "10,5 40x10";
        bottom = bottom || Text(r) == "300,440 20x20";
    }
    EXPECT_TRUE(top && bottom);
    for (size_t i = 0; i < merged.size(); ++i) {
        for (size_t j = i + 1; j < merged.size(); ++j)
            EXPECT_FALSE(RectsOverlap(merged[i], merged[j])) << Text(merged[i]) << Text(merged[j]);
    }
    // Every input pixel is still covered.
    for (const WindowRect &in : many) {
        bool covered = false;
        for (const WindowRect &r : merged) {
            covered = covered || (in.x >= r.x && in.y >= r.y && in.x + in.width <= r.x + r.width &&
                                  in.y + in.height <= r.y + r.height);
        }
        EXPECT_TRUE(covered) << Text(in);
    }
}

}  // namespace
