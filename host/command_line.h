// The program's command line: --help, --version, --fullscreen,
// --render-every-frame and --full-redraw. Anything else is a usage error. Read before GLFW
// starts, so --help and --version work without a display.
#pragma once

#include <cstdio>
#include <string>

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

struct CommandLine {
    enum class Action { Play, Help, Version, Error };
    Action action = Action::Play;
    bool fullscreen = false;
    bool renderEveryFrame = false;
    bool fullRedraw = false;
    // The argument that was not understood (Action::Error).
    std::string bad;
};

// ---------------------------------------------------------------------------
// Constants and functions
// ---------------------------------------------------------------------------

// Exit status of a usage error.
constexpr int kUsageErrorStatus = 2;

// The first --help or --version wins over everything after it; the first
// argument not understood makes an error.
CommandLine ParseCommandLine(int argc, const char *const *argv);

// The short usage text, and the version line ("tesselon 1.0.0").
void PrintUsage(FILE *out);
void PrintVersion(FILE *out);

// Acts on Help, Version and Error (prints, then ends the process with
// status 0, 0 and 2); returns for Play.
void HandleCommandLine(const CommandLine &line);
