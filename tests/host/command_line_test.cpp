// Parsing the command line: what plays, what prints and exits, and what is
// a usage error. The process-level behaviour (status, streams, no window)
// is tested on the real binary in tests/e2e/test_command_line.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/command_line.h"

namespace {

using Action = CommandLine::Action;

// Each case prepends a program name, so ParseCommandLine always gets argv[0] and options start
// after it; the cases show that options before a bad argument still take effect (fullscreen stays
// true before "-x"), that the first of --version/--help/an unknown argument decides the action,
// and that an empty argument is itself an error whose reported text is "".
TEST(CommandLine, OptionsAndErrors) {
    struct Case {
        std::vector<const char *> args;
        Action action;
        bool fullscreen;
        // The argument reported as the error, empty when there is none, though the last case also
        // expects it empty.
        std::string bad;
    };
    const std::vector<Case> cases = {
        {{}, Action::Play, false, ""},
        {{"--fullscreen"}, Action::Play, true, ""},
        {{"--fullscreen", "--fullscreen"}, Action::Play, true, ""},
        {{"--help"}, Action::Help, false, ""},
        {{"-h"}, Action::Help, false, ""},
        {{"--version"}, Action::Version, false, ""},
        {{"--version", "--bogus"}, Action::Version, false, ""},  // the first wins
        {{"--bogus", "--help"}, Action::Error, false, "--bogus"},
        {{"--fullscreen", "-x"}, Action::Error, true, "-x"},
        {{"--Fullscreen"}, Action::Error, false, "--Fullscreen"},  // exact names only
        {{"--help=1"}, Action::Error, false, "--help=1"},
        {{"level2"}, Action::Error, false, "level2"},  // no positional arguments
        {{""}, Action::Error, false, ""},
    };
    for (const Case &c : cases) {
        // argv[0] is a fixed program name that the parser is given but that never counts as an
        // option.
        std::vector<const char *> argv = {"tesselon"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string trace;
        // Quoting each argument makes the empty argument show up as '' in a failure trace instead
        // of vanishing.
        for (const char *a : c.args) trace += std::string("'") + a + "' ";
        SCOPED_TRACE(trace);
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.fullscreen, c.fullscreen);
        EXPECT_EQ(line.bad, c.bad);
    }
}

// The flag combines with --fullscreen in either order and still plays.
TEST(CommandLine, RenderEveryFrameGoesWithTheOtherOptions) {
    const std::vector<std::vector<const char *>> plays = {
        {"tesselon", "--render-every-frame"},
        {"tesselon", "--fullscreen", "--render-every-frame"},
        {"tesselon", "--render-every-frame", "--fullscreen"},
    };
    for (const auto &argv : plays) {
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, Action::Play);
        EXPECT_TRUE(line.renderEveryFrame);
        // Only the three-element lists include --fullscreen; for example the first list has size
        // 2, so fullscreen must be false.
        EXPECT_EQ(line.fullscreen, argv.size() == 3);
    }
    const char *plain[] = {"tesselon", "--fullscreen"};
    EXPECT_FALSE(ParseCommandLine(2, plain).renderEveryFrame);
    // A trailing "s" makes it an unknown argument, because names must match exactly.
    const char *misspelt[] = {"tesselon", "--render-every-frames"};
    EXPECT_EQ(ParseCommandLine(2, misspelt).action, Action::Error);
}

TEST(CommandLine, FullRedrawGoesWithTheOtherOptions) {
    const char *both[] = {"tesselon", "--full-redraw", "--render-every-frame"};
    const CommandLine line = ParseCommandLine(3, both);
    EXPECT_EQ(line.action, Action::Play);
    EXPECT_TRUE(line.fullRedraw);
    EXPECT_TRUE(line.renderEveryFrame);
    const char *plain[] = {"tesselon", "--fullscreen"};
    EXPECT_FALSE(ParseCommandLine(2, plain).fullRedraw);
    const char *misspelt[] = {"tesselon", "--full-redraws"};
    EXPECT_EQ(ParseCommandLine(2, misspelt).action, Action::Error);
}

// fmemopen writes into the zeroed buffer; passing one byte less than its size keeps the last byte
// zero, so the buffer always reads as a terminated string.
TEST(CommandLine, VersionIsTheProjectVersion) {
    char buffer[256] = {};
    FILE *out = fmemopen(buffer, sizeof buffer - 1, "w");
    ASSERT_NE(out, nullptr);
    PrintVersion(out);
    // Closing the stream flushes the printed text into the buffer, so this must come before the
    // buffer is read.
    std::fclose(out);
    EXPECT_EQ(std::string(buffer), std::string("tesselon ") + TESSELON_TEST_VERSION + "\n");
}

}  // namespace
