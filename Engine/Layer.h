#pragma once

#include "Engine/Input.h"
#include "Engine/Node.h"

namespace ke
{

// Touch priorities that the whole game shares.
inline constexpr int kLayerTouchPriority = 0;
inline constexpr int kMenuTouchPriority = -128;

// A screen-sized node that can take touches and the Back key. It is placed by its bottom-left corner and scales
// about its centre.
class Layer : public Node
{
public:
    Layer();

    // Screens set themselves up here; false when they cannot.
    virtual bool init() { return true; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallows_ = swallows; }
    void setBackEnabled(bool enabled);
    bool isBackEnabled() const { return backEnabled_; }

    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch& touch) { onTouchEnded(touch); }
    virtual void onBack() {}

    void onEnter() override;
    void onExit() override;
    const char* kind() const override { return "layer"; }

protected:
    // Registers this layer's touch handler; a layer may register with other settings.
    virtual void registerTouch();

private:
    void unregisterInput();

    bool touchEnabled_ = false;
    bool backEnabled_ = false;
    bool swallows_ = false;
    int touchPriority_ = kLayerTouchPriority;
};

class ColorLayer : public Layer
{
public:
    ColorLayer() = default;
    static std::shared_ptr<ColorLayer> create(Color4 color);
    static std::shared_ptr<ColorLayer> create(Color4 color, Size size);
    void draw(Renderer& renderer, const Transform& world) override;
    const char* kind() const override { return "colour"; }
};

class Scene : public Node
{
public:
    Scene();
    const char* kind() const override { return "scene"; }
};

} // namespace ke
