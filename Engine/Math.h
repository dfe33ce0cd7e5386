/*
 * Provides small value types for 2D geometry and colour, with no shared state. Rect is built from
 * a Vec2 origin and a Size, and Transform maps points from one coordinate space to another.
 * Transforms are chained with operator* and undone with inverse.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ke
{

struct Vec2
{
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size
{
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect
{
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    // All four edges count as inside, so two rectangles that share an edge both contain its
    // points, and a rectangle without area still contains its origin.
    constexpr bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    constexpr bool operator==(const Rect&) const = default;
    // Rectangles that do not meet give a zero size, not a negative one: for x ranges 0 to 10 and
    // 20 to 30, x0 is 20, x1 is 10 and the width becomes 0.
    Rect intersection(const Rect& o) const
    {
        const float x0 = std::max(minX(), o.minX());
        const float y0 = std::max(minY(), o.minY());
        const float x1 = std::min(maxX(), o.maxX());
        const float y1 = std::min(maxY(), o.maxY());
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
};

struct Color3
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

inline constexpr Color3 kWhite{255, 255, 255};
inline constexpr Color3 kBlack{0, 0, 0};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this * o: applies o first, then this.
    Transform operator*(const Transform& o) const
    {
        // translation(10, 0) times a scale of 2 takes x = 1 to 2 and then to 12; in the other
        // order the result is 22.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // A zero determinant has no inverse and gives the identity. For a scale of 2 with tx = 10, det
    // is 4, ia is 2 / 4 = 0.5 and the new tx is -5, so 12 goes back to 1.
    Transform inverse() const
    {
        const float det = a * d - b * c;
        if (det == 0)
            return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

} // namespace ke
