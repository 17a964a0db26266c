// The image decoder on PNG layouts that encoders rarely write: paletted
// images whose pixels use indices past the end of their palette, at every
// bit depth, plain and interlaced, and the palette and transparency chunks
// around them. No display needed: decoding is pure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/image_decode.h"
#include "tests/graphics/png_chunks.h"

namespace {

using png_chunks::Bytes;
using png_chunks::Chunk;

// ---------------------------------------------------------------------------
// Paletted PNG fixtures
// ---------------------------------------------------------------------------

constexpr int kSide = 16;  // 256 pixels: every 8-bit index once
constexpr int kPalettedColour = 3;
constexpr int kGreyColour = 0;
constexpr int kRgbColour = 2;

struct Rgb {
    unsigned char r, g, b;
};

// Pixel (x, y) of every fixture uses this index, so each run of indices
// covers the whole range of the bit depth.
int IndexAt(int x, int y, int bitDepth) {
    return (y * kSide + x) % (1 << bitDepth);
}

// One row of indices (or grey levels) packed at the bit depth, most
// significant bits first, after the filter byte 0.
void AppendRow(Bytes &raw, const std::vector<int> &values, int bitDepth) {
    raw.push_back(0);
    int acc = 0, bits = 0;
    for (int v : values) {
        acc = (acc << bitDepth) | v;
        bits += bitDepth;
        if (bits == 8) {
            raw.push_back((unsigned char)acc);
            acc = bits = 0;
        }
    }
    if (bits > 0) raw.push_back((unsigned char)(acc << (8 - bits)));
}

// The filtered scanlines of a kSide x kSide image, plain or in the seven
// passes of the interlaced layout.
Bytes Scanlines(int bitDepth, bool interlaced) {
    struct Pass {
        int x0, y0, dx, dy;
    };
    static const Pass kPlain[] = {{0, 0, 1, 1}};
    static const Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass *passes = interlaced ? kAdam7 : kPlain;
    const int count = interlaced ? 7 : 1;
    Bytes raw;
    for (int p = 0; p < count; ++p) {
        for (int y = passes[p].y0; y < kSide; y += passes[p].dy) {
            std::vector<int> row;
            for (int x = passes[p].x0; x < kSide; x += passes[p].dx) {
                row.push_back(IndexAt(x, y, bitDepth));
            }
            AppendRow(raw, row, bitDepth);
        }
    }
    return raw;
}

// The scanlines of a kSide x kSide RGB image, filter byte 0 on each row.
Bytes RgbScanlines() {
    Bytes raw;
    for (int y = 0; y < kSide; ++y) {
        raw.push_back(0);
        for (int x = 0; x < kSide; ++x)
            raw.insert(raw.end(), {(unsigned char)x, (unsigned char)y, 3});
    }
    return raw;
}

Bytes Png(int bitDepth, int colourType, bool interlaced, const std::vector<Rgb> &palette,
          const Bytes &alpha) {
    Bytes png = png_chunks::Signature();
    auto add = [&png](const Bytes &chunk) { png.insert(png.end(), chunk.begin(), chunk.end()); };
    add(Chunk("IHDR", png_chunks::HeaderData(kSide, kSide, bitDepth, colourType, interlaced)));
    Bytes plte;
    for (const Rgb &c : palette) plte.insert(plte.end(), {c.r, c.g, c.b});
    if (!palette.empty() || colourType == kPalettedColour) add(Chunk("PLTE", plte));
    if (!alpha.empty()) add(Chunk("tRNS", alpha));
    const Bytes raw = colourType == kRgbColour ? RgbScanlines() : Scanlines(bitDepth, interlaced);
    add(Chunk("IDAT", png_chunks::ZlibStored(raw)));
    add(Chunk("IEND", {}));
    return png;
}

std::vector<Rgb> Palette(int entries) {
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i) {
        palette.push_back({(unsigned char)(200 + i), (unsigned char)(10 * i + 5), 77});
    }
    return palette;
}

// What every pixel must decode to: the palette entry, or opaque black past
// the end of the palette; the alpha from tRNS where it has an entry.
Bytes Expected(int bitDepth, const std::vector<Rgb> &palette, const Bytes &alpha) {
    const int depth = alpha.empty() ? 3 : 4;
    Bytes out;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = std::size_t(IndexAt(x, y, bitDepth));
            const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
            out.insert(out.end(), {c.r, c.g, c.b});
            if (depth == 4) out.push_back(i < alpha.size() ? alpha[i] : 255);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Decoding over a dirty stack
// ---------------------------------------------------------------------------

struct Decoded {
    bool ok = false;
    int width = 0, height = 0, depth = 0;
    Bytes pixels;
};

// Fills the stack below the caller with a byte pattern, where the
// decoder's frames (and its palette buffer) will lie next.
__attribute__((noinline)) void DirtyStack(unsigned char pattern) {
    unsigned char junk[256 * 1024];
    std::memset(junk, pattern, sizeof junk);
    asm volatile("" : : "r"(junk) : "memory");
}

__attribute__((noinline)) Decoded DecodeAfter(unsigned char pattern, const Bytes &png) {
    DirtyStack(pattern);
    Decoded d;
    unsigned char *pixels =
        graphics_DecodeImage(png.data(), png.size(), &d.width, &d.height, &d.depth);
    if (!pixels) return d;
    d.ok = true;
    d.pixels.assign(pixels, pixels + std::size_t(d.width) * d.height * d.depth);
    std::free(pixels);
    return d;
}

const unsigned char kPatterns[] = {0xa5, 0x5a, 0xff};

// ---------------------------------------------------------------------------
// Indices past the palette
// ---------------------------------------------------------------------------

TEST(ImageDecodeTest, IndicesPastThePaletteDecodeAsOpaqueBlack) {
    struct Case {
        int bitDepth;
        int entries;  // fewer than the largest index needs
        Bytes alpha;
    };
    const Case cases[] = {
        {1, 1, {}},
        {2, 2, {}},
        {4, 2, {}},
        {8, 2, {}},
        {8, 255, {}},
        // Transparency for the first entries only: the rest stay opaque.
        {4, 3, {0, 128}},
        {8, 3, {9}},
    };
    for (const Case &c : cases) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.bitDepth << "-bit, " << c.entries << " entries"
                                            << (c.alpha.empty() ? "" : ", tRNS")
                                            << (interlaced ? ", interlaced" : ""));
            const std::vector<Rgb> palette = Palette(c.entries);
            const Bytes png = Png(c.bitDepth, kPalettedColour, interlaced, palette, c.alpha);
            const Bytes expected = Expected(c.bitDepth, palette, c.alpha);
            for (unsigned char pattern : kPatterns) {
                SCOPED_TRACE(testing::Message() << "stack pattern " << int(pattern));
                Decoded d = DecodeAfter(pattern, png);
                ASSERT_TRUE(d.ok);
                EXPECT_EQ(d.width, kSide);
                EXPECT_EQ(d.height, kSide);
                ASSERT_EQ(d.depth, c.alpha.empty() ? 3 : 4);
                EXPECT_EQ(d.pixels, expected);
            }
        }
    }
}

TEST(ImageDecodeTest, FullPaletteDecodesAsItStands) {
    const std::vector<Rgb> palette = Palette(256);
    const Bytes png = Png(8, kPalettedColour, false, palette, {});
    Decoded d = DecodeAfter(0xa5, png);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, Expected(8, palette, {}));
}

// ---------------------------------------------------------------------------
// Palette and transparency chunks the decoder refuses or ignores
// ---------------------------------------------------------------------------

TEST(ImageDecodeTest, PaletteChunksThatMakeAnImageUndecodable) {
    struct Case {
        const char *name;
        Bytes png;
    };
    const Case cases[] = {
        {"tRNS longer than the palette", Png(8, kPalettedColour, false, Palette(2), {1, 2, 3})},
        {"tRNS longer than a palette that is later widened",
         Png(2, kPalettedColour, true, Palette(1), {1, 2})},
        {"empty palette", Png(8, kPalettedColour, false, {}, {})},
        {"no palette at all",
         [] {
             Bytes png = png_chunks::Signature();
             for (const Bytes &chunk :
                  {Chunk("IHDR", png_chunks::HeaderData(kSide, kSide, 8, kPalettedColour, 0)),
                   Chunk("IDAT", png_chunks::ZlibStored(Scanlines(8, false))), Chunk("IEND", {})}) {
                 png.insert(png.end(), chunk.begin(), chunk.end());
             }
             return png;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeAfter(0xa5, c.png).ok);
    }
}

TEST(ImageDecodeTest, PaletteInAnImageWithoutIndicesIsIgnored) {
    // Grey levels 0..255 with a short suggested palette: still grey.
    Decoded grey = DecodeAfter(0xa5, Png(8, kGreyColour, false, Palette(2), {}));
    ASSERT_TRUE(grey.ok);
    ASSERT_EQ(grey.depth, 1);
    for (int i = 0; i < kSide * kSide; ++i) ASSERT_EQ(grey.pixels[std::size_t(i)], i);

    // A true-colour image's colour key (6 bytes) may be longer than its
    // suggested palette (1 entry): it is not a palette's transparency.
    const Bytes key = {0, 1, 0, 2, 0, 3};
    Decoded with = DecodeAfter(0xa5, Png(8, kRgbColour, false, Palette(1), key));
    Decoded without = DecodeAfter(0x5a, Png(8, kRgbColour, false, {}, key));
    ASSERT_TRUE(with.ok);
    ASSERT_TRUE(without.ok);
    EXPECT_EQ(with.depth, 4);
    EXPECT_EQ(with.pixels, without.pixels);
    const std::size_t keyed = (2 * kSide + 1) * 4;  // pixel (1, 2) matches the key
    EXPECT_EQ(with.pixels[keyed + 3], 0);
    EXPECT_EQ(with.pixels[3], 255);
}

}  // namespace
