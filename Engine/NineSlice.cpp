/*
 * Draws a picture at any size by cutting it into a grid of three by three. The factories record
 * the name and the insets and set the texture or frame; on each draw, pieces() works out where
 * every part lies on the node and in the texture, and draw() sends those that have an area to the
 * renderer. Nothing is cached, so a new size or new insets show at the next draw.
 */
#include "Engine/NineSlice.h"

#include "Engine/Log.h"
#include "Engine/Stage.h"

namespace ke
{

std::shared_ptr<NineSlice> NineSlice::createWithFrame(std::string_view frameName, std::optional<Insets> insets,
                                                      std::source_location where)
{
    FramePtr frame = stage().frames().find(frameName);
    if (!frame)
        assertionFailed(where);
    auto slice = createWithFrame(std::move(frame), insets);
    // The requested name is kept even when the frame is missing, so picture() still tells what was
    // asked for.
    slice->pictureName_ = frameName;
    return slice;
}

std::shared_ptr<NineSlice> NineSlice::create(std::string_view pictureName, std::optional<Insets> insets,
                                             std::source_location where)
{
    auto slice = make<NineSlice>();
    slice->pictureName_ = pictureName;
    slice->insets_ = insets;
    if (TexturePtr texture = stage().textures().get(std::string(pictureName)))
        slice->setTexture(texture,
                          Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    else
        assertionFailed(where);
    return slice;
}

std::shared_ptr<NineSlice> NineSlice::createWithFrame(FramePtr frame, std::optional<Insets> insets)
{
    auto slice = make<NineSlice>();
    slice->insets_ = insets;
    if (frame)
    {
        slice->pictureName_ = frame->name();
        slice->setFrame(std::move(frame));
    }
    return slice;
}

std::string NineSlice::picture() const
{
    return pictureName_;
}

// For a picture of 30 by 60 without insets this gives 10 at the left and right and 20 at the top
// and bottom.
Insets NineSlice::insets() const
{
    if (insets_)
        return *insets_;
    const Size s = textureRect().size;
    return {s.width / 3, s.width / 3, s.height / 3, s.height / 3};
}

std::array<NineSlice::Piece, 9> NineSlice::pieces() const
{
    const Rect src = textureRect();
    const Size size = contentSize();
    const Insets in = insets();

    // Borders in the node's space: their picture size, shrunk together when the node is too small for both.
    auto fit = [](float first, float second, float room)
    {
        const float sum = first + second;
        // Borders of 20 and 30 in a room of 25 give k = 0.5 and become 10 and 15. The test for a
        // positive sum avoids dividing by zero.
        const float k = sum > room && sum > 0 ? room / sum : 1.0f;
        return std::pair{first * k, second * k};
    };
    const auto [left, right] = fit(in.left, in.right, size.width);
    const auto [top, bottom] = fit(in.top, in.bottom, size.height);

    const float xs[4] = {0, left, size.width - right, size.width};
    // The node's y axis points up and the texture's points down, so ys falls while vs rises and
    // row 0 is the top in both.
    const float ys[4] = {size.height, size.height - top, bottom, 0}; // from the top down
    // The source cuts use the full insets, not the shrunk ones: a small node shows whole corners
    // scaled down, not cropped ones.
    const float us[4] = {src.minX(), src.minX() + in.left, src.maxX() - in.right, src.maxX()};
    const float vs[4] = {src.minY(), src.minY() + in.top, src.maxY() - in.bottom, src.maxY()};

    std::array<Piece, 9> result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            Piece& p = result[static_cast<size_t>(row) * 3 + static_cast<size_t>(column)];
            // The rectangle starts at its lower edge, which is the next entry of ys.
            p.local = Rect(xs[column], ys[row + 1], xs[column + 1] - xs[column], ys[row] - ys[row + 1]);
            p.source = Rect(us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]);
        }
    return result;
}

void NineSlice::draw(Renderer& renderer, const Transform& world)
{
    // When the borders fill the node, the middle pieces have no width or height and are left out.
    for (const Piece& piece : pieces())
        if (piece.local.size.width > 0 && piece.local.size.height > 0 && piece.source.size.width > 0 &&
            piece.source.size.height > 0)
            drawPart(renderer, world, piece.local, piece.source);
}

} // namespace ke
