// Bitmap text layout and the string helpers p_rstr, p_MyNth and p_Rand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "music/player.h"
#include "tests/game/support/draw_records.h"
#include "tests/game/support/game_fixture.h"
#include "tests/runtime/string_text.h"

namespace {

using TextTest = GameFixture;

// One drawn character: position and frame.
struct Glyph {
    float x, y;
    int frame;
    bool operator==(const Glyph &o) const { return x == o.x && y == o.y && frame == o.frame; }
};

std::ostream &operator<<(std::ostream &os, const Glyph &g) {
    return os << "(" << g.x << "," << g.y << " frame " << g.frame << ")";
}

// Turns the recorded draws into glyphs and checks that each record's op is the font slot, so any
// draw that is not a character fails the test.
std::vector<Glyph> Glyphs(c_MyApp *app) {
    std::vector<Glyph> out;
    for (const DrawRecord &r : DrawRecords(app)) {
        EXPECT_EQ(r.op, static_cast<float>(app->fontSlot));
        out.push_back({r.x, r.y, static_cast<int>(r.frame)});
    }
    return out;
}

struct LayoutCase {
    const char *name;
    std::u16string text;
    float alignX, alignY;
    std::vector<Glyph> glyphs;
};

TEST_F(TextTest, LayoutOfCharactersLinesAndAlignment) {
    // The font's advances are 7 across and 10 down; at (100, 50).
    const int A = 'A' - 32, B = 'B' - 32, b = 'b' - 32, a = 'a' - 32;
    // From the expected glyphs, the horizontal shift is alignX * (length - 1) * 7 / 2, so centred
    // "AAA" starts at 100 - 7 = 93. The vertical shift is (1 - alignY) * 5, so alignY 0 gives 55.
    // A backslash that starts no escape draws frame 60, which is 92 - 32.
    const std::vector<LayoutCase> cases = {
        {"empty", u"", 0, 1, {}},
        {"line break", u"A\\nB", 0, 1, {{100, 50, A}, {100, 60, B}}},
        {"space advances", u"a b", 0, 1, {{100, 50, a}, {114, 50, b}}},
        {"code 0 neither draws nor advances",
         std::u16string(u"a") + char16_t(0) + u"b",
         0,
         1,
         {{100, 50, a}, {107, 50, b}}},
        {"code 160 advances",
         std::u16string(u"a") + char16_t(160) + u"b",
         0,
         1,
         {{100, 50, a}, {114, 50, b}}},
        {"code 159 is the last glyph", std::u16string(1, char16_t(159)), 0, 1, {{100, 50, 127}}},
        {"final backslash", u"a\\", 0, 1, {{100, 50, a}, {107, 50, 60}}},
        {"other backslash", u"\\x", 0, 1, {{100, 50, 60}, {107, 50, 'x' - 32}}},
        {"centred", u"AAA", 1, 1, {{93, 50, A}, {100, 50, A}, {107, 50, A}}},
        {"right", u"AB", 2, 1, {{93, 50, A}, {100, 50, B}}},
        {"hangs below", u"A", 0, 0, {{100, 55, A}}},
        {"raised", u"A", 0, 2, {{100, 45, A}}},
        // Aligned once from the whole length, escapes included.
        {"centred lines", u"AB\\nA", 1, 1, {{86, 50, A}, {93, 50, B}, {86, 60, A}}},
    };
    // Each case clears first, so the draw records hold only that case's characters.
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        app->p_CLS2D(0, 0, 0, 1);
        app->p_Text(100, 50, MakeString(c.text), c.alignX, c.alignY);
        EXPECT_EQ(Glyphs(app), c.glyphs);
    }
}

TEST_F(TextTest, ScaleAndColourApplyToEveryCharacter) {
    app->p_CLS2D(0, 0, 0, 1);
    // The scale multiplies the advances: 'b' lands at 2 * 7 = 14 and the second line at 3 * 10 =
    // 30.
    app->p_SetSize(2, 3);
    app->p_SetCol(1, 2, 3, 0.5f);
    app->p_Text(0, 0, String("ab\\nc"), 0, 1);
    const std::vector<Glyph> expected = {{0, 0, 'a' - 32}, {14, 0, 'b' - 32}, {0, 30, 'c' - 32}};
    EXPECT_EQ(Glyphs(app), expected);
    // Every record carries the scale in a and b, and the colour and alpha set before the text was
    // drawn.
    for (const DrawRecord &r : DrawRecords(app)) {
        EXPECT_EQ(r.a, 2.0f);
        EXPECT_EQ(r.b, 3.0f);
        EXPECT_EQ(r.alpha, 0.5f);
        EXPECT_EQ(r.red, 1.0f);
    }
}

TEST_F(TextTest, RotatedTextRunsDownTheScreen) {
    app->p_CLS2D(0, 0, 0, 1);
    // A rotation of -90 turns the advance from (1, 0) into (0, 1), so 'b' lands 7 below 'a' rather
    // than beside it.
    app->drawRotation = -90;  // advance direction (0, 1)
    app->p_Text(100, 100, String("ab"), 0, 1);
    const std::vector<Glyph> expected = {{100, 100, 'a' - 32}, {100, 107, 'b' - 32}};
    EXPECT_EQ(Glyphs(app), expected);
}

TEST_F(TextTest, RightAlignedNumbers) {
    struct Case {
        int value, width;
        const char *pad, *expected;
    };
    // The value is padded on the left with the pad text and cut to the width from the right,
    // keeping the last digits: 12345 at width 3 gives "345". An empty pad leaves the value as it
    // is. The lowest int as the width gives an empty result.
    const Case cases[] = {
        {5, 3, "0", "005"},    {12345, 3, "0", "345"},
        {7, 0, " ", " 7"},     {-4, 4, "0", "00-4"},
        {42, 1, "x", "2"},     {42, -1, "x", "42"},
        {42, -1, "ab", "b42"}, {3, 2, "", "3"},
        {0, 5, " ", "    0"},  {-2147483647 - 1, -2147483647 - 1, "0", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Narrow(app->p_rstr(c.value, c.width, String(c.pad))), c.expected)
            << c.value << " width " << c.width << " pad '" << c.pad << "'";
    }
}

TEST_F(TextTest, OrdinalOfTheScoreInTheBestTable) {
    const int best[10] = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};
    // Mode 2 reads its ten best scores from scoreTable[10..19], the slots filled on the next line.
    app->gameMode = 2;
    for (int i = 0; i < 10; ++i) app->scoreTable[10 + i] = best[i];
    // A score equal to an entry takes that entry's place. Anything above the top entry is "1st!",
    // and anything below the tenth has no place.
    const std::pair<int, const char *> cases[] = {
        {1000, "1st!"}, {900, "1st!"}, {899, "2nd"}, {800, "2nd"}, {700, "3rd"},
        {650, "4th"},   {500, "5th"},  {450, "6th"}, {300, "7th"}, {250, "8th"},
        {100, "9th"},   {50, "10th"},  {49, ""},     {-5, ""},
    };
    for (const auto &c : cases) {
        app->score = c.first;
        EXPECT_EQ(Narrow(app->p_MyNth()), c.second) << "score " << c.first;
    }
    // A table of zeros: a score of 0 is first.
    app->gameMode = 1;
    // Mode 1 reads slots 0..9, which are still zero here, so a score of 0 equals the top entry.
    app->score = 0;
    EXPECT_EQ(Narrow(app->p_MyNth()), "1st!");
    // Modes without a table have no place.
    for (int mode : {0, -3, 16, 100}) {
        app->gameMode = mode;
        EXPECT_EQ(Narrow(app->p_MyNth()), "") << "mode " << mode;
    }
    // Mode 15 is the highest mode that still has a table.
    app->gameMode = 15;
    EXPECT_EQ(Narrow(app->p_MyNth()), "1st!");
}

TEST_F(TextTest, RandomIntegersFromTheSharedSeed) {
    // p_Rand advances the shared bb_random_Seed. From 1234 the next two states are the values
    // checked below.
    bb_random_Seed = 1234;
    app->p_Rand(0, 1);
    EXPECT_EQ(static_cast<unsigned>(bb_random_Seed), 3067928073u);
    app->p_Rand(0, 1);
    EXPECT_EQ(static_cast<unsigned>(bb_random_Seed), 889114580u);

    // An empty range (0, 0) always yields its single value.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(app->p_Rand(0, 0), 0);
    std::set<int> seen;
    // 3000 draws of 1..6 must stay in range and hit every face at least once.
    for (int i = 0; i < 3000; ++i) {
        int v = app->p_Rand(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // Values the generator gives: u = 11984094 / 2^24 from seed 1234.
    bb_random_Seed = 1234;
    EXPECT_EQ(app->p_Rand(0, 9), 7);  // floor(9.99 * 0.71431)
    bb_random_Seed = 1234;
    EXPECT_EQ(app->p_Rand(-10, -5), -6);  // floor(-10 + 5.99 * 0.71431)
}

TEST_F(TextTest, GameMusicAndRndStepTheSharedSeedAlike) {
    // From the same seed the game's and the music player's p_Rand draw the
    // same number and leave the same seed, which is the seed Rnd leaves;
    // along a run of the generator from each start seed.
    // The player's draws from seed 1234, written out (as the game's above).
    bb_random_Seed = 1234;
    EXPECT_EQ(app->musicPlayer->p_Rand(0, 9), 7);
    EXPECT_EQ(static_cast<unsigned>(bb_random_Seed), 3067928073u);
    bb_random_Seed = 1234;
    EXPECT_EQ(app->musicPlayer->p_Rand(-10, -5), -6);

    // The starts include zero, -1 and both ends of the int range, where overflow in the step would
    // show.
    const int starts[] = {0, 1234, -1, 2147483647, -2147483647 - 1};
    // The ranges include fractional, very wide, empty (0, 0) and reversed (3, 1) bounds.
    const float ranges[][2] = {{0, 1},        {1, 16},      {1, 2}, {0, 4},        {-10, -5},
                               {0.5f, 7.25f}, {1e6f, 3e7f}, {0, 0}, {-1e9f, 1e9f}, {3, 1}};
    for (int seed : starts) {
        for (int step = 0; step < 500; ++step) {
            bb_random_Seed = seed;
            // One step of Rnd from this seed gives the state that both p_Rand variants must leave
            // behind.
            bb_random_Rnd();
            const int stepped = bb_random_Seed;
            for (const auto &r : ranges) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " range " + std::to_string(r[0]) +
                             " " + std::to_string(r[1]));
                bb_random_Seed = seed;
                const int game = app->p_Rand(r[0], r[1]);
                ASSERT_EQ(bb_random_Seed, stepped);
                bb_random_Seed = seed;
                const int music = app->musicPlayer->p_Rand(r[0], r[1]);
                ASSERT_EQ(bb_random_Seed, stepped);
                ASSERT_EQ(game, music);
            }
            // Moving to the stepped seed makes each start walk 500 successive generator states.
            seed = stepped;
        }
    }
}

}  // namespace
