/*
 * Provides the screen-sized nodes: layers that take input, a plain coloured layer and the scene. A
 * layer keeps its touch and Back settings as flags and is registered with the stage's dispatchers
 * just while it is running. Entering registers what the flags ask for, exiting removes it, and the
 * setters do the same at once on a running layer.
 */
#include "Engine/Layer.h"

#include "Engine/Renderer.h"
#include "Engine/Stage.h"

namespace ke
{

Layer::Layer()
{
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
    setContentSize(stage().winSize());
}

void Layer::setTouchEnabled(bool enabled)
{
    if (touchEnabled_ == enabled)
        return;
    // Kept even when the layer is not running; onEnter() acts on it later.
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled)
        registerTouch();
    else
        stage().touches().remove(this);
}

void Layer::setBackEnabled(bool enabled)
{
    if (backEnabled_ == enabled)
        return;
    backEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled)
        stage().backKey().add(this, [this] { onBack(); });
    else
        stage().backKey().remove(this);
}

void Layer::registerTouch()
{
    TouchHandler handler;
    // Priority and swallowing are copied here, so changing them afterwards has no effect until the
    // layer registers again.
    handler.priority = touchPriority_;
    handler.swallows = swallows_;
    handler.began = [this](const Touch& t) { return onTouchBegan(t); };
    handler.moved = [this](const Touch& t) { onTouchMoved(t); };
    handler.ended = [this](const Touch& t) { onTouchEnded(t); };
    handler.cancelled = [this](const Touch& t) { onTouchCancelled(t); };
    // The handlers hold a bare pointer to this layer, so the entry must go before the layer does.
    // An override must also register under this owner, or unregisterInput() will not find it.
    stage().touches().add(this, std::move(handler));
}

void Layer::unregisterInput()
{
    // Both are removed whatever the flags say, and the flags stay set, so entering again restores
    // the input.
    stage().touches().remove(this);
    stage().backKey().remove(this);
}

void Layer::onEnter()
{
    Node::onEnter();
    if (touchEnabled_)
        registerTouch();
    if (backEnabled_)
        stage().backKey().add(this, [this] { onBack(); });
}

void Layer::onExit()
{
    unregisterInput();
    Node::onExit();
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4 color)
{
    return create(color, stage().winSize());
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4 color, Size size)
{
    auto layer = make<ColorLayer>();
    layer->setColor({color.r, color.g, color.b});
    // Alpha is stored as the node's opacity, which draw() reads back, so later opacity changes
    // apply to the fill.
    layer->setOpacity(color.a);
    layer->setContentSize(size);
    return layer;
}

void ColorLayer::draw(Renderer& renderer, const Transform& world)
{
    if (opacity() == 0)
        return;
    const Size s = contentSize();
    // Corner order is top left, top right, bottom left, bottom right, as for the label's quads.
    const Vec2 corners[4] = {world.apply({0, s.height}), world.apply({s.width, s.height}), world.apply({0, 0}),
                             world.apply({s.width, 0})};
    const Color3 c = color();
    renderer.drawSolid(*stage().textures().white(), corners, {c.r, c.g, c.b, opacity()});
}

Scene::Scene()
{
    // Placed like a Layer, by its bottom-left corner, but it takes no input itself.
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
    setContentSize(stage().winSize());
}

} // namespace ke
