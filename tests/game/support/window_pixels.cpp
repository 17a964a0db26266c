// Reading the game window back from the X server (XGetImage), apart from
// the tests so that X11's macros stay out of them.
#include "tests/game/support/window_pixels.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

// Asks the X server for the window's top-left width x height area as a ZPixmap image, then
// converts it pixel by pixel into a tightly packed RGBA buffer.
std::vector<unsigned char> ReadWindowPixels(GLFWwindow *window, int width, int height) {
    Display *display = glfwGetX11Display();
    XImage *image = XGetImage(display, glfwGetX11Window(window), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // On failure the result is empty, so a caller can tell it apart from a full buffer of width *
    // height * 4 bytes.
    if (!image) return {};
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Rows are flipped: window row y goes to output row height-1-y, so the top row (y 0)
            // lands last, as in a read of the back buffer.
            unsigned char *out = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            // Masking, then shifting by 16, 8 and 0, takes red, green and blue from bits 16-23,
            // 8-15 and 0-7 of the pixel value.
            out[0] = static_cast<unsigned char>((p & image->red_mask) >> 16);
            out[1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
            out[2] = static_cast<unsigned char>(p & image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return pixels;
}
