// BBVantixGame::Main: start-up, run and shut-down of the program.
#include <cstdio>
#include <cstdlib>

#include "host/app.h"
#include "host/command_line.h"
#include "host/host.h"
#include "host/platform/fullscreen.h"
#include "host/platform/glfw_window.h"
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

    if (!WindowSystemInit()) {
        puts("glfwInit failed");
        exit(-1);
    }
    GLFWwindow *window = OpenGameWindow(LoadGameWindowIcons());
    if (!window) {
        puts("glfwOpenWindow failed");
        exit(-1);
    }
    if (options.fullscreen) EnterFullscreen(window);

    // Never deleted: the process ends through exit.
    BBVantixGame *game = new BBVantixGame(window);
    game->SetRenderEveryFrame(options.renderEveryFrame);
    try {
        bb_std_main(argc, argv);
    } catch (ThrowableObject *ex) {
        game->Die(ex);
    }
    if (game->Delegate()) game->Run();

    WindowSystemTerminate();
    exit(0);
}
