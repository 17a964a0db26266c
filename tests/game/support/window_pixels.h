// The game window's pixels as the X server shows them.
#pragma once

#include <vector>

struct GLFWwindow;

// RGBA bytes of the window's top-left w x h pixels, bottom row first like a
// read of the back buffer (alpha 255); empty when the server gives none.
std::vector<unsigned char> ReadWindowPixels(GLFWwindow *window, int width, int height);
