#pragma once

#include "Engine/Math.h"
#include "Engine/Texture.h"

#include <vector>

namespace ke
{

struct Vertex
{
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

enum class Blend
{
    Alpha,
    Additive,
};

// Draws quads in design coordinates with OpenGL ES 2 in the context that the host made current. Quads that
// share a texture, a blend and a clip rectangle go out in one draw call.
class Renderer
{
public:
    Renderer();
    ~Renderer();

    // Builds the shader and buffers; again after the context was lost.
    void createResources();
    void forgetResources();

    void begin(int framebufferWidth, int framebufferHeight, Size design);
    void end();

    void drawQuad(const Texture& texture, const Vertex (&quad)[4], Blend blend = Blend::Alpha);
    // A solid rectangle given by four corners in design coordinates.
    void drawSolid(const Texture& white, const Vec2 (&corners)[4], Color4 color);

    // Drawing is limited to the intersection of every rectangle pushed (design coordinates).
    void pushClip(Rect rect);
    void popClip();

    // Off, frames are built and counted as usual but nothing reaches GL: what the processor's share of a frame
    // costs, for the benchmark.
    void setSubmitting(bool on) { submitting_ = on; }

    int drawCalls() const { return drawCalls_; }
    int quadCount() const { return quads_; }
    // The area that the frame's quads cover, counted once for each quad, in design units.
    double coveredArea() const { return area_; }
    Size design() const { return design_; }

private:
    void flush();
    void applyClip();

    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    int projectionLocation_ = -1;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    Size design_;

    std::vector<Vertex> vertices_;
    const Texture* texture_ = nullptr;
    Blend blend_ = Blend::Alpha;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
    double area_ = 0;
    bool submitting_ = true;
};

} // namespace ke
