// The shared game-test fixture: process-wide window and host, per-test game
// object, clock, events and data files.
#include "tests/game/support/game_fixture.h"

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "audio/audio.h"
#include "graphics/graphics.h"
#include "host/app.h"
#include "input/input.h"
#include "tests/game/support/wav_file.h"

#include <stb_image_write.h>  // compiled in tesselon_test_png_writer

namespace fs = std::filesystem;

// Process-wide objects shared by every test; OpenWindowOnce creates them once, and nothing here
// deletes them.
GLFWwindow *GameFixture::window = nullptr;
ManualClockPlatform *GameFixture::platform = nullptr;
TestHost *GameFixture::host = nullptr;

namespace {

// One fixed update step, about 16.667 ms; Update moves the clock by this before each host update.
constexpr double kUpdateMillis = 1000.0 / 60.0;
// The window size each test starts at; SetUp resizes back to it when an earlier test left another
// size.
constexpr int kStartWidth = 640;
constexpr int kStartHeight = 480;

// Later calls return at once, so the window, platform, host and program start happen once per
// process. An ASSERT here only leaves this function, which is why SetUp checks the window again.
// The platform is built before the host that takes it, and the module is set before bb_std_main
// runs.
void OpenWindowOnce() {
    if (GameFixture::window) return;
    ASSERT_TRUE(glfwInit()) << "no display (run under scripts/with-display.sh)";
    GameFixture::window = OpenGameWindow();
    ASSERT_NE(GameFixture::window, nullptr);
    GameFixture::platform = new ManualClockPlatform(GameFixture::window);
    GameFixture::platform->now = 100.0;
    GameFixture::host = new TestHost(GameFixture::window, GameFixture::platform);
    bb_app_SetModule(&bb_game_Module);
    bb_std_main(0, nullptr);
    GameFixture::host->MarkStarted();
}

}  // namespace

// The short timeout lets a loop that waits for events return to the test even when no event comes.
void ManualClockPlatform::WaitEvents() {
    glfwWaitEventsTimeout(0.01);
}

// Each test gets a new folder from mkdtemp, which fills in the XXXXXX of the template in place.
// The old working folder is saved first so TearDown can go back to it before removing this one.
void GameFixture::SetUp() {
    OpenWindowOnce();
    ASSERT_NE(window, nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
    char tmpl[] = "/tmp/tesselon-game-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    workDir_ = tmpl;
    fs::create_directories(workDir_ + "/data");
    ASSERT_EQ(chdir(workDir_.c_str()), 0);
    // The host exists only once OpenWindowOnce has got that far.
    if (GameFixture::host) {
        int w = 0, h = 0;
        WindowSize(&w, &h);
        if (w != kStartWidth || h != kStartHeight) ResizeWindow(kStartWidth, kStartHeight);
    }
    StartFreshGame();
}

// Passing an error_code keeps remove_all from throwing when the folder cannot be fully removed.
void GameFixture::TearDown() {
    if (!savedCwd_.empty()) {
        if (chdir(savedCwd_.c_str()) != 0) perror("chdir");
    }
    std::error_code ec;
    if (!workDir_.empty()) fs::remove_all(workDir_, ec);
}

// The device pointers are read from the delegate only after StartGame, which creates them. The
// closing Render matches the host's render before its first update.
void GameFixture::StartFreshGame() {
    // A fresh set of module globals and a fresh game object, then the
    // delegate's start: the three devices and p_OnCreate.
    bbInit();
    gc_mark();
    app = CreateApp();
    host->MarkStarted();
    bb_app__delegate->StartGame();
    host->gc_collect();
    graphics = bb_app__delegate->graphics;
    audio = bb_app__delegate->audio;
    input = bb_app__delegate->input;
    Render();
}

c_MyApp *GameFixture::CreateApp() {
    return static_cast<c_MyApp *>(bb_create_app());
}

// The platform clock is in seconds, so one kUpdateMillis step adds about 0.01667 s.
void GameFixture::AdvanceMillis(double ms) {
    platform->now += ms / 1000.0;
}

int GameFixture::Millis() const {
    return host->Millisecs();
}

void GameFixture::Update(int count) {
    for (int i = 0; i < count; ++i) {
        AdvanceMillis(kUpdateMillis);
        host->UpdateGame();
    }
}

// The clock does not move, so anything the game times from the clock stands still across these
// updates.
void GameFixture::UpdateWithoutTime(int count) {
    for (int i = 0; i < count; ++i) host->UpdateGame();
}

void GameFixture::Render() {
    host->RenderGame();
}

// The pixels are read after Flush but before EndRender, while the back buffer still holds this
// frame. glReadPixels returns the bottom row first, so the loop below flips the rows.
std::vector<unsigned char> GameFixture::RenderAndRead() {
    graphics->BeginRender();
    bb_graphics_BeginRender();
    app->p_OnRender();
    graphics->Flush();
    bb_graphics_renderDevice = nullptr;
    int w = graphics->Width(), h = graphics->Height();
    std::vector<unsigned char> bottomUp(static_cast<size_t>(w) * h * 4);
    // Rows are packed with no padding, so row y starts at y * width * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    graphics->EndRender();
    host->gc_collect();
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // Top-down row y is bottom-up row h - 1 - y; at a height of 480, row 0 comes from row 479.
    for (int y = 0; y < h; ++y) {
        std::memcpy(&topDown[y * row], &bottomUp[(h - 1 - y) * row], row);
    }
    return topDown;
}

void GameFixture::PixelAt(const std::vector<unsigned char> &pixels, int width, int x, int y,
                          int rgb[3]) {
    // Four bytes per pixel. At a width of 640, pixel (2, 1) starts at (640 + 2) * 4 = 2568. The
    // alpha byte is not read.
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    rgb[0] = pixels[at];
    rgb[1] = pixels[at + 1];
    rgb[2] = pixels[at + 2];
}

void GameFixture::Suspend() {
    host->SuspendGame();
}
void GameFixture::Resume() {
    host->ResumeGame();
}

void GameFixture::KeyDown(int key) {
    host->KeyEvent(BBGameEvent::KeyPressed, key);
}
void GameFixture::KeyUp(int key) {
    host->KeyEvent(BBGameEvent::KeyReleased, key);
}
// Both events arrive before any update, so the update sees a press and a release together.
void GameFixture::Tap(int key) {
    KeyDown(key);
    KeyUp(key);
}
void GameFixture::TypeChar(int chr) {
    host->KeyEvent(BBGameEvent::CharTyped, chr);
}
void GameFixture::MouseMove(float x, float y) {
    // A move reports button -1; press and release report button 0.
    host->MouseEvent(BBGameEvent::MouseMoved, -1, x, y);
}
void GameFixture::MouseDown(float x, float y) {
    host->MouseEvent(BBGameEvent::MousePressed, 0, x, y);
}
void GameFixture::MouseUp(float x, float y) {
    host->MouseEvent(BBGameEvent::MouseReleased, 0, x, y);
}
void GameFixture::TouchDown(int index, float x, float y) {
    host->TouchEvent(BBGameEvent::TouchPressed, index, x, y);
}
void GameFixture::TouchUp(int index, float x, float y) {
    host->TouchEvent(BBGameEvent::TouchReleased, index, x, y);
}

void GameFixture::SetJoystickAxes(float x, float y) {
    // No joystick on this machine: the joystick state is set as the host's
    // poll would leave it.
    c_JoyState *joy = input->joysticks[0];
    joy->axisX[0] = x;
    joy->axisY[0] = y;
}

// The loop stops at limit even while loadStage is still above 0, so a result equal to limit means
// loading may not have finished.
int GameFixture::FinishLoading(int limit) {
    int n = 0;
    while (app->loadStage > 0 && n < limit) {
        Update();
        ++n;
    }
    return n;
}

void GameFixture::WindowSize(int *width, int *height) const {
    glfwGetWindowSize(window, width, height);
}

// Polls up to 300 times, 10 ms apart (about 3 s), and returns false when the window never reports
// the size.
bool GameFixture::ResizeWindow(int width, int height) {
    glfwSetWindowSize(window, width, height);
    for (int i = 0; i < 300; ++i) {
        glfwPollEvents();
        int w = 0, h = 0;
        WindowSize(&w, &h);
        if (w == width && h == height) return true;
        usleep(10000);
    }
    return false;
}

std::string GameFixture::DataPath(const std::string &name) const {
    return workDir_ + "/data/" + name;
}

// rgba is packed as 0xRRGGBBAA. For example, 0xff0000ff writes opaque red into every pixel.
void GameFixture::WritePng(const std::string &name, int width, int height, unsigned rgba) {
    const std::string path = DataPath(name);
    fs::create_directories(fs::path(path).parent_path());
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<unsigned char>(rgba >> 24);
        pixels[i + 1] = static_cast<unsigned char>(rgba >> 16);
        pixels[i + 2] = static_cast<unsigned char>(rgba >> 8);
        pixels[i + 3] = static_cast<unsigned char>(rgba);
    }
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

void GameFixture::WriteWav(const std::string &name) {
    // 441 zero samples at 44100 Hz make 10 ms of silence.
    WriteMonoWav(DataPath(name), 44100, std::vector<int16_t>(441, 0));
}

bool GameFixture::UseRealAssets() {
    // The working folder keeps its own state file; only data/ is the pack.
    const fs::path pack = fs::path(TESSELON_BINARY_DIR) / "data";
    if (!fs::exists(pack)) return false;
    std::error_code ec;
    fs::remove_all(workDir_ + "/data", ec);
    // With no pack, data/ is left as it was. When the pack exists, the result reports only whether
    // the link was made.
    fs::create_directory_symlink(pack, workDir_ + "/data", ec);
    return !ec;
}
