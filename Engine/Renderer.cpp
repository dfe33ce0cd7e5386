/*
 * Batches quads into a vertex buffer and sends them with one shader program. Call begin, then
 * draws and clips, then end: begin resets the counters and the GL state, and end sends what is
 * still queued. drawQuad queues while texture and blend stay the same and flushes when they change
 * or the batch is full; a clip change flushes too. With submitting_ off, queueing and counting go
 * on, but flush and applyClip return before their GL calls.
 */
#include "Engine/Renderer.h"

#include "Engine/Log.h"

#include <GLES2/gl2.h>
#include <cmath>

namespace ke
{
namespace
{
// At four vertices each this makes 16384, so the highest index, 16383, fits the 16-bit index type.
constexpr size_t kMaxQuads = 4096;

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main()
{
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main()
{
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

unsigned compile(unsigned kind, const char* source)
{
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // A failure is only logged; the shader name is returned all the same.
    if (!ok)
    {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        logError("shader does not compile: {}", info);
    }
    return shader;
}

// GL takes an offset into the bound vertex buffer where it would take a pointer.
const void* bufferOffset(size_t offset)
{
    return reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr)
}
} // namespace

Renderer::Renderer()
{
    vertices_.reserve(kMaxQuads * 4);
}

Renderer::~Renderer()
{
    if (program_)
    {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
}

void Renderer::forgetResources()
{
    // The names belonged to the lost context, so they are dropped without glDelete calls. A zero
    // program_ makes the next begin build them again and the destructor skip them.
    program_ = 0;
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
}

void Renderer::createResources()
{
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations must be bound before linking to take effect; begin uses the same numbers 0, 1 and
    // 2.
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    projectionLocation_ = glGetUniformLocation(program_, "u_projection");

    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    // Quad 1 has base 4 and gives 4 5 6 and 6 5 7. The pattern does not depend on what is drawn,
    // so it is uploaded once.
    for (uint16_t q = 0; q < kMaxQuads; ++q)
    {
        const uint16_t base = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(base + i));
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<long>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<long>(kMaxQuads * 4 * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
}

void Renderer::begin(int framebufferWidth, int framebufferHeight, Size design)
{
    if (!program_)
        createResources();
    framebufferWidth_ = framebufferWidth;
    framebufferHeight_ = framebufferHeight;
    design_ = design;
    drawCalls_ = 0;
    quads_ = 0;
    area_ = 0;
    clips_.clear();
    texture_ = nullptr;
    if (!submitting_)
        return;

    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor box, so a clip left over from before would keep part of the old
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program_);
    // Design units to clip space: the design area is stretched over the whole framebuffer.
    const float sx = 2.0f / design.width, sy = 2.0f / design.height;
    // Written column by column, as GL reads it. With a design width of 800, sx is 0.0025 and x =
    // 600 becomes 0.5.
    const float projection[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), bufferOffset(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), bufferOffset(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), bufferOffset(offsetof(Vertex, r)));
}

void Renderer::end()
{
    flush();
}

void Renderer::drawQuad(const Texture& texture, const Vertex (&quad)[4], Blend blend)
{
    // texture_ is a plain pointer that flush reads, so a texture must live until its batch has
    // gone out.
    if (&texture != texture_ || blend != blend_ || vertices_.size() >= kMaxQuads * 4)
    {
        flush();
        texture_ = &texture;
        blend_ = blend;
    }
    vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
    ++quads_;
    // The two triangles that the index buffer makes of a quad: 0 1 2 and 2 1 3.
    const auto triangle = [&](int a, int b, int c)
    {
        // Half the cross product; abs makes the winding irrelevant, so mirrored quads count too.
        return std::abs((quad[b].x - quad[a].x) * (quad[c].y - quad[a].y) -
                        (quad[c].x - quad[a].x) * (quad[b].y - quad[a].y)) /
               2;
    };
    area_ += triangle(0, 1, 2) + triangle(2, 1, 3);
}

void Renderer::drawSolid(const Texture& white, const Vec2 (&corners)[4], Color4 color)
{
    Vertex quad[4];
    // One texture point for all corners gives an even colour across the quad.
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners[i].x, corners[i].y, 0.5f, 0.5f, color.r, color.g, color.b, color.a};
    drawQuad(white, quad);
}

void Renderer::flush()
{
    if (vertices_.empty() || !texture_)
    {
        vertices_.clear();
        return;
    }
    if (!submitting_)
    {
        ++drawCalls_;
        vertices_.clear();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_->glName());
    if (blend_ == Blend::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Three quads are 12 vertices and 18 indices. Both buffers are still bound from begin.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<long>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<int>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
}

void Renderer::pushClip(Rect rect)
{
    // What is queued belongs to the old clip and must go out before it changes.
    flush();
    // Stored already intersected, so the last entry alone is the clip in force and a pop restores
    // the outer one.
    if (!clips_.empty())
        rect = rect.intersection(clips_.back());
    clips_.push_back(rect);
    applyClip();
}

void Renderer::popClip()
{
    flush();
    if (!clips_.empty())
        clips_.pop_back();
    applyClip();
}

void Renderer::applyClip()
{
    if (!submitting_)
        return;
    if (clips_.empty())
        return glDisable(GL_SCISSOR_TEST);
    const Rect& r = clips_.back();
    const float sx = static_cast<float>(framebufferWidth_) / design_.width;
    const float sy = static_cast<float>(framebufferHeight_) / design_.height;
    // Edges are rounded, not sizes, so clips that share an edge meet without a gap. At scale 1.5,
    // x from 1 to 4 gives 2 to 6. Both systems start at the bottom left, so y needs no flip.
    const int x0 = static_cast<int>(std::lround(r.minX() * sx)), y0 = static_cast<int>(std::lround(r.minY() * sy));
    const int x1 = static_cast<int>(std::lround(r.maxX() * sx)), y1 = static_cast<int>(std::lround(r.maxY() * sy));
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects a negative size; an empty clip gets 0 and lets nothing through.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

} // namespace ke
