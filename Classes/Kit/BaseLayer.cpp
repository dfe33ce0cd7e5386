/*
 * Covers a screen while a request is out and takes the cover away again. A cover is found by its
 * tag on its parent, so no pointer to it is kept; for the OnTop pair the layer remembers the main
 * layer it covered instead, because another scene may be running when the reply comes.
 */
#include "Classes/Kit/BaseLayer.h"

#include "Engine/Action.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <utility>

LoadingBackLayer::LoadingBackLayer()
{
    setColor(ke::kBlack);
    setOpacity(100);
    setContentSize(ke::stage().winSize());
    setPosition(0, 0);
    setTouchEnabled(true);
}

std::shared_ptr<LoadingBackLayer> LoadingBackLayer::create()
{
    return make<LoadingBackLayer>();
}

void LoadingBackLayer::registerTouch()
{
    // Priority and swallowing are set before the base class registers the layer, so that the
    // registration finds them in place.
    setTouchPriority(kLoadingOverlayPriority);
    setSwallowsTouches(true);
    ColorLayer::registerTouch();
}

void LoadingBackLayer::onEnter()
{
    ColorLayer::onEnter();
    const ke::Size win = ke::stage().winSize();
    auto icon = ke::Sprite::create("Images/icon_loading.png");
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(win.width / 2, win.height / 2);
    icon->setScale(1.5f);
    addChild(icon);
    // Counter-clockwise, one full turn a second, without a pause.
    icon->run(ke::forever(ke::sequence(ke::rotateTo(0.5f, -180), ke::rotateTo(0.5f, -360))));
}

BaseLayer::BaseLayer() : winSize_(ke::stage().winSize()) {}

BaseLayer::~BaseLayer() = default;

ke::Node* RunningMainLayer()
{
    ke::Node* scene = ke::stage().runningScene();
    ke::Node* main = scene ? scene->childByTag(MainLayerTag) : nullptr;
    KE_ASSERT(main != nullptr);
    return main;
}

void BaseLayer::EnableLoadingOnTop()
{
    loading_ = true;
    if (ke::Node* main = RunningMainLayer())
    {
        AddLoadingBackLayer(main);
        // Held weakly, so waiting for a reply does not keep a closed screen alive.
        coveredMain_ = main->weak_from_this();
    }
}

void BaseLayer::DisableLoadingOnTop()
{
    loading_ = false;
    // The cover goes from the main layer it was put on. When that screen has gone (a late reply keeps this layer
    // alive), its cover went with it, and the one now up is another screen's.
    if (const auto main = std::exchange(coveredMain_, {}).lock())
        return RemoveLoadingBackLayer(main.get());
    if (!isRunning())
        return;
    if (ke::Node* main = RunningMainLayer())
        RemoveLoadingBackLayer(main);
}

void BaseLayer::EnableLoading(bool addOverlay)
{
    loading_ = true;
    // With addOverlay false only isLoading() changes; nothing is drawn and no touch is blocked.
    if (addOverlay)
        AddLoadingBackLayer(this);
}

void BaseLayer::DisableLoading()
{
    loading_ = false;
    RemoveLoadingBackLayer(this);
}

void BaseLayer::AddLoadingBackLayer(ke::Node* parent)
{
    KE_ASSERT(parent != nullptr);
    // One cover per parent: a second call adds no other one, and a single removal clears it.
    if (!parent || parent->childByTag(LoadingOverlayTag))
        return;
    parent->addChild(LoadingBackLayer::create(), kLoadingOverlayZ, LoadingOverlayTag);
}

void BaseLayer::RemoveLoadingBackLayer(ke::Node* parent)
{
    KE_ASSERT(parent != nullptr);
    if (parent)
        parent->removeChildByTag(LoadingOverlayTag, true);
}
