// The graphics tests' shared window, host object, fixtures and helpers.
#include "tests/graphics/gl_env.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/host.h"

#include <stb_image_write.h>

// ---------------------------------------------------------------------------
// Window and host
// ---------------------------------------------------------------------------

namespace {

// The one hidden window shared by every graphics test, made in GlEnvironment::SetUp.
GLFWwindow *g_window = nullptr;

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

void GlEnvironment::SetUp() {
    // glfwInit fails when no X display is reachable.
    ASSERT_TRUE(glfwInit()) << "no display: run under scripts/with-display.sh";
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    g_window = glfwCreateWindow(kTestWindowWidth, kTestWindowHeight, "Tesselon graphics test",
                                nullptr, nullptr);
    ASSERT_NE(g_window, nullptr);
    // The context is made current once here. GraphicsTest::SetUp checks for it before each test.
    glfwMakeContextCurrent(g_window);
    // The host object loads files for the device; it lives for the program.
    if (!BBGlfwGame::_glfwGame) new BBGlfwGame(g_window);
}

void GlEnvironment::TearDown() {
    if (g_window) glfwDestroyWindow(g_window);
    g_window = nullptr;
    glfwTerminate();
}

// ---------------------------------------------------------------------------
// Fixture
// ---------------------------------------------------------------------------

void GraphicsTest::SetUp() {
    ASSERT_NE(glfwGetCurrentContext(), nullptr);
    // Each test gets a new device, set as the graphics module's device with a new context, and the
    // render device is cleared.
    device = new gxtkGraphics();
    gc_assign(bb_graphics_device, device);
    gc_assign(bb_graphics_context, (new c_GraphicsContext())->m_new());
    gc_assign(bb_graphics_renderDevice, static_cast<gxtkGraphics *>(nullptr));
    // A test may replace the texture allocator, so it is put back before and after every test.
    gxtkSurface::allocateTexture = gxtkSurface::DefaultAllocateTexture;
}

void GraphicsTest::TearDown() {
    gxtkSurface::allocateTexture = gxtkSurface::DefaultAllocateTexture;
    gc_assign(bb_graphics_renderDevice, static_cast<gxtkGraphics *>(nullptr));
}

// The device begins before the graphics module, and EndFrame ends them in the reverse order.
void GraphicsTest::BeginFrame() {
    device->BeginRender();
    bb_graphics_BeginRender();
}

void GraphicsTest::EndFrame() {
    bb_graphics_EndRender();
    device->EndRender();
}

std::uint32_t GraphicsTest::PixelAt(int x, int y) {
    Array<int> one(1);
    device->ReadPixels(one, x, y, 1, 1, 0, 1);
    return static_cast<std::uint32_t>(one[0]);
}

// ---------------------------------------------------------------------------
// Fixture files
// ---------------------------------------------------------------------------

std::string FixtureDir() {
    static std::string dir;
    // The directory is made once per process. If mkdtemp fails, dir stays empty and the next call
    // tries again.
    if (dir.empty()) {
        char tmpl[] = "/tmp/tesselon-graphics-XXXXXX";
        const char *made = mkdtemp(tmpl);
        if (!made) return "/tmp/";
        dir = std::string(made) + "/";
        // Removed at any exit, also of death-test children.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
    }
    return dir;
}

std::string WritePng(const std::string &name, int w, int h, int comp,
                     const std::vector<unsigned char> &pixels) {
    std::string path = FixtureDir() + name;
    // Rows are tightly packed, w * comp bytes each.
    stbi_write_png(path.c_str(), w, h, comp, pixels.data(), w * comp);
    return path;
}

std::string WriteBytes(const std::string &name, const std::vector<unsigned char> &bytes) {
    std::string path = FixtureDir() + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<unsigned char> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}
