// Start-up of the application frame: the module globals, bbInit, the
// collector's root marker and bb_std_main.
#include <csignal>

#include "audio/audio.h"
#include "graphics/graphics.h"
#include "host/app.h"
#include "input/input.h"

// ---------------------------------------------------------------------------
// Constants and globals
// ---------------------------------------------------------------------------

namespace {

// Seed that bbInit gives bb_random_Seed at each start-up.
constexpr int kRandomStartSeed = 1234;

// The application module start-up hands to.
const AppModule *appModule = nullptr;

}  // namespace

// The process arguments, copied here by bb_std_main.
int argc = 0;
const char **argv = nullptr;

// Collected globals: bbInit resets them, and bb_app_MarkRoots keeps those holding references
// alive.
c_App *bb_app__app = nullptr;
c_GameDelegate *bb_app__delegate = nullptr;
BBGame *bb_app__game = nullptr;
int bb_app__updateRate = 0;
c_IAsyncEventSource *bb_asyncevent__current = nullptr;
c_Stack *bb_asyncevent__sources = nullptr;
int bb_random_Seed = 0;

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

int bbInit() {
    gc_assign(bb_app__app, nullptr);
    gc_assign(bb_app__delegate, nullptr);
    // Takes the host made last, so a host has to exist before bbInit for c_App::m_new to install
    // its delegate.
    bb_app__game = BBGame::_game;
    gc_assign(bb_graphics_device, nullptr);
    gc_assign(bb_graphics_context, (new c_GraphicsContext)->m_new());
    c_Image::m_DefaultFlags = 0;
    gc_assign(bb_audio_device, nullptr);
    gc_assign(bb_input_device, nullptr);
    gc_assign(bb_graphics_renderDevice, nullptr);
    bb_app__updateRate = 0;
    gc_assign(bb_asyncevent__current, nullptr);
    gc_assign(bb_asyncevent__sources, (new c_Stack)->m_new());
    bb_random_Seed = kRandomStartSeed;
    // The module's init runs last, once every global above has its value.
    if (appModule && appModule->init) appModule->init();
    return 0;
}

// Root marker: it marks each global reference, then whatever the module marks.
void bb_app_MarkRoots() {
    gc_mark_q(bb_app__app);
    gc_mark_q(bb_app__delegate);
    gc_mark_q(bb_graphics_device);
    gc_mark_q(bb_graphics_context);
    gc_mark_q(bb_audio_device);
    gc_mark_q(bb_input_device);
    gc_mark_q(bb_graphics_renderDevice);
    gc_mark_q(bb_asyncevent__current);
    gc_mark_q(bb_asyncevent__sources);
    if (appModule && appModule->markRoots) appModule->markRoots();
}

void bb_app_SetModule(const AppModule *module) {
    appModule = module;
}

// Does nothing unless a module with a create hook has been set through bb_app_SetModule.
int bbMain() {
    if (appModule && appModule->create) appModule->create();
    return 0;
}

int bb_std_main(int argc, const char **argv) {
    ::argc = argc;
    ::argv = argv;

    // Crash handlers are installed before the collector and the globals are set up.
    signal(SIGSEGV, sighandler);
    signal(SIGILL, sighandler);
    signal(SIGFPE, sighandler);

    // The globals get their values before the root marker is installed, and bbMain runs only after
    // gc_init2.
    gc_init1();
    bbInit();
    gc_set_root_marker(bb_app_MarkRoots);
    gc_init2();

    bbMain();
    return 0;
}
