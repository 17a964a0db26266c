// BBGlfwGame's services: construction over a platform, the update rate and
// clock, presenting frames, the desktop path mapping, the mouse cursor and
// opening a URL.
#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "graphics/device.h"
#include "host/host.h"
#include "host/platform/files.h"
#include "host/platform/glfw_window.h"
#include "host/window_events.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

// Milliseconds per second, as the clock conversion uses it.
constexpr float kMillisPerSecond = 1000.0f;

// The desktop's URL opener, run without a shell.
const char *const kUrlOpener = "xdg-open";

// Exit status of a child whose exec failed.
constexpr int kExecFailed = 127;

// The render device draws into the window of the host made last.
void HostWindowSize(int *width, int *height) {
    BBGlfwGame *host = BBGlfwGame::_glfwGame;
    if (host) host->Platform()->WindowSize(width, height);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

BBGlfwGame *BBGlfwGame::_glfwGame = nullptr;

BBGlfwGame::BBGlfwGame(GLFWwindow *window, HostPlatform *platform) : _platform(platform) {
    if (!_platform) {
        _platform = new GlfwPlatform(window);
        _ownsPlatform = true;
    }
    _windowEvents = new HostWindowEvents();
    _glfwGame = this;
    gxtkSetWindowSizeSource(HostWindowSize);
}

BBGlfwGame::~BBGlfwGame() {
    if (_glfwGame == this) {
        _glfwGame = nullptr;
        gxtkSetWindowSizeSource(nullptr);
    }
    if (_game == this) _game = nullptr;
    if (_ownsPlatform) delete _platform;
    delete _windowEvents;
}

// ---------------------------------------------------------------------------
// Update rate and clock
// ---------------------------------------------------------------------------

void BBGlfwGame::SetUpdateRate(int hertz) {
    BBGame::SetUpdateRate(hertz);
    if (hertz == 0) return;
    _updatePeriod = 1.0 / hertz;
    _nextUpdateTime = _platform->Now() + _updatePeriod;
}

// Through 64 bits and wrapped to 32, so the clock keeps counting (modulo
// 2^32) past 2^31 milliseconds instead of overflowing.
int BBGlfwGame::Millisecs() {
    const int64_t millis = static_cast<int64_t>(_platform->Now() * kMillisPerSecond);
    return static_cast<int>(static_cast<uint32_t>(millis));
}

// ---------------------------------------------------------------------------
// Presenting
// ---------------------------------------------------------------------------

void BBGlfwGame::PresentFrame() {
    _platform->Present(_frameDamage);
}

// Either of the two settings draws whole frames, swapped as without
// partial drawing.
void BBGlfwGame::SetRenderEveryFrame(bool every) {
    _renderEveryFrame = every;
    _platform->SetPartialDrawing(!_renderEveryFrame && !_fullRedraw);
}

void BBGlfwGame::SetFullRedraw(bool full) {
    _fullRedraw = full;
    _platform->SetPartialDrawing(!_renderEveryFrame && !_fullRedraw);
}

// ---------------------------------------------------------------------------
// Paths, cursor, URLs
// ---------------------------------------------------------------------------

String BBGlfwGame::PathToFilePath(String path) {
    return host_MapVantixPath(path);
}

void BBGlfwGame::SetMouseVisible(bool visible) {
    _platform->SetCursorVisible(visible);
}

// Hands the URL to xdg-open without a shell and without waiting for it: the
// intermediate child exits at once, so the opener is adopted by init and
// never becomes a zombie of this process.
void BBGlfwGame::OpenUrl(String url) {
    const std::string text = host_Utf8(url);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            execlp(kUrlOpener, kUrlOpener, text.c_str(), static_cast<char *>(nullptr));
            _exit(kExecFailed);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
