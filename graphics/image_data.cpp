// Loading an image file: opened through the file service's path mapping
// and decoded at the file's own number of components. The host's
// LoadImageData hands its work to this.
#include <cstdio>

#include "graphics/image_decode.h"
#include "host/platform/files.h"

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

unsigned char *graphics_LoadImageData(String path, int *width, int *height, int *depth) {
    FILE *file = host_OpenMappedFile(path, "rb");
    if (!file) return nullptr;
    unsigned char *pixels = graphics_DecodeImageFile(file, width, height, depth);
    std::fclose(file);
    // Decoding allocates a lot and a loaded image often replaces an older
    // one: make the next collection a full one.
    gc_force_sweep = true;
    return pixels;
}
