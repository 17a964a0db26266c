// The reference for key-press latency: the plainest 60 Hz GLFW program that
// answers a key. A 640x480 window whose clear colour flips on every key
// press; each loop iteration polls events, draws, swaps and sleeps to the
// next 1/60 s tick. bench/key_latency measures it the way it measures the
// game.
//
//   latency_reference [SECONDS]   runs until the window is closed, or for
//                                 SECONDS when given
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "bench/sleep_seconds.h"

namespace {

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kTickSeconds = 1.0 / 60.0;

// The two clear colours (red, green, blue, 0 to 1).
constexpr float kColours[2][3] = {{0.0f, 0.0f, 0.3f}, {0.9f, 0.6f, 0.1f}};

int colour = 0;

void OnKey(GLFWwindow *, int, int, int action, int) {
    if (action == GLFW_PRESS) colour ^= 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The loop
// ---------------------------------------------------------------------------

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (!glfwInit()) {
        std::fprintf(stderr, "latency_reference: glfwInit failed\n");
        return 1;
    }
    GLFWwindow *window = glfwCreateWindow(kWidth, kHeight, "Latency reference", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "latency_reference: no window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, OnKey);

    const double start = glfwGetTime();
    double next = start;
    while (!glfwWindowShouldClose(window) && (seconds <= 0 || glfwGetTime() - start < seconds)) {
        glfwPollEvents();
        const float *c = kColours[colour];
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        next += kTickSeconds;
        const double now = glfwGetTime();
        // Behind by more than a tick (the machine was busy): start afresh
        // rather than run a burst of frames to catch up.
        if (now - next > kTickSeconds) next = now;
        SleepSeconds(next - now);
    }
    glfwTerminate();
    return 0;
}
