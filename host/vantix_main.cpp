// BBVantixGame::Main: start-up, run and shut-down of the program.
#include <cstdio>
#include <cstdlib>

#include "host/app.h"
#include "host/command_line.h"
#include "host/host.h"
#include "host/platform/fullscreen.h"
#include "host/platform/glfw_errors.h"
#include "host/platform/glfw_window.h"
#include "host/platform/instance_lock.h"
#include "host/window_icon.h"

// ---------------------------------------------------------------------------
// The concrete host
// ---------------------------------------------------------------------------

BBVantixGame::BBVantixGame(GLFWwindow *window, HostPlatform *platform)
    : BBGlfwGame(window, platform) {}

BBVantixGame::~BBVantixGame() {}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void BBVantixGame::Main(int argc, const char **argv) {
    // --help and --version end here, before anything needs a display.
    const CommandLine options = ParseCommandLine(argc, argv);
    HandleCommandLine(options);

    InstallGlfwErrorRecorder();
    if (!WindowSystemInit()) {
        puts("glfwInit failed");
        ReportWindowFailure(WindowFailure::Init);
        exit(-1);
    }
    // Before the window opens and long before the state is read; a start
    // without a display leaves the folder as it was.
    ClaimDataFolder();
    GLFWwindow *window = OpenGameWindow(LoadGameWindowIcons());
    if (!window) {
        puts("glfwOpenWindow failed");
        ReportWindowFailure(WindowFailure::Window);
        exit(-1);
    }
    if (options.fullscreen) EnterFullscreen(window);

    // Never deleted: the process ends through exit.
    BBVantixGame *game = new BBVantixGame(window);
    game->SetRenderEveryFrame(options.renderEveryFrame);
    game->SetFullRedraw(options.fullRedraw);
    try {
        bb_std_main(argc, argv);
    } catch (ThrowableObject *ex) {
        game->Die(ex);
    }
    if (game->Delegate()) game->Run();

    WindowSystemTerminate();
    exit(0);
}
