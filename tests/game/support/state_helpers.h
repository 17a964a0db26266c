// Helpers of the tests of the game's saved state: the state file's bytes,
// the positions of the records in the state text, what the game prints
// while it loads, and the values the state holds as plain vectors to put
// into a game object and take out of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/myapp.h"
#include "host/platform/files.h"

// The state text is 98 numbers, each followed by "|": the settings and
// their checksum, the badge words and theirs, then three score records of
// ten (best, last) pairs and a checksum each.
constexpr int kStateNumbers = 98;
constexpr int kBadgeFieldsAt = 26;
constexpr int kScoresAt = 35;
constexpr int kScoreRecordNumbers = 21;

// The state file in the working folder; empty when there is none.
inline std::string ReadStateFile() {
    std::ifstream in(kStateFileName, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes the state file directly, without the host's crash-safe steps.
inline void WriteStateFile(const std::string &bytes) {
    FILE *f = std::fopen(kStateFileName, "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// Lines written to standard output while fn runs.
template <class Fn>
std::vector<std::string> CaptureLines(Fn fn) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    std::stringstream ss(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

// Everything the state holds, as plain values.
struct StateValues {
    std::vector<int> settings = std::vector<int>(kSettingsCount, 0);
    std::vector<bool> badges = std::vector<bool>(kBadgeCount, false);
    std::vector<int> scores = std::vector<int>(60, 0);  // scoreTable[0..59]

    // A first run's values, which are also those of a reset record.
    static StateValues FirstRun() {
        StateValues v;
        v.settings[kSettingSound] = 1;
        v.settings[10] = 64;
        v.settings[11] = 64;
        v.settings[12] = 10;
        return v;
    }
    void Put(c_MyApp *app) const {
        for (int i = 0; i < kSettingsCount; ++i) app->settings[i] = settings[i];
        for (int i = 0; i < kBadgeCount; ++i) app->badgeEarned[i] = badges[i];
        for (int i = 0; i < 60; ++i) app->scoreTable[i] = scores[i];
    }
    static StateValues Take(c_MyApp *app) {
        StateValues v;
        for (int i = 0; i < kSettingsCount; ++i) v.settings[i] = app->settings[i];
        for (int i = 0; i < kBadgeCount; ++i) v.badges[i] = app->badgeEarned[i];
        for (int i = 0; i < 60; ++i) v.scores[i] = app->scoreTable[i];
        return v;
    }
    // Score list `list` as its record holds it: the ten best, then the ten
    // last games.
    std::vector<int> List(int list) const {
        std::vector<int> v;
        for (int k = 0; k < 10; ++k) v.push_back(scores[10 * list + k]);
        for (int k = 0; k < 10; ++k) v.push_back(scores[10 * list + 30 + k]);
        return v;
    }
};
