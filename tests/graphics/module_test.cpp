// The graphics module over a real device: the per-frame reset and lazy
// matrix, the matrix functions, images cut into frames with flags and
// handles, grabbing with row wrapping, the fatal grab error, and the font.
#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/graphics/gl_env.h"

namespace {

using ModuleTest = GraphicsTest;

// A w x h RGBA sheet whose pixel (x, y) is (x, y, 0, 255).
std::string GradientSheet(const std::string &name, int w, int h) {
    // Each pixel stores its own coordinates cast to unsigned char, so a sheet wider or taller than
    // 256 wraps: x 260 stores red 4. Tests read sheet positions back from the drawn colours.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {(unsigned char)x, (unsigned char)y, 0, 255});
    }
    // The string returned by WritePng is passed on as the file's path, which Load and
    // bb_graphics_LoadImage open.
    return WritePng(name, w, h, 4, rgba);
}

// A thin wrapper, so tests can pass a std::string path; frames and flags go to the loader
// unchanged, and a file the loader rejects comes back as null.
c_Image *Load(const std::string &path, int frames, int flags) {
    return bb_graphics_LoadImage(String(path.c_str()), frames, flags);
}

std::vector<std::pair<int, int>> FramesOf(c_Image *image) {
    std::vector<std::pair<int, int>> out;
    // Lists frames in the image's own order as (x, y) sheet positions, so a whole layout can be
    // compared against one vector literal.
    for (int i = 0; i < image->frames.Length(); ++i) {
        out.emplace_back(image->frames[i]->x, image->frames[i]->y);
    }
    return out;
}

// Where the current context matrix takes (x, y).
std::pair<float, float> Map(float x, float y) {
    c_GraphicsContext *g = bb_graphics_context;
    // The context holds a 2D affine matrix applied as x' = a·x + c·y + tx, y' = b·x + d·y + ty.
    // After Translate(10, 0) and Rotate(90) it is a=0, b=-1, c=1, d=0, tx=10, so (1, 0) maps to
    // (10, -1).
    return {g->a * x + g->c * y + g->tx, g->b * x + g->d * y + g->ty};
}

// ---------------------------------------------------------------------------
// Frame step and matrix
// ---------------------------------------------------------------------------

TEST_F(ModuleTest, BeginRenderResetsDeviceStateAndSendsIdentityOnce) {
    // The device frame is started and dirtied directly, bypassing the module, so each expectation
    // after bb_graphics_BeginRender shows one piece of state it put back: colour, scissor and the
    // current render device.
    device->BeginRender();
    device->SetColor(1, 2, 3);
    device->SetAlpha(0.25f);
    device->SetMatrix(3, 0, 0, 3, 7, 7);
    glEnable(GL_SCISSOR_TEST);
    bb_graphics_BeginRender();
    EXPECT_EQ(bb_graphics_renderDevice, device);
    EXPECT_EQ(device->packedColor, 0xffffffffu);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(device->transformed) << "the matrix is sent lazily";

    // The first draw sends the pending identity matrix, which clears the device's transformed flag
    // and the context's dirty flag.
    bb_graphics_DrawRect(0, 0, 1, 1);
    EXPECT_FALSE(device->transformed);
    EXPECT_EQ(bb_graphics_context->matrixDirty, 0);
    // The device matrix is changed behind the module's back. Because the context matrix is not
    // dirty, the next draw sends nothing, and the device stays transformed.
    device->SetMatrix(3, 0, 0, 3, 7, 7);
    bb_graphics_DrawRect(0, 0, 1, 1);
    EXPECT_TRUE(device->transformed) << "an unchanged matrix is not sent again";
    EndFrame();
    EXPECT_EQ(bb_graphics_renderDevice, nullptr);
}

TEST_F(ModuleTest, TranslateThenRotateMapsAsLocalCoordinates) {
    BeginFrame();
    bb_graphics_Translate(10, 0);
    bb_graphics_Rotate(90);
    auto p = Map(1, 0);
    EXPECT_NEAR(p.first, 10, 1e-5);
    EXPECT_NEAR(p.second, -1, 1e-5);
    EXPECT_EQ(bb_graphics_context->transformed, 1);

    bb_graphics_PushMatrix();
    // With the turned matrix (a=0, b=-1, c=1, d=0, tx=10), Scale(2, 3) gives b=-2, c=3, so (1, 1)
    // maps to (13, -2).
    bb_graphics_Scale(2, 3);
    p = Map(1, 1);
    EXPECT_NEAR(p.first, 13, 1e-5);
    EXPECT_NEAR(p.second, -2, 1e-5);
    // PopMatrix restores the matrix saved by PushMatrix, so the scale is undone and the earlier
    // mapping holds again.
    bb_graphics_PopMatrix();
    p = Map(1, 0);
    EXPECT_NEAR(p.second, -1, 1e-5);

    // Setting the identity clears the transformed flag.
    bb_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
    EXPECT_EQ(bb_graphics_context->transformed, 0);
    const float m[] = {1, 0, 0, 1, 5, 6};
    // Each Transform2 call with this pure translation adds (5, 6), so two calls move the origin to
    // (10, 12).
    bb_graphics_Transform2(Array<float>(m, 6));
    bb_graphics_Transform2(Array<float>(m, 6));
    EXPECT_EQ(Map(0, 0), std::make_pair(10.0f, 12.0f));
    EndFrame();
}

TEST_F(ModuleTest, RotateConvertsDegreesWithOneFloatMultiplication) {
    // degrees * 0.017453292f in float, then sine and cosine in double: at
    // 10 and 271.5 degrees multiplying by pi and dividing by 180 instead
    // would change the last bit of the matrix.
    for (float degrees : {10.0f, 271.5f, 45.0f, -60.0f}) {
        SCOPED_TRACE(degrees);
        BeginFrame();
        bb_graphics_Rotate(degrees);
        // The expected values repeat the module's arithmetic: a float product, widened to double
        // only for sin and cos.
        const double angle = static_cast<double>(degrees * 0.017453292f);
        const float s = static_cast<float>(std::sin(angle));
        const float c = static_cast<float>(std::cos(angle));
        const c_GraphicsContext *g = bb_graphics_context;
        EXPECT_EQ(g->a, c);
        // The sign convention puts -sin in b and +sin in c, which is why Rotate(90) earlier sent
        // (1, 0) to a negative y.
        EXPECT_EQ(g->b, -s);
        EXPECT_EQ(g->c, s);
        EXPECT_EQ(g->d, c);
        EndFrame();
    }
}

TEST_F(ModuleTest, StateFunctionsReachTheDeviceAtOnce) {
    BeginFrame();
    bb_graphics_SetColor(255, 0, 0);
    bb_graphics_SetAlpha(0.5f);
    // The packed form keeps alpha in the top byte and premultiplied red in the low byte: 255 × 0.5
    // = 127.5 is stored as 127, which is 0x7f.
    EXPECT_EQ(device->packedColor, 0x7f00007fu);
    // GL counts scissor rows from the bottom. The box is truncated to (10, 20, 30, 40) and its y
    // becomes Height − (20 + 40). The context keeps the unrounded 10.7.
    bb_graphics_SetScissor(10.7f, 20.2f, 30.9f, 40.5f);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], device->Height() - 60);
    EXPECT_EQ(box[2], 30);
    EXPECT_EQ(box[3], 40);
    EXPECT_EQ(bb_graphics_context->scissorX, 10.7f);

    // A scissor that covers the whole device turns the GL scissor test off, rather than setting a
    // full-size box.
    bb_graphics_SetScissor(0, 0, float(bb_graphics_DeviceWidth()),
                           float(bb_graphics_DeviceHeight()));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Alpha goes back to 1 so the red rect is read back fully opaque.
    bb_graphics_SetAlpha(1);
    bb_graphics_Cls(0, 0, 0);
    bb_graphics_DrawRect(0, 0, 3, 1);  // red top row
    Array<int> pixels(6);
    bb_graphics_ReadPixels(pixels, 0, 0, 3, 2, 0, 0);  // pitch 0: rows 3 apart
    // pixels[2] is (2, 0) on the red row, and pixels[3] is (0, 1), still black from Cls. Both are
    // read back as ARGB.
    EXPECT_EQ(std::uint32_t(pixels[2]), 0xffff0000u);
    EXPECT_EQ(std::uint32_t(pixels[3]), 0xff000000u);
    EndFrame();
}

// The module's interface that the game never calls: the array forms of the
// matrix calls, the additive blend and choosing the device.
TEST_F(ModuleTest, TheInterfaceTheGameLeavesUnusedWorks) {
    BeginFrame();
    Array<float> m(6);
    const float values[6] = {2, 0, 0, 3, 10, 20};
    for (int i = 0; i < 6; ++i) m[i] = values[i];
    // The array [2, 0, 0, 3, 10, 20] is a, b, c, d, tx, ty, so (1, 1) maps to (2 + 10, 3 + 20).
    bb_graphics_SetMatrix2(m);
    EXPECT_EQ(Map(1, 1), std::make_pair(12.0f, 23.0f));
    // Composing with itself gives a=4, d=9, tx = 2·10 + 10 = 30 and ty = 3·20 + 20 = 80, so (1, 1)
    // maps to (34, 89).
    bb_graphics_Transform2(m);  // the same matrix again, applied locally
    EXPECT_EQ(Map(1, 1), std::make_pair(34.0f, 89.0f));

    // Additive blending sets the GL blend factors to GL_ONE for both source and destination.
    bb_graphics_SetBlend(bb_graphics_AdditiveBlend);
    EXPECT_EQ(device->blendMode, kGxtkBlendAdditive);
    GLint source = 0, dest = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &dest);
    EXPECT_EQ(source, GL_ONE);
    EXPECT_EQ(dest, GL_ONE);
    bb_graphics_SetBlend(bb_graphics_AlphaBlend);
    EXPECT_EQ(device->blendMode, kGxtkBlendAlpha);
    EndFrame();

    gxtkGraphics *const current = bb_graphics_device;
    gxtkGraphics *other = new gxtkGraphics;
    bb_graphics_SetGraphicsDevice(other);
    EXPECT_EQ(bb_graphics_device, other);
    // The fixture's device is put back so the rest of this test run keeps drawing to it.
    bb_graphics_SetGraphicsDevice(current);
}

// Runs a call in a child whose stdin is empty, so a runtime error's
// debugger prompt ends the process at once, with its report on stderr.
template <class F>
void InChild(F call) {
    // Reading from /dev/null gives the debugger prompt an immediate end of input. stdout is joined
    // to stderr, where EXPECT_EXIT matches its pattern.
    std::freopen("/dev/null", "r", stdin);
    dup2(2, 1);
    call();
    // A call that raises no error ends the child with code 0, which the passing cases check for.
    std::exit(0);
}

TEST_F(ModuleTest, CallerMistakesEndWithARuntimeError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the GL driver runs threads
    // No BeginFrame has run, so a draw outside a frame ends the child with code 255.
    EXPECT_EXIT(
        InChild([] { bb_graphics_DrawRect(0, 0, 1, 1); }), testing::ExitedWithCode(255),
        "Vantix Runtime Error : Rendering operations can only be performed inside OnRender");
    EXPECT_EXIT(InChild([] {
                    // 33 pushes overflow the stack. The last case shows 32 still fit, so the stack
                    // holds 32 saved matrices.
                    for (int i = 0; i < 33; ++i) bb_graphics_PushMatrix();
                }),
                testing::ExitedWithCode(255), "Vantix Runtime Error : Matrix stack overflow");
    // A pop with nothing pushed is an underflow.
    EXPECT_EXIT(InChild([] { bb_graphics_PopMatrix(); }), testing::ExitedWithCode(255),
                "Vantix Runtime Error : Matrix stack underflow");
    EXPECT_EXIT(InChild([] {
                    for (int i = 0; i < 32; ++i) bb_graphics_PushMatrix();
                    for (int i = 0; i < 32; ++i) bb_graphics_PopMatrix();
                }),
                testing::ExitedWithCode(0), "")
        << "32 saved matrices fit";
}

// ---------------------------------------------------------------------------
// Drawing images
// ---------------------------------------------------------------------------

// The quad the last image draw stored, as four corners.
std::vector<std::pair<float, float>> LastQuad(gxtkGraphics *device) {
    std::vector<std::pair<float, float>> out;
    // Each stored image draw adds four vertices and raises batchCount by one, so the last quad
    // starts at (batchCount − 1) × 4. At least one draw must have been batched.
    int first = (device->batchCount - 1) * 4;
    for (int i = 0; i < 4; ++i)
        out.emplace_back(device->vertices[first + i].x, device->vertices[first + i].y);
    return out;
}

TEST_F(ModuleTest, DrawImage2WithoutRotationOrScaleDrawsLikeDrawImage) {
    // A 20 × 10 sheet cut into two frames gives 10 × 10 frames, with the centre handle at (5, 5).
    // Frame 1 drawn at (50, 40) therefore has its first corner at (45, 35).
    c_Image *image = Load(GradientSheet("pair.png", 20, 10), 2, c_Image::CenterHandle);
    ASSERT_NE(image, nullptr);
    BeginFrame();
    bb_graphics_DrawImage(image, 50, 40, 1);
    auto plain = LastQuad(device);
    // Rotation 0 and scale 1 × 1 must give the same corners as the plain draw, up to float
    // rounding.
    bb_graphics_DrawImage2(image, 50, 40, 0, 1, 1, 1);
    auto turned = LastQuad(device);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(turned[i].first, plain[i].first, 1e-4) << "corner " << i;
        EXPECT_NEAR(turned[i].second, plain[i].second, 1e-4) << "corner " << i;
    }
    EXPECT_EQ(plain[0], std::make_pair(45.0f, 35.0f));
    EXPECT_EQ(device->batchCount, 2) << "both draws share one batch";
    EndFrame();
}

TEST_F(ModuleTest, HandleLandsOnTheTransformedPosition) {
    c_Image *image = Load(GradientSheet("ten.png", 10, 10), 1, c_Image::CenterHandle);
    ASSERT_NE(image, nullptr);
    BeginFrame();
    bb_graphics_Translate(100, 50);
    bb_graphics_Scale(2, 2);
    // The handle (5, 5) goes through the matrix too. The local corner (15, 25) becomes (100 +
    // 2·15, 50 + 2·25) = (130, 100), and (25, 35) becomes (150, 120).
    bb_graphics_DrawImage(image, 20, 30, 0);
    EXPECT_EQ(LastQuad(device)[0], std::make_pair(130.0f, 100.0f));
    EXPECT_EQ(LastQuad(device)[2], std::make_pair(150.0f, 120.0f));

    // Turning about the handle keeps the frame centred on (x, y).
    bb_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
    // Rotation 33 with uneven scale 1.5 × 0.5 still leaves the average of the four corners on
    // (200, 100).
    bb_graphics_DrawImage2(image, 200, 100, 33, 1.5f, 0.5f, 0);
    float cx = 0, cy = 0;
    for (auto corner : LastQuad(device)) {
        cx += corner.first / 4;
        cy += corner.second / 4;
    }
    EXPECT_NEAR(cx, 200, 1e-3);
    EXPECT_NEAR(cy, 100, 1e-3);
    EndFrame();
}

TEST_F(ModuleTest, FramesDrawTheirOwnPartOfTheSheet) {
    // With PadX, each 20-pixel cell loses a column on either side. Frame 3 covers sheet x 61 to
    // 78, so its screen pixel (0, 0) has red 61 and (17, 19) has red 78, green 19.
    c_Image *image = Load(GradientSheet("frames.png", 100, 20), 5, c_Image::PadX);
    ASSERT_NE(image, nullptr);
    BeginFrame();
    bb_graphics_Cls(0, 0, 255);
    bb_graphics_DrawImage(image, 0, 0, 3);
    std::uint32_t first = PixelAt(0, 0), last = PixelAt(17, 19);
    EXPECT_EQ(RedOf(first), 61);
    EXPECT_EQ(GreenOf(first), 0);
    EXPECT_EQ(RedOf(last), 78);
    EXPECT_EQ(GreenOf(last), 19);
    // Screen column 18 keeps the blue Cls colour, 0xff0000ff.
    EXPECT_EQ(PixelAt(18, 0), 0xff0000ffu) << "padded frames are two pixels narrower";
    EndFrame();
}

// ---------------------------------------------------------------------------
// Frames and flags
// ---------------------------------------------------------------------------

TEST_F(ModuleTest, StripFramesFollowPaddingAndHandleFlags) {
    std::string sheet = GradientSheet("strip100x20.png", 100, 20);
    // Five 20-wide cells in a 100-wide sheet. PadX starts each frame one pixel in and makes it 18
    // wide.
    c_Image *padded = Load(sheet, 5, c_Image::PadX);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(FramesOf(padded),
              (std::vector<std::pair<int, int>>{{1, 0}, {21, 0}, {41, 0}, {61, 0}, {81, 0}}));
    EXPECT_EQ(padded->width, 18);
    EXPECT_EQ(padded->height, 20);

    // The centre handle is half the padded size, (18/2, 20/2).
    c_Image *centred = Load(sheet, 5, c_Image::PadX | c_Image::CenterHandle);
    EXPECT_EQ(centred->handleX, 9);
    EXPECT_EQ(centred->handleY, 10);
    EXPECT_EQ(centred->flags, c_Image::PadX) << "centring is done once and its bit cleared";

    // Padding on both axes trims one pixel from each edge, so a 100 × 20 sheet gives a 98 × 18
    // frame at (1, 1).
    c_Image *both = Load(sheet, 1, c_Image::PadX | c_Image::PadY);
    EXPECT_EQ(FramesOf(both), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(both->width, 98);
    EXPECT_EQ(both->height, 18);

    // Only an unpadded single-frame load gets WholeSurface. Padding or more than one frame leaves
    // it off, whatever the caller passed.
    EXPECT_EQ(Load(sheet, 1, 0)->flags, c_Image::WholeSurface);
    EXPECT_EQ(Load(sheet, 1, c_Image::PadX)->flags, c_Image::PadX);
    EXPECT_EQ(Load(sheet, 2, 0)->flags, 0);
    EXPECT_EQ(Load(sheet, 1, c_Image::WholeSurface | c_Image::PadX)->flags, c_Image::PadX)
        << "WholeSurface from a caller is not trusted";
}

TEST_F(ModuleTest, GrabWrapsToTheLeftEdgeOfTheNextRow) {
    c_Image *sheet = Load(GradientSheet("sheet100x80.png", 100, 80), 1, 0);
    ASSERT_NE(sheet, nullptr);
    // Three 40 × 40 frames from (60, 0). A second frame at x 100 would pass the 100-wide edge, so
    // it wraps to (0, 40). The third follows at (40, 40).
    c_Image *grabbed = sheet->p_GrabImage(60, 0, 40, 40, 3, 0);
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(FramesOf(grabbed), (std::vector<std::pair<int, int>>{{60, 0}, {0, 40}, {40, 40}}));
    // The grabbed image shares the sheet's surface and records the sheet as its source, instead of
    // loading a new one.
    EXPECT_EQ(grabbed->source, sheet);
    EXPECT_EQ(grabbed->surface, sheet->surface);
    EXPECT_EQ(grabbed->flags, 0);

    // Frames are placed relative to the source's own first frame.
    c_Image *padded = Load(GradientSheet("sheet-padded.png", 100, 80), 1, c_Image::PadX);
    // The padded sheet's only frame starts at (1, 0), so every grabbed frame is offset by that one
    // pixel.
    EXPECT_EQ(FramesOf(padded->p_GrabImage(0, 0, 40, 40, 2, 0)),
              (std::vector<std::pair<int, int>>{{1, 0}, {41, 0}}));

    c_Image *strip = Load(GradientSheet("two.png", 100, 80), 2, 0);
    EXPECT_EQ(strip->p_GrabImage(0, 0, 10, 10, 1, 0), nullptr) << "only one-frame images grab";

    // The file name is the one written above under FixtureDir(). LoadImage2 loads it as one frame,
    // then grabs 50 × 40 cells, wrapping into a 2 × 2 grid. The centre handle is 50/2 = 25.
    c_Image *cells = bb_graphics_LoadImage2(
        String(FixtureDir().c_str()) + String("sheet100x80.png"), 50, 40, 4, c_Image::CenterHandle);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(FramesOf(cells),
              (std::vector<std::pair<int, int>>{{0, 0}, {50, 0}, {0, 40}, {50, 40}}));
    EXPECT_EQ(cells->handleX, 25);
    EXPECT_NE(cells->source, nullptr);
    EXPECT_EQ(cells->source->frames.Length(), 1);
}

void GrabOutside(c_Image *sheet, int x, int y, int w, int h, int count) {
    // The lambda captures by value, so the child runs the grab with its own copies of the
    // arguments.
    InChild([=] { sheet->p_GrabImage(x, y, w, h, count, 0); });
}

TEST_F(ModuleTest, GrabOutsideTheSheetIsAFatalError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the GL driver runs threads
    c_Image *sheet = Load(GradientSheet("sheet100x80.png", 100, 80), 1, 0);
    ASSERT_NE(sheet, nullptr);
    const char *report = "Vantix Runtime Error : Image frame outside surface";
    // A frame from y 60 that is 40 tall reaches y 100, past the 80-pixel height.
    EXPECT_EXIT(GrabOutside(sheet, 0, 60, 40, 40, 1), testing::ExitedWithCode(255), report);
    // 101 is one pixel wider than the 100-pixel sheet.
    EXPECT_EXIT(GrabOutside(sheet, 0, 0, 101, 10, 1), testing::ExitedWithCode(255), report);
    // Two rows of two 40 × 40 frames fit in 100 × 80, so the fifth frame lands outside.
    EXPECT_EXIT(GrabOutside(sheet, 0, 0, 40, 40, 5), testing::ExitedWithCode(255), report);
    // Frames at (0, 40) and (50, 40), each 50 × 40, end exactly at the right and bottom edges.
    EXPECT_EXIT(GrabOutside(sheet, 0, 40, 50, 40, 2), testing::ExitedWithCode(0), "")
        << "two frames that just fit";
}

// ---------------------------------------------------------------------------
// Font
// ---------------------------------------------------------------------------

TEST_F(ModuleTest, DefaultFontLoadsFromTheDataFolderOnce) {
    c_GraphicsContext *g = bb_graphics_context;
    // No data folder in the test's working directory: no font, first char 32.
    bb_graphics_SetFont(nullptr, 65);
    EXPECT_EQ(g->font, nullptr);
    EXPECT_EQ(g->firstChar, 32);

    c_Image *mine = Load(GradientSheet("mine.png", 30, 10), 3, 0);
    // A caller's own font keeps the firstChar that was passed with it.
    bb_graphics_SetFont(mine, 65);
    EXPECT_EQ(g->font, mine);
    EXPECT_EQ(g->firstChar, 65);

    // The working directory is saved because the default font is looked up in a data folder
    // relative to it.
    std::string cwd(4096, '\0');
    ASSERT_NE(getcwd(&cwd[0], cwd.size()), nullptr);
    std::string data = FixtureDir() + "data";
    // mkdir may fail because the folder already exists; the font file is written either way.
    mkdir(data.c_str(), 0755);
    // 96 cells of 10 pixels make a 960-wide sheet, so red wraps after x 255. Only the frame layout
    // is checked here.
    GradientSheet("data/zuno_font.png", 96 * 10, 12);
    ASSERT_EQ(chdir(FixtureDir().c_str()), 0);
    bb_graphics_SetFont(nullptr, 0);
    // The directory is restored before any ASSERT, because an ASSERT failure returns early and
    // would leave later tests in the fixture folder.
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_NE(g->font, nullptr);
    EXPECT_EQ(g->font, g->defaultFont);
    EXPECT_EQ(g->firstChar, 32);
    // The default font is cut into 96 padded frames. Frame 1 starts at 10 + 1 = 11 and is 10 − 2 =
    // 8 wide.
    EXPECT_EQ(g->font->frames.Length(), 96);
    EXPECT_EQ(g->font->width, 8);
    EXPECT_EQ(g->font->frames[1]->x, 11);

    c_Image *loaded = g->defaultFont;
    bb_graphics_SetFont(mine, 33);
    bb_graphics_SetFont(nullptr, 0);
    // A second null SetFont reuses the stored defaultFont instead of reading the file again.
    EXPECT_EQ(g->font, loaded) << "loaded once, then reused";
}

}  // namespace
