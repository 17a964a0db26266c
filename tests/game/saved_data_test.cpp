// The saved state of the real game object through the real state file:
// its exact text, round trips, the per-record checksums and resets, the
// reading of number fields, and a stream of random and damaged states.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/support/game_fixture.h"
#include "tests/game/support/state_helpers.h"

namespace {

using Lines = std::vector<std::string>;

// The messages a fully valid load prints, one per record in file order: the settings, the badges,
// then score lists 0, 1 and 2.
const Lines kAllLoaded = {"Settings Loaded", "Badges Loaded", "Highscore 0 Loaded",
                          "Highscore 1 Loaded", "Highscore 2 Loaded"};

// Splits at every '|' and keeps empty pieces, so a saved text ending in '|' gives one trailing
// empty field (98 numbers give 99 pieces), and an empty text gives a single empty field.
std::vector<std::string> SplitBars(const std::string &text) {
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = text.find('|', from);
        if (at == std::string::npos) {
            fields.push_back(text.substr(from));
            return fields;
        }
        fields.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

// Puts a bar only between fields; callers add "|" themselves when the text must end with a
// separator, as a saved state does.
std::string JoinBars(const std::vector<std::string> &fields) {
    std::string s;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) s += '|';
        s += fields[i];
    }
    return s;
}

// Stores the values into the game, has it write the state file, and returns the file's bytes.
std::string SaveText(c_MyApp *app, const StateValues &s) {
    s.Put(app);
    app->p_Save();
    return ReadStateFile();
}

// Writes the text as the state file, then runs p_Load and returns what it printed, one entry per
// line.
Lines LoadText(c_MyApp *app, const std::string &text) {
    WriteStateFile(text);
    return CaptureLines([app] { app->p_Load(); });
}

// A state unlike the defaults in every record.
StateValues Distinct() {
    // Setting i is 3i+1, but the three pad settings are set well above their load minimums (64,
    // 64, 8), so clamping cannot change them after a load.
    StateValues s;
    for (int i = 0; i < kSettingsCount; ++i) s.settings[i] = 3 * i + 1;
    s.settings[10] = 120;
    s.settings[11] = 300;
    s.settings[12] = 16;
    // Badges 31 and 32 sit on either side of the first word boundary, and 255 is the top bit of
    // the last word.
    for (int b : {0, 5, 31, 32, 100, 200, 255}) s.badges[b] = true;
    for (int i = 0; i < 60; ++i) s.scores[i] = 1000 + 37 * i;
    return s;
}

// Another such state, held in the fields before loading.
StateValues Before() {
    // Pad settings here are 510, 511 and 512, which are above their minimums, so a record left as
    // it was shows these exact values.
    StateValues s;
    for (int i = 0; i < kSettingsCount; ++i) s.settings[i] = 500 + i;
    for (int b = 0; b < kBadgeCount; b += 3) s.badges[b] = true;
    for (int i = 0; i < 60; ++i) s.scores[i] = 7 + i;
    return s;
}

class SavedState : public GameFixture {};

// ---------------------------------------------------------------------------
// The first-run state
// ---------------------------------------------------------------------------

TEST_F(SavedState, FirstRunStateIs98NumbersWithChecksum1469) {
    const std::string text = SaveText(app, StateValues::FirstRun());
    // Every number is followed by its own '|', so the bar count equals the number count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), kStateNumbers);
    EXPECT_TRUE(std::regex_match(text, std::regex("(-?[0-9]+\\|){98}"))) << text;

    // The final separator leaves an empty 99th piece.
    const std::vector<std::string> f = SplitBars(text);
    ASSERT_EQ(f.size(), 99u);
    EXPECT_EQ(f[98], "");
    for (int i = 0; i < kSettingsCount; ++i) {
        // In a first run, setting 5 holds 1, the pads hold 64, 64 and 10, and the rest hold 0.
        const char *want = i == 5 ? "1" : i == 10 || i == 11 ? "64" : i == 12 ? "10" : "0";
        EXPECT_EQ(f[i], want) << "setting " << i;
    }
    // The settings checksum weighs setting i by i: 5*1 + 10*64 + 11*64 + 12*10 = 5 + 640 + 704 +
    // 120 = 1469.
    EXPECT_EQ(f[25], "1469");
    // All badge words and scores are zero, so their checksums are zero as well.
    for (int i = kBadgeFieldsAt; i < kStateNumbers; ++i) EXPECT_EQ(f[i], "0") << "field " << i;

    EXPECT_EQ(LoadText(app, text), kAllLoaded);
}

TEST_F(SavedState, EmptyStateLoadsNothingAndPrintsNothing) {
    StateValues defaults;
    defaults.settings[kSettingSound] = 1;
    defaults.scores[3] = 77;
    defaults.badges[9] = true;
    defaults.Put(app);

    // With no fields at all, no record is read and no message is printed.
    EXPECT_EQ(LoadText(app, ""), Lines{});

    // Nothing is loaded except that the pad clamping still runs: 0 is raised to 64, 64 and 10. The
    // sound setting, the score and the badge stay as they were.
    StateValues want = defaults;
    want.settings[10] = 64;
    want.settings[11] = 64;
    want.settings[12] = 10;
    const StateValues got = StateValues::Take(app);
    EXPECT_EQ(got.settings, want.settings);
    EXPECT_EQ(got.badges, want.badges);
    EXPECT_EQ(got.scores, want.scores);
}

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

TEST_F(SavedState, RandomStatesRoundTripThroughTheStateFile) {
    // A fixed seed makes every failing round reproducible.
    std::mt19937 rng(20261211);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> small(-5, 100000);
    for (int round = 0; round < 40; ++round) {
        StateValues s;
        // Odd rounds draw settings from the full int range, and even rounds draw from a small
        // range.
        for (int i = 0; i < kSettingsCount; ++i) s.settings[i] = round % 2 ? any(rng) : small(rng);
        // The pad values are clamped on loading; keep them in range.
        s.settings[10] = 64 + (s.settings[10] & 0xFFFF);
        // Masking gives 0..65535 even for negative draws, so the pads land in 64..65599 and
        // 8..263, where clamping does nothing.
        s.settings[11] = 64 + (s.settings[11] & 0xFFFF);
        s.settings[12] = 8 + (s.settings[12] & 0xFF);
        // Each badge is earned with chance 1 in (round % 5 + 2), so the badge density varies from
        // round to round.
        for (int b = 0; b < kBadgeCount; ++b) s.badges[b] = (rng() % (round % 5 + 2)) == 0;
        for (int i = 0; i < 60; ++i) s.scores[i] = round % 3 ? small(rng) : any(rng);

        const std::string text = SaveText(app, s);
        // Even INT_MIN and INT_MAX must be written as plain decimal numbers.
        ASSERT_TRUE(std::regex_match(text, std::regex("(-?[0-9]+\\|){98}"))) << text;
        // Overwriting the fields first means the values checked afterwards can only have come from
        // the file.
        Before().Put(app);
        EXPECT_EQ(LoadText(app, text), kAllLoaded) << text;
        const StateValues got = StateValues::Take(app);
        EXPECT_EQ(got.settings, s.settings) << "round " << round;
        EXPECT_EQ(got.badges, s.badges) << "round " << round;
        EXPECT_EQ(got.scores, s.scores) << "round " << round;
    }
}

TEST_F(SavedState, BadgeWithTheSignBitIsWrittenNegativeAndComesBack) {
    StateValues s = StateValues::FirstRun();
    // Badge 31 is bit 31 of the first word, so that word read as int32 is INT_MIN.
    s.badges[31] = true;
    std::vector<std::string> f = SplitBars(SaveText(app, s));
    EXPECT_EQ(f[kBadgeFieldsAt], "-2147483648");
    // The badge checksum is the sum of the eight words, and all the others are zero here.
    EXPECT_EQ(f[kBadgeFieldsAt + 8], "-2147483648");  // the checksum

    s.badges[31] = false;
    s.badges[255] = true;
    // Badges 224 and 255 are bits 0 and 31 of the last word: 0x80000001 as int32 is -2147483647.
    s.badges[224] = true;
    f = SplitBars(SaveText(app, s));
    EXPECT_EQ(f[kBadgeFieldsAt + 7], "-2147483647");

    s = StateValues::FirstRun();
    s.badges[31] = true;
    const std::string text = SaveText(app, s);
    StateValues::FirstRun().Put(app);
    EXPECT_EQ(LoadText(app, text), kAllLoaded);
    EXPECT_EQ(StateValues::Take(app).badges, s.badges);
}

// ---------------------------------------------------------------------------
// Damaged and short states: each record is taken whole, reset whole or
// left as it was.
// ---------------------------------------------------------------------------

enum Outcome { kLoaded, kReset, kKept };

struct DamageCase {
    const char *name;
    // Receives the 99 pieces of the saved Distinct() text and returns the damaged file text.
    std::function<std::string(std::vector<std::string>)> damage;  // of the fields of Distinct()
    Lines messages;
    // Expected result per record: taken from the file, reset to first-run values, or untouched.
    Outcome settings, badges, score0, score1, score2;
};

// Checksum of score list L computed with the best and last weights swapped.
std::string SwappedChecksum(const StateValues &s, int list) {
    uint32_t sum = 0;
    const std::vector<int> v = s.List(list);
    // v[k] is the value saved at field 2k and v[10+k] the value saved at field 2k+1, following
    // List's order.
    for (int k = 0; k < 10; ++k) {
        sum += static_cast<uint32_t>(list + k + 3) * static_cast<uint32_t>(v[k]) +
               static_cast<uint32_t>(k + 4) * static_cast<uint32_t>(v[10 + k]);
    }
    // The sum wraps modulo 2^32 and is written as a signed 32-bit number, just as the saved
    // checksums are.
    return std::to_string(static_cast<int32_t>(sum));
}

// Leaves only the first `numbers` fields and ends them with a bar, as a file that stops cleanly
// after that many numbers.
std::string Keep(std::vector<std::string> f, size_t numbers) {
    f.resize(numbers);
    return JoinBars(f) + "|";
}

TEST_F(SavedState, DamagedRecordsAreResetWholeAndOthersStillLoad) {
    const StateValues saved = Distinct();
    const std::vector<DamageCase> cases = {
        {"one settings value changed",
         [](std::vector<std::string> f) {
             // Adding 1 to setting 3 moves the weighted sum by 3, so the stored checksum no longer
             // matches.
             f[3] = std::to_string(std::atoi(f[3].c_str()) + 1);
             return JoinBars(f);
         },
         {"Settings Checksum Invalid", "Badges Loaded", "Highscore 0 Loaded", "Highscore 1 Loaded",
          "Highscore 2 Loaded"},
         kReset,
         kLoaded,
         kLoaded,
         kLoaded,
         kLoaded},
        {"badge word changed",
         [](std::vector<std::string> f) {
             // Distinct() earns no badge in 128..159, so word 4 was 0; making it 1 breaks the
             // badge sum by 1.
             f[kBadgeFieldsAt + 4] = "1";
             return JoinBars(f);
         },
         {"Settings Loaded", "Badge Checksum Invalid", "Highscore 0 Loaded", "Highscore 1 Loaded",
          "Highscore 2 Loaded"},
         kLoaded,
         kReset,
         kLoaded,
         kLoaded,
         kLoaded},
        {"score checksum with best and last weights swapped",
         [&](std::vector<std::string> f) {
             // List 1 weighs both alike (k + 4); lists 0 and 2 do not.
             f[kScoresAt + 2 * kScoreRecordNumbers + 20] = SwappedChecksum(saved, 2);
             return JoinBars(f);
         },
         {"Settings Loaded", "Badges Loaded", "Highscore 0 Loaded", "Highscore 1 Loaded",
          "Highscore 2 Checksum Invalid"},
         kLoaded,
         kLoaded,
         kLoaded,
         kLoaded,
         kReset},
        {"cut after the badge checksum",
         [](std::vector<std::string> f) { return Keep(f, kScoresAt); },
         {"Settings Loaded", "Badges Loaded"},
         kLoaded,
         kLoaded,
         kKept,
         kKept,
         kKept},
        {"cut inside the second score record",
         [](std::vector<std::string> f) { return Keep(f, kScoresAt + kScoreRecordNumbers + 10); },
         {"Settings Loaded", "Badges Loaded", "Highscore 0 Loaded"},
         kLoaded,
         kLoaded,
         kLoaded,
         kKept,
         kKept},
        {"last separator missing",
         [](std::vector<std::string> f) {
             // Dropping the trailing empty piece removes only the final bar; the last checksum is
             // still read up to the end of the text.
             f.pop_back();
             return JoinBars(f);
         },
         {"Settings Loaded", "Badges Loaded", "Highscore 0 Loaded", "Highscore 1 Loaded",
          "Highscore 2 Loaded"},
         kLoaded,
         kLoaded,
         kLoaded,
         kLoaded,
         kLoaded},
        {"only a badge record: read from the start",
         [](std::vector<std::string> f) {
             // Only 9 numbers follow, too few for a settings record, so the loader tries the badge
             // record at field 0, and there the fields are intact.
             std::vector<std::string> badges(f.begin() + kBadgeFieldsAt, f.begin() + kScoresAt);
             return JoinBars(badges) + "|";
         },
         {"Badges Loaded"},
         kKept,
         kLoaded,
         kKept,
         kKept,
         kKept},
        {"one field too many in the settings shifts every record",
         [](std::vector<std::string> f) {
             // The extra field pushes each checksum one place later, so every record reads a field
             // that is not its checksum.
             f.insert(f.begin() + 2, "0");
             return JoinBars(f);
         },
         {"Settings Checksum Invalid", "Badge Checksum Invalid", "Highscore 0 Checksum Invalid",
          "Highscore 1 Checksum Invalid", "Highscore 2 Checksum Invalid"},
         kReset,
         kReset,
         kReset,
         kReset,
         kReset},
    };

    // Saved once; each case damages its own copy of these pieces.
    const std::vector<std::string> fields = SplitBars(SaveText(app, saved));
    const StateValues reset = StateValues::FirstRun();
    const StateValues before = Before();

    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are reset for every case, so a kept record shows Before()'s values and not
        // those of an earlier case.
        before.Put(app);
        EXPECT_EQ(LoadText(app, c.damage(fields)), c.messages);
        const StateValues got = StateValues::Take(app);
        // Maps an outcome to the state whose values that record should now hold.
        auto pick = [&](Outcome o) -> const StateValues & {
            return o == kLoaded ? saved : o == kReset ? reset : before;
        };
        EXPECT_EQ(got.settings, pick(c.settings).settings);
        EXPECT_EQ(got.badges, pick(c.badges).badges);
        EXPECT_EQ(got.List(0), pick(c.score0).List(0));
        EXPECT_EQ(got.List(1), pick(c.score1).List(1));
        EXPECT_EQ(got.List(2), pick(c.score2).List(2));
    }
}

TEST_F(SavedState, PadSettingsBelowTheirMinimumAreRaised) {
    StateValues s = StateValues::FirstRun();
    // Setting 10 is at or above its minimum; setting 11 is one below 64; setting 12 is below 8.
    s.settings[10] = 100;
    s.settings[11] = 63;
    s.settings[12] = 5;
    const std::string text = SaveText(app, s);
    EXPECT_EQ(LoadText(app, text), kAllLoaded);
    EXPECT_EQ(app->settings[10], 100);
    EXPECT_EQ(app->settings[11], 64);
    // A pad size below 8 becomes 10, not 8.
    EXPECT_EQ(app->settings[12], 10);

    s.settings[11] = 64;
    // 64 and 8 are the lowest values that are kept unchanged.
    s.settings[12] = 8;
    EXPECT_EQ(LoadText(app, SaveText(app, s)), kAllLoaded);
    EXPECT_EQ(app->settings[11], 64);
    EXPECT_EQ(app->settings[12], 8);
}

// ---------------------------------------------------------------------------
// Number fields are read like atoi, saturating at the int range.
// ---------------------------------------------------------------------------

TEST_F(SavedState, NumberFieldsAreReadLikeAtoiAndSaturate) {
    struct Case {
        std::string field;
        int value;
    };
    const std::vector<Case> cases = {
        {"42", 42},
        {"  \t\n\v\f\r42", 42},
        {"+7", 7},
        {"-0013", -13},
        {"12abc", 12},
        {"12 34", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"0000000000000000000000000000000000123", 123},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("field \"" + c.field + "\"");
        // Settings record: setting 1 holds the field, the checksum is 1 x value.
        std::vector<std::string> f(26, "0");
        f[1] = c.field;
        // The pads are set so that clamping leaves them alone, and their weighted share of the
        // checksum is fixed at 1464.
        f[10] = f[11] = "64";
        f[12] = "10";
        // For example "42" gives 42 + 1464 = 1506. INT_MIN wraps in uint32 just as the loader's
        // sum does.
        const uint32_t sum = static_cast<uint32_t>(c.value) + 10u * 64 + 11u * 64 + 12u * 10;
        f[25] = std::to_string(static_cast<int32_t>(sum));
        StateValues::FirstRun().Put(app);
        EXPECT_EQ(LoadText(app, JoinBars(f) + "|"), Lines{"Settings Loaded"});
        EXPECT_EQ(app->settings[1], c.value);
    }
}

TEST_F(SavedState, OutOfRangeValueWithAWrappedChecksumIsRejected) {
    // 4294967297 would wrap to 1 in 32 bits; read saturated it is not 1.
    std::vector<std::string> f(26, "0");
    // Read with saturation, this field is INT_MAX, so the weighted sum is INT_MAX and not the
    // stored 1; the record is reset.
    f[1] = "4294967297";
    f[25] = "1";
    StateValues::FirstRun().Put(app);
    EXPECT_EQ(LoadText(app, JoinBars(f) + "|"), Lines{"Settings Checksum Invalid"});
    // A reset settings record holds 0 here, not the rejected value.
    EXPECT_EQ(app->settings[1], 0);
}

TEST_F(SavedState, DebugModeEchoesTheWholeStateOnSaveAndLoad) {
    StateValues::FirstRun().Put(app);
    // DebugMode is a global; it is cleared right after both calls so that later tests run without
    // the echo.
    DebugMode = 1;
    const Lines saved = CaptureLines([&] { app->p_Save(); });
    const std::string text = ReadStateFile();
    const Lines loaded = CaptureLines([&] { app->p_Load(); });
    DebugMode = 0;
    EXPECT_EQ(saved, Lines{text});
    Lines want = {text};
    want.insert(want.end(), kAllLoaded.begin(), kAllLoaded.end());
    // On load, the file text is echoed before the record messages.
    EXPECT_EQ(loaded, want);
}

// ---------------------------------------------------------------------------
// Random and damaged states: never a crash, and every record loaded whole
// from its own fields, reset whole, or (missing) left as it was.
// ---------------------------------------------------------------------------

// The number the field holds, read as the 8-bit C text atoi would see.
int64_t ReadField(const std::string &field) {
    // Building from c_str stops at the first zero byte, as C string reading would.
    const std::string c = field.c_str();  // up to a zero byte
    size_t i = 0;
    while (i < c.size() && (c[i] == ' ' || (c[i] >= '\t' && c[i] <= '\r'))) ++i;
    bool negative = false;
    // Takes at most one sign, so "--5" and "+-5" read as 0.
    if (i < c.size() && (c[i] == '+' || c[i] == '-')) negative = c[i++] == '-';
    int64_t v = 0;
    for (; i < c.size() && c[i] >= '0' && c[i] <= '9'; ++i) {
        // Capping at 2^40 keeps int64 from overflowing on long digit runs while staying beyond
        // INT_MAX, so saturation still applies.
        v = std::min<int64_t>(v * 10 + (c[i] - '0'), int64_t(1) << 40);
    }
    v = negative ? -v : v;
    return std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v));
}

// Goes through int32 so that negative values take their two's-complement form, and uint32 sums
// wrap modulo 2^32.
uint32_t U(int64_t v) {
    return static_cast<uint32_t>(static_cast<int32_t>(v));
}

// Replays the loader from the input: each message says which record was read and in what order,
// the field count must agree with reading or skipping it, and c is the first field not yet
// consumed.
void CheckLoad(const std::string &input, const StateValues &before, const Lines &messages,
               const StateValues &got) {
    const std::vector<std::string> f = SplitBars(input);
    const int n = static_cast<int>(f.size());
    size_t m = 0;
    // Only checks the start of the next message, so both the loaded form and the invalid form of a
    // record match.
    auto next_is = [&](const std::string &prefix) {
        return m < messages.size() && messages[m].rfind(prefix, 0) == 0;
    };
    int c = 0;

    // Settings (the pad values are raised afterwards in every case).
    std::vector<int> settings = before.settings;
    if (next_is("Settings ")) {
        // The settings record is read exactly when at least 26 fields exist.
        ASSERT_GE(n, 26);
        uint32_t sum = 0;
        for (int i = 0; i < kSettingsCount; ++i) sum += U(i) * U(ReadField(f[i]));
        const bool ok = sum == U(ReadField(f[25]));
        ASSERT_EQ(messages[m++], ok ? "Settings Loaded" : "Settings Checksum Invalid");
        for (int i = 0; i < kSettingsCount; ++i) settings[i] = ok ? int(ReadField(f[i])) : 0;
        // A reset leaves every setting at 0 except sound, which is 1.
        if (!ok) settings[kSettingSound] = 1;
        c = 26;
    } else {
        ASSERT_LT(n, 26);
    }
    // The clamping runs whether the record was loaded, reset or skipped.
    if (settings[10] < 64) settings[10] = 64;
    if (settings[11] < 64) settings[11] = 64;
    if (settings[12] < 8) settings[12] = 10;
    EXPECT_EQ(got.settings, settings);

    // Badges.
    std::vector<bool> badges = before.badges;
    if (next_is("Badge")) {
        // The record needs nine fields from c, including the checksum at c+8.
        ASSERT_LT(c + 8, n);
        uint32_t sum = 0;
        for (int q = 0; q < 8; ++q) sum += U(ReadField(f[c + q]));
        const bool ok = sum == U(ReadField(f[c + 8]));
        ASSERT_EQ(messages[m++], ok ? "Badges Loaded" : "Badge Checksum Invalid");
        for (int b = 0; b < kBadgeCount; ++b) {
            // Badge b is bit b % 32 of word b / 32; a reset clears all of them.
            badges[b] = ok && ((U(ReadField(f[c + b / 32])) >> (b % 32)) & 1u);
        }
        c += 9;
    } else {
        ASSERT_GE(c + 8, n);
    }
    EXPECT_EQ(got.badges, badges);

    // Score lists.
    for (int list = 0; list < 3; ++list) {
        std::vector<int> values = before.List(list);
        const std::string label = "Highscore " + std::to_string(list) + " ";
        if (next_is(label)) {
            ASSERT_LT(c + 20, n);
            uint32_t sum = 0;
            for (int k = 0; k < 10; ++k) {
                // The field at 2k goes to values[k] with weight k+4; the field at 2k+1 goes to
                // values[10+k] with weight list+k+3.
                sum += U(k + 4) * U(ReadField(f[c + 2 * k])) +
                       U(list + k + 3) * U(ReadField(f[c + 2 * k + 1]));
            }
            const bool ok = sum == U(ReadField(f[c + 20]));
            ASSERT_EQ(messages[m++], label + (ok ? "Loaded" : "Checksum Invalid"));
            for (int k = 0; k < 10; ++k) {
                values[k] = ok ? int(ReadField(f[c + 2 * k])) : 0;
                values[10 + k] = ok ? int(ReadField(f[c + 2 * k + 1])) : 0;
            }
            c += 21;
        } else {
            ASSERT_GE(c + 20, n);
        }
        EXPECT_EQ(got.List(list), values) << "list " << list;
    }
    // Any message left over means the loader reported more than the model expects.
    EXPECT_EQ(m, messages.size()) << "unexpected message " << messages[m];
}

std::string RandomText(std::mt19937 &rng) {
    // Bars and digits are common, so fields of many sizes appear; 'x', '\x01' and the whitespace
    // exercise atoi's stopping rules.
    static const std::string alphabet = "0123456789||||||---+   \t\nx\x01";
    std::string s;
    const int length = rng() % 400;
    for (int i = 0; i < length; ++i) {
        const unsigned r = rng() % 100;
        // About 1 in 100 characters is a zero byte, which cuts the text as C reads it, and about 1
        // in 100 is a whole int32 number.
        if (r == 0) {
            s += '\0';
        } else if (r == 1) {
            s += std::to_string(static_cast<int32_t>(rng()));
        } else {
            s += alphabet[rng() % alphabet.size()];
        }
    }
    return s;
}

std::string Mutate(std::string s, std::mt19937 &rng) {
    const int edits = 1 + rng() % 4;
    // Stops early if an edit empties the text.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 7) {
            case 0:
                s[at] = static_cast<char>('0' + rng() % 10);
                break;
            case 1:
                s.erase(at, 1 + rng() % 3);
                break;
            case 2:
                s.insert(at, "|");
                break;
            case 3:
                s.insert(at, "-");
                break;
            case 4:
                // Cuts the text at the chosen offset, like a truncated file.
                s.resize(at);
                break;
            case 5:
                // Repeats a slice of up to 39 characters; substr shortens a length that runs past
                // the end.
                s.insert(at, s.substr(rng() % s.size(), rng() % 40));
                break;
            default:
                s.insert(at, std::to_string(static_cast<int32_t>(rng())));
                break;
        }
    }
    return s;
}

TEST_F(SavedState, RandomAndDamagedStatesLoadWholeOrResetWhole) {
    std::mt19937 rng(98);
    const std::string valid = SaveText(app, Distinct());
    const std::string first_run = SaveText(app, StateValues::FirstRun());
    for (int round = 0; round < 3000; ++round) {
        std::string input;
        // Rounds rotate between pure noise, a damaged played state and a damaged first-run state.
        switch (round % 3) {
            case 0:
                input = RandomText(rng);
                break;
            case 1:
                input = Mutate(valid, rng);
                break;
            default:
                input = Mutate(first_run, rng);
                break;
        }
        // The prior values alternate, so kept records are checked against two different states.
        const StateValues before = round % 2 ? Before() : StateValues::FirstRun();
        before.Put(app);
        const Lines messages = LoadText(app, input);
        SCOPED_TRACE("round " + std::to_string(round) + ": \"" + input + "\"");
        CheckLoad(input, before, messages, StateValues::Take(app));
        // Stops at the first failing round so that the report shows one input.
        if (HasFailure()) break;
    }
}

}  // namespace
