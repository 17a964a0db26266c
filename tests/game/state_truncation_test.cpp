// A real state file cut short at every byte offset, loaded by the real game
// object over values unlike both the saved and the reset ones: a record
// whose text (up to the last digit of its checksum) lies inside the cut
// loads whole; a record whose fields are all there but whose checksum was
// cut is reset and says so; a record with fields missing is not read and
// keeps what the game held (the settings' pad clamping still applies).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/files.h"
#include "tests/game/support/game_fixture.h"

namespace {

struct Values {
    std::vector<int> settings = std::vector<int>(kSettingsCount, 0);
    std::vector<bool> badges = std::vector<bool>(kBadgeCount, false);
    std::vector<int> scores = std::vector<int>(60, 0);

    // What a game holds before p_Load: a first run's values.
    static Values StartUp() {
        Values v;
        v.settings[kSettingSound] = 1;
        v.settings[10] = 64;
        v.settings[11] = 64;
        v.settings[12] = 10;
        return v;
    }
    // What the game holds before the load in this test: unlike both the
    // saved state and the reset values in every record. The pad size of 5
    // is below its minimum, so the clamping after the settings shows.
    static Values Prior() {
        Values v;
        for (int i = 0; i < kSettingsCount; ++i) v.settings[i] = 7 * i + 2;
        v.settings[kSettingSound] = 0;
        v.settings[10] = 80;
        v.settings[11] = 20;
        v.settings[12] = 5;
        for (int b : {0, 2, 77, 200}) v.badges[b] = true;
        for (int i = 0; i < 60; ++i) v.scores[i] = 300 + 13 * i;
        return v;
    }
    // The settings as the loader leaves them after its pad clamping.
    Values Clamped() const {
        Values v = *this;
        if (v.settings[10] <= 63) v.settings[10] = 64;
        if (v.settings[11] <= 63) v.settings[11] = 64;
        if (v.settings[12] <= 7) v.settings[12] = 10;
        return v;
    }
    // A state unlike the start-up one in every record, with checksums of
    // several digits and a negative badge word.
    static Values Played() {
        Values v = StartUp();
        for (int i = 0; i < kSettingsCount; ++i) v.settings[i] = 11 * i + 3;
        v.settings[10] = 100;
        v.settings[11] = 96;
        v.settings[12] = 12;
        for (int b : {1, 31, 44, 63, 130, 255}) v.badges[b] = true;
        for (int i = 0; i < 60; ++i) v.scores[i] = 5000 - 71 * i;
        return v;
    }
    void Put(c_MyApp *app) const {
        for (int i = 0; i < kSettingsCount; ++i) app->settings[i] = settings[i];
        for (int i = 0; i < kBadgeCount; ++i) app->badgeEarned[i] = badges[i];
        for (int i = 0; i < 60; ++i) app->scoreTable[i] = scores[i];
    }
    static Values Take(c_MyApp *app) {
        Values v;
        for (int i = 0; i < kSettingsCount; ++i) v.settings[i] = app->settings[i];
        for (int i = 0; i < kBadgeCount; ++i) v.badges[i] = app->badgeEarned[i];
        for (int i = 0; i < 60; ++i) v.scores[i] = app->scoreTable[i];
        return v;
    }
    std::vector<int> List(int l) const {
        std::vector<int> out(scores.begin() + 10 * l, scores.begin() + 10 * l + 10);
        out.insert(out.end(), scores.begin() + 30 + 10 * l, scores.begin() + 40 + 10 * l);
        return out;
    }
};

std::string ReadFile(const char *path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const char *path, const std::string &bytes) {
    FILE *f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

// Offset just past the last digit of field `index` (0-based) of the text.
size_t EndOfField(const std::string &text, int index) {
    size_t at = 0;
    for (int i = 0; i <= index; ++i) at = text.find('|', at) + 1;
    return at - 1;
}

class StateTruncation : public GameFixture {};

TEST_F(StateTruncation, EveryCutLoadsWholeRecordsResetsCutOnesAndKeepsMissingOnes) {
    const Values played = Values::Played();
    const Values prior = Values::Prior();
    const Values reset = Values::StartUp();  // a reset record's values
    played.Put(app);
    app->p_Save();
    const std::string saved = ReadFile(kStateFileName);
    ASSERT_EQ(std::count(saved.begin(), saved.end(), '|'), 98);
    ASSERT_NE(prior.Clamped().settings, played.settings);
    ASSERT_NE(prior.Clamped().settings, reset.settings);

    // Records by the field holding their checksum.
    const struct {
        const char *name;  // "<name> Loaded", "<name> Checksum Invalid"
        const char *invalidName;
        int checksumField;
    } records[] = {{"Settings", "Settings", 25},
                   {"Badges", "Badge", 34},
                   {"Highscore 0", "Highscore 0", 55},
                   {"Highscore 1", "Highscore 1", 76},
                   {"Highscore 2", "Highscore 2", 97}};
    enum Outcome { kMissing, kLoaded, kInvalid };

    for (size_t cut = 0; cut <= saved.size(); ++cut) {
        const std::string text = saved.substr(0, cut);
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + ": \"" + text + "\"");
        prior.Put(app);
        WriteFile(kStateFileName, text);
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        app->p_Load();
        std::fflush(stdout);
        const std::vector<std::string> printed = Lines(testing::internal::GetCapturedStdout());
        const Values got = Values::Take(app);

        // The loader reads a record when all its fields are there (the last
        // one perhaps cut); it takes it only when its checksum is whole.
        const int fields = static_cast<int>(std::count(text.begin(), text.end(), '|')) + 1;
        Outcome outcome[5];
        std::vector<std::string> expectPrinted;
        int at = 0;  // fields consumed by the records read so far
        for (int r = 0; r < 5; ++r) {
            const int length = r == 0 ? 26 : r == 1 ? 9 : 21;
            if (at + length > fields) {
                outcome[r] = kMissing;
                continue;
            }
            // Without the settings record the badge record is looked for
            // at the start: the settings' own fields fail its checksum.
            const bool inPlace = at == records[r].checksumField + 1 - length;
            outcome[r] =
                inPlace && cut >= EndOfField(saved, records[r].checksumField) ? kLoaded : kInvalid;
            expectPrinted.push_back(
                std::string(outcome[r] == kLoaded ? records[r].name : records[r].invalidName) +
                (outcome[r] == kLoaded ? " Loaded" : " Checksum Invalid"));
            at += length;
        }
        EXPECT_EQ(printed, expectPrinted);

        const Values &settingsFrom = outcome[0] == kLoaded    ? played
                                     : outcome[0] == kInvalid ? reset
                                                              : prior;
        EXPECT_EQ(got.settings, settingsFrom.Clamped().settings);
        const std::vector<bool> noBadges(kBadgeCount, false);
        EXPECT_EQ(got.badges, outcome[1] == kLoaded    ? played.badges
                              : outcome[1] == kInvalid ? noBadges
                                                       : prior.badges);
        for (int l = 0; l < 3; ++l) {
            const Outcome o = outcome[2 + l];
            EXPECT_EQ(got.List(l), o == kLoaded    ? played.List(l)
                                   : o == kInvalid ? std::vector<int>(20, 0)
                                                   : prior.List(l))
                << "list " << l;
        }
        if (HasFailure()) break;  // one cut's report is enough
    }
}

}  // namespace
