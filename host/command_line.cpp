// The program's command line: parsing, the usage and version texts, and
// ending the process for the options that do not play.
#include "host/command_line.h"

#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

// Used in the version line and as the prefix of error messages.
const char *const kProgramName = "tesselon";
const char *const kVersion = TESSELON_VERSION;

const char *const kUsage =
    "Usage: tesselon [--fullscreen] [--render-every-frame] [--full-redraw]\n"
    "       tesselon --help | --version\n"
    "\n"
    "An arcade puzzle game: step across the board while the path behind you\n"
    "closes. Runs in the current folder, reading ./data and keeping the saved\n"
    "state in ./.vantixstate.\n"
    "\n"
    "  --fullscreen          start in fullscreen (F11 or Alt+Enter switches)\n"
    "  --render-every-frame  draw all 60 frames a second, each whole, also when\n"
    "                        the picture stands still (more CPU; for comparisons)\n"
    "  --full-redraw         draw and show each changed frame whole instead of\n"
    "                        only the parts that changed (more CPU)\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the version and exit\n";

}  // namespace

// ---------------------------------------------------------------------------
// Parsing and printing
// ---------------------------------------------------------------------------

CommandLine ParseCommandLine(int argc, const char *const *argv) {
    CommandLine line;
    // Starts at 1 to skip the program name, and a null entry counts as empty, which no option
    // matches. Scanning stops at the first Help, Version or unknown argument, so "--help --bogus"
    // gives Help, while "--fullscreen --bogus --help" gives Error with bad "--bogus".
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i] ? argv[i] : "";
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (std::strcmp(arg, "--version") == 0) {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (std::strcmp(arg, "--fullscreen") == 0) {
            line.fullscreen = true;
            continue;
        }
        if (std::strcmp(arg, "--render-every-frame") == 0) {
            line.renderEveryFrame = true;
            continue;
        }
        if (std::strcmp(arg, "--full-redraw") == 0) {
            line.fullRedraw = true;
            continue;
        }
        line.action = CommandLine::Action::Error;
        // Copied into a std::string, so the text stays valid apart from argv.
        line.bad = arg;
        return line;
    }
    return line;
}

// Flushed at once, so the text is out before HandleCommandLine ends the process.
void PrintUsage(FILE *out) {
    std::fputs(kUsage, out);
    std::fflush(out);
}

void PrintVersion(FILE *out) {
    std::fprintf(out, "%s %s\n", kProgramName, kVersion);
    std::fflush(out);
}

void HandleCommandLine(const CommandLine &line) {
    // Only Play returns. The other actions end the process, and Error prints, for example,
    // "tesselon: unrecognised argument '--x'" and then the usage on stderr before exiting with
    // kUsageErrorStatus.
    switch (line.action) {
        case CommandLine::Action::Play:
            return;
        case CommandLine::Action::Help:
            PrintUsage(stdout);
            std::exit(0);
        case CommandLine::Action::Version:
            PrintVersion(stdout);
            std::exit(0);
        case CommandLine::Action::Error:
            std::fprintf(stderr, "%s: unrecognised argument '%s'\n", kProgramName,
                         line.bad.c_str());
            PrintUsage(stderr);
            std::exit(kUsageErrorStatus);
    }
}
