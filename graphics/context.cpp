// The graphics context and the module's frame, state and matrix functions:
// the module globals, the per-frame reset, colour/alpha/blend/scissor
// forwarding and the matrix stack with its lazy hand-over to the device.
#include <cmath>

#include "graphics/graphics.h"
#include "graphics/render_step.h"
#include "runtime/numeric.h"

// ---------------------------------------------------------------------------
// Module globals
// ---------------------------------------------------------------------------

gxtkGraphics *bb_graphics_device = nullptr;
// Every state and matrix function below dereferences this pointer without a check, so it must
// point at a context before any of them is called.
c_GraphicsContext *bb_graphics_context = nullptr;
// Set to the device in BeginRender and back to null in EndRender, so a non-null value marks the
// render step; graphics_RenderDevice relies on that.
gxtkGraphics *bb_graphics_renderDevice = nullptr;

// ---------------------------------------------------------------------------
// Constants and helpers
// ---------------------------------------------------------------------------

namespace {

// Message for state and drawing calls outside the render step.
constexpr const char *kOutsideRenderStep =
    "Rendering operations can only be performed inside OnRender";

// Floats per saved matrix.
constexpr int kMatrixFloats = 6;

}  // namespace

// Hands the device to a state or drawing call, first calling Error with kOutsideRenderStep when
// the call comes outside BeginRender and EndRender.
gxtkGraphics *graphics_RenderDevice() {
    if (!bb_graphics_renderDevice) Error(String(kOutsideRenderStep));
    return bb_graphics_renderDevice;
}

// ---------------------------------------------------------------------------
// c_GraphicsContext
// ---------------------------------------------------------------------------

c_GraphicsContext::c_GraphicsContext() : matrixStack(kGraphicsMatrixStackFloats) {}

// All set-up, including the matrix stack's size, happens in the constructor, so this only returns
// the object.
c_GraphicsContext *c_GraphicsContext::m_new() {
    return this;
}

// Marks the context's three object references for the collector.
void c_GraphicsContext::mark() {
    gc_mark_q(defaultFont);
    gc_mark_q(font);
    gc_mark_q(matrixStack);
}

// Matrix changes only set matrixDirty, so the device sees the current matrix only when this runs,
// and then just once per change; it also needs the render step.
int c_GraphicsContext::p_Validate() {
    if (matrixDirty == 1) {
        graphics_RenderDevice()->SetMatrix(a, b, c, d, tx, ty);
        matrixDirty = 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Frame step
// ---------------------------------------------------------------------------

int bb_graphics_SetGraphicsDevice(gxtkGraphics *device) {
    gc_assign(bb_graphics_device, device);
    return 0;
}

int bb_graphics_BeginRender() {
    // Must come before graphics_RenderDevice on the next line, which would otherwise report being
    // outside the render step.
    gc_assign(bb_graphics_renderDevice, bb_graphics_device);
    c_GraphicsContext *ctx = bb_graphics_context;
    gxtkGraphics *device = graphics_RenderDevice();

    // Depth 0 drops any pushes left from the last frame; matrixDirty is 1 so the first p_Validate
    // sends the identity to the device.
    ctx->matrixDepth = 0;
    ctx->a = 1.0f;
    ctx->b = 0.0f;
    ctx->c = 0.0f;
    ctx->d = 1.0f;
    ctx->tx = 0.0f;
    ctx->ty = 0.0f;
    ctx->transformed = 0;
    ctx->matrixDirty = 1;

    // Each value is written to both the context and the device so the two agree from the start of
    // the frame.
    ctx->red = ctx->green = ctx->blue = 255.0f;
    device->SetColor(255.0f, 255.0f, 255.0f);
    ctx->alpha = 1.0f;
    device->SetAlpha(1.0f);
    ctx->blend = bb_graphics_AlphaBlend;
    device->SetBlend(bb_graphics_AlphaBlend);

    // The scissor starts as the whole device, e.g. (0, 0, 640, 480) for a 640 by 480 device.
    int width = device->Width();
    int height = device->Height();
    ctx->scissorX = 0.0f;
    ctx->scissorY = 0.0f;
    ctx->scissorWidth = static_cast<float>(width);
    ctx->scissorHeight = static_cast<float>(height);
    device->SetScissor(0, 0, width, height);
    return 0;
}

int bb_graphics_EndRender() {
    // After this, every state call fails in graphics_RenderDevice until the next BeginRender.
    gc_assign(bb_graphics_renderDevice, static_cast<gxtkGraphics *>(nullptr));
    return 0;
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

int bb_graphics_SetColor(float r, float g, float b) {
    c_GraphicsContext *ctx = bb_graphics_context;
    ctx->red = r;
    ctx->green = g;
    ctx->blue = b;
    graphics_RenderDevice()->SetColor(r, g, b);
    return 0;
}

int bb_graphics_SetAlpha(float alpha) {
    bb_graphics_context->alpha = alpha;
    graphics_RenderDevice()->SetAlpha(alpha);
    return 0;
}

int bb_graphics_SetBlend(int blend) {
    bb_graphics_context->blend = blend;
    graphics_RenderDevice()->SetBlend(blend);
    return 0;
}

// The context keeps the float rectangle, while the device gets each value passed through
// TruncToInt.
int bb_graphics_SetScissor(float x, float y, float width, float height) {
    c_GraphicsContext *ctx = bb_graphics_context;
    ctx->scissorX = x;
    ctx->scissorY = y;
    ctx->scissorWidth = width;
    ctx->scissorHeight = height;
    graphics_RenderDevice()->SetScissor(TruncToInt(x), TruncToInt(y), TruncToInt(width),
                                        TruncToInt(height));
    return 0;
}

// Reads bb_graphics_device rather than the render device, so this works outside the render step
// and gives 0 when no device is set.
int bb_graphics_DeviceWidth() {
    return bb_graphics_device ? bb_graphics_device->Width() : 0;
}

int bb_graphics_DeviceHeight() {
    return bb_graphics_device ? bb_graphics_device->Height() : 0;
}

// ---------------------------------------------------------------------------
// Matrix
// ---------------------------------------------------------------------------

int bb_graphics_SetMatrix(float a, float b, float c, float d, float tx, float ty) {
    c_GraphicsContext *ctx = bb_graphics_context;
    ctx->a = a;
    ctx->b = b;
    ctx->c = c;
    ctx->d = d;
    ctx->tx = tx;
    ctx->ty = ty;
    // transformed is 0 only when gxtkIsIdentity accepts the matrix; the device call waits for
    // p_Validate.
    ctx->transformed = gxtkIsIdentity(a, b, c, d, tx, ty) ? 0 : 1;
    ctx->matrixDirty = 1;
    return 0;
}

// m must hold at least six floats, in the order a, b, c, d, tx, ty.
int bb_graphics_SetMatrix2(Array<float> m) {
    return bb_graphics_SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// The new matrix applies to a point before the current one: with tx 10 set, Scale(2, 2) gives a 2
// and tx 10, so (1, 0) maps to (12, 0).
int bb_graphics_Transform(float ia, float ib, float ic, float id, float itx, float ity) {
    c_GraphicsContext *ctx = bb_graphics_context;
    float a = ia * ctx->a + ib * ctx->c;
    float b = ia * ctx->b + ib * ctx->d;
    float c = ic * ctx->a + id * ctx->c;
    float d = ic * ctx->b + id * ctx->d;
    float tx = itx * ctx->a + ity * ctx->c + ctx->tx;
    float ty = itx * ctx->b + ity * ctx->d + ctx->ty;
    return bb_graphics_SetMatrix(a, b, c, d, tx, ty);
}

int bb_graphics_Transform2(Array<float> m) {
    return bb_graphics_Transform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

int bb_graphics_Translate(float x, float y) {
    return bb_graphics_Transform(1.0f, 0.0f, 0.0f, 1.0f, x, y);
}

// Because pi / 180 is rounded to float, 90 degrees gives a cosine that is near 0 but not exactly
// 0.
int bb_graphics_Rotate(float degrees) {
    // One float multiplication by pi / 180, then sine and cosine in double.
    double angle = static_cast<double>(degrees * kRadiansPerDegreeF);
    float s = static_cast<float>(std::sin(angle));
    float c = static_cast<float>(std::cos(angle));
    return bb_graphics_Transform(c, -s, s, c, 0.0f, 0.0f);
}

int bb_graphics_Scale(float x, float y) {
    return bb_graphics_Transform(x, 0.0f, 0.0f, y, 0.0f, 0.0f);
}

// matrixDepth counts floats, not matrices: at depth 12, two matrices are saved, this push writes
// stack[12..17] and depth becomes 18.
int bb_graphics_PushMatrix() {
    c_GraphicsContext *ctx = bb_graphics_context;
    int sp = ctx->matrixDepth;
    if (sp < 0 || sp + kMatrixFloats > ctx->matrixStack.Length()) {
        Error(String("Matrix stack overflow"));
    }
    Array<float> &stack = ctx->matrixStack;
    stack[sp + 0] = ctx->a;
    stack[sp + 1] = ctx->b;
    stack[sp + 2] = ctx->c;
    stack[sp + 3] = ctx->d;
    stack[sp + 4] = ctx->tx;
    stack[sp + 5] = ctx->ty;
    ctx->matrixDepth = sp + kMatrixFloats;
    return 0;
}

// At depth 0, sp is -6 and the underflow error is raised; otherwise the saved matrix goes back
// through SetMatrix, which recomputes transformed and sets matrixDirty.
int bb_graphics_PopMatrix() {
    c_GraphicsContext *ctx = bb_graphics_context;
    int sp = ctx->matrixDepth - kMatrixFloats;
    if (sp < 0 || sp + kMatrixFloats > ctx->matrixStack.Length()) {
        Error(String("Matrix stack underflow"));
    }
    ctx->matrixDepth = sp;
    Array<float> &stack = ctx->matrixStack;
    return bb_graphics_SetMatrix(stack[sp + 0], stack[sp + 1], stack[sp + 2], stack[sp + 3],
                                 stack[sp + 4], stack[sp + 5]);
}
