// What one shown frame costs the process on this display, whatever the game
// draws: a 640x480 GLFW window paced like a walk's frames (one every
// 1/28 s, sleeping in between) that shows each frame in one of these ways:
//
//   idle    nothing shown: events polled and the loop asleep (the floor)
//   copy    a 64x64 rectangle copied to the window, nothing drawn
//   pixel   one pixel drawn under a scissor, then the 64x64 copy
//   cell    a 64x64 cell as the game draws one: the clear colour and two
//           textured quads minified 2:1, blended, then the copy
//   whole   the whole window cleared and swapped (the bare loop's frame)
//
//   present_cost [FRAMES] [ROUNDS]
//
// Each way runs FRAMES frames (default 250) after 40 unmeasured ones, in
// ROUNDS alternating rounds (default 3); printed per way: the median of
// process CPU microseconds per frame (all threads, the rasteriser's
// included) and what 28 such frames a second cost, in percent of a core.
// Needs GLX_MESA_copy_sub_buffer for all but idle and whole.
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GL/gl.h>
#include <GL/glx.h>
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "bench/sleep_seconds.h"

namespace {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFramePeriod = 1.0 / 28.0;  // seconds: a walk's frames
constexpr int kWarmFrames = 40;              // shader compiles, first copies
constexpr int kCell = 64;                    // pixels, each side
constexpr int kTextureSize = 512;            // drawn at half size

const char *const kWays[] = {"idle", "copy", "pixel", "cell", "whole"};

using CopySubBuffer = void (*)(Display *, GLXDrawable, int, int, int, int);

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

struct Vertex {
    float x, y, u, v;
};

// A quad of two triangles from client arrays, as the render device sends.
void DrawQuad(float x, float y, float size, float texSpan) {
    const Vertex quad[6] = {{x, y, 0, 0},
                            {x + size, y, texSpan, 0},
                            {x + size, y + size, texSpan, texSpan},
                            {x, y, 0, 0},
                            {x + size, y + size, texSpan, texSpan},
                            {x, y + size, 0, texSpan}};
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &quad[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &quad[0].u);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

class TestWindow {
public:
    bool Open() {
        if (!glfwInit()) return false;
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window_ = glfwCreateWindow(kWidth, kHeight, "Present cost", nullptr, nullptr);
        if (!window_) return false;
        glfwMakeContextCurrent(window_);
        glfwSwapInterval(0);
        display_ = glfwGetX11Display();
        drawable_ = glfwGetGLXWindow(window_);
        copy_ = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddress(reinterpret_cast<const GLubyte *>("glXCopySubBufferMESA")));

        std::vector<unsigned> texels(kTextureSize * kTextureSize);
        for (size_t i = 0; i < texels.size(); ++i) {
            texels[i] = 0xff000000u | ((static_cast<unsigned>(i) * 2654435761u) >> 8);
        }
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());

        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window_);
        return true;
    }

    bool CanCopy() const { return copy_ != nullptr; }

    void Close() { glfwTerminate(); }

    // One frame shown the given way; the cell moves a little each frame.
    void Show(const std::string &way, int frame) {
        glfwPollEvents();
        const int travel = kWidth - kCell - 40;
        const int x = 20 + ((frame * 6) % travel + travel) % travel;
        const int y = 40;
        if (way == "whole") {
            glClear(GL_COLOR_BUFFER_BIT);
            glfwSwapBuffers(window_);
            return;
        }
        if (way == "idle") return;
        glEnable(GL_SCISSOR_TEST);
        if (way == "pixel") {
            glScissor(x, kHeight - y - 1, 1, 1);
            DrawCell(static_cast<float>(x), static_cast<float>(y), false);
        } else if (way == "cell") {
            glScissor(x, kHeight - y - kCell, kCell, kCell);
            DrawCell(static_cast<float>(x), static_cast<float>(y), true);
        }
        glDisable(GL_SCISSOR_TEST);
        copy_(display_, drawable_, x, kHeight - y - kCell, kCell, kCell);
        XSync(display_, False);
    }

private:
    // The clear colour over the window (clipped), then the textured layers.
    void DrawCell(float x, float y, bool textured) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.1f, 0.2f, 0.3f, 1.0f);
        DrawQuad(-1.0f, -1.0f, static_cast<float>(kWidth + 2), 0.0f);
        if (!textured) return;
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const float span = 2.0f * (kCell + 8) / kTextureSize;
        DrawQuad(x - 4, y - 4, kCell + 8, span);
        DrawQuad(x + 6, y + 6, kCell - 12, span);
    }

    GLFWwindow *window_ = nullptr;
    Display *display_ = nullptr;
    GLXWindow drawable_ = 0;
    CopySubBuffer copy_ = nullptr;
    GLuint texture_ = 0;
};

// Process CPU microseconds per frame of one way, over frames frames.
double Measure(TestWindow &window, const std::string &way, int frames) {
    double start = 0, next = glfwGetTime();
    for (int f = -kWarmFrames; f < frames; ++f) {
        if (f == 0) start = CpuSeconds();
        window.Show(way, f);
        next += kFramePeriod;
        SleepSeconds(next - glfwGetTime());
    }
    return (CpuSeconds() - start) / frames * 1e6;
}

}  // namespace

int main(int argc, char **argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 250;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    TestWindow window;
    if (!window.Open()) {
        std::fprintf(stderr, "present_cost: no window\n");
        return 1;
    }
    if (!window.CanCopy()) {
        std::fprintf(stderr, "present_cost: no GLX_MESA_copy_sub_buffer here\n");
        window.Close();
        return 2;
    }
    std::vector<std::vector<double>> perWay(sizeof kWays / sizeof kWays[0]);
    for (int round = 0; round < rounds; ++round) {
        for (size_t w = 0; w < perWay.size(); ++w)
            perWay[w].push_back(Measure(window, kWays[w], frames));
    }
    for (size_t w = 0; w < perWay.size(); ++w) {
        std::vector<double> &runs = perWay[w];
        std::sort(runs.begin(), runs.end());
        const double median = runs[runs.size() / 2];
        std::printf("way=%s us_per_frame=%.1f cpu_percent_at_28_per_s=%.2f\n", kWays[w], median,
                    median * 28.0 / 1e4);
    }
    window.Close();
    return 0;
}
