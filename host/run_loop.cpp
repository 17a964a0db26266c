// BBGlfwGame::Run: the fixed-rate loop. Polls window events, suspends on
// iconify and resumes when restored and focused, sleeps until the next
// update is due, runs one to four updates and renders once, unless the
// frame is the one the window already shows.
#include "host/host.h"
#include "host/platform/window.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

namespace {

// Updates per rendered frame at most; a longer backlog is dropped.
constexpr int kMaxUpdatesPerRender = 4;

}  // namespace

// ---------------------------------------------------------------------------
// The loop
// ---------------------------------------------------------------------------

void BBGlfwGame::InstallCallbacks() {
    _platform->InstallCallbacks(_windowEvents);
}

void BBGlfwGame::Run() {
    HostPlatform &platform = *_platform;
    InstallCallbacks();

    StartGame();
    RenderOver(0);

    for (;;) {
        platform.PollEvents();
        if (!platform.WindowOpen()) return;

        if (platform.WindowIconified()) {
            if (!_suspended) {
                _iconified = true;
                SuspendGame();
            }
        } else if (platform.WindowActive() && _suspended) {
            _iconified = false;
            ResumeGame();
            _nextUpdateTime = platform.Now();
        }

        // Nothing to update: render per batch of events.
        if (_updateRate == 0 || _suspended) {
            if (!_iconified) RenderIfChanged();
            platform.WaitEvents();
            continue;
        }

        const double delay = _nextUpdateTime - platform.Now();
        if (delay > 0) {
            platform.Sleep(delay);
            continue;
        }

        bool behind = true;
        for (int updates = 0; updates < kMaxUpdatesPerRender; ++updates) {
            _nextUpdateTime += _updatePeriod;
            UpdateGame();
            if (_updateRate == 0 || _nextUpdateTime - platform.Now() > 0) {
                behind = false;
                break;
            }
        }
        RenderIfChanged();
        // Still due after four updates: resynchronise instead of catching up.
        if (behind && _updateRate != 0) _nextUpdateTime = platform.Now();
    }
}

// The window's redraw request is taken on every pass, so one that arrives
// while the frame changes anyway is not left over for a later one.
// A window that asked for a redraw may have lost what it showed: the frame
// is drawn whole then.
void BBGlfwGame::RenderIfChanged() {
    const bool redraw = _platform->TakeRedrawRequest();
    if (_renderEveryFrame || redraw || FrameChanged()) {
        RenderOver(redraw || _renderEveryFrame ? 0 : _platform->BackBufferAge());
    }
}

void BBGlfwGame::RenderOver(int backBufferAge) {
    _backBufferAge = backBufferAge;
    RenderGame();
    _backBufferAge = 0;
}
