#pragma once

#include "Engine/Layer.h"

// Tags that every screen relies on.
inline constexpr int MainLayerTag = 11111;
inline constexpr int LoadingOverlayTag = 49991;
inline constexpr int kLoadingOverlayZ = 100;
inline constexpr int kLoadingOverlayPriority = -228;

// The dimmed, touch-swallowing cover with a spinning icon that a screen shows while a request is out.
class LoadingBackLayer : public ke::ColorLayer
{
public:
    LoadingBackLayer();
    static std::shared_ptr<LoadingBackLayer> create();
    void onEnter() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }

protected:
    void registerTouch() override;
};

// The base of every scene's main layer and of most pop-ups.
class BaseLayer : public ke::Layer
{
public:
    BaseLayer();
    ~BaseLayer() override;

    // The overlay always goes on the running scene's main layer, so it covers every pop-up.
    void EnableLoadingOnTop();
    void DisableLoadingOnTop();
    void EnableLoading(bool addOverlay);
    void DisableLoading();
    static void AddLoadingBackLayer(ke::Node* parent);
    static void RemoveLoadingBackLayer(ke::Node* parent);

    int popupKind() const { return popupKind_; }
    void setPopupKind(int kind) { popupKind_ = kind; }
    bool isLoading() const { return loading_; }

protected:
    ke::Size winSize_;

private:
    int popupKind_ = 0;
    bool loading_ = false;
    std::weak_ptr<ke::Node> coveredMain_; // where EnableLoadingOnTop put the cover
};

// The running scene's main layer, or null (with an assertion line) when there is none.
ke::Node* RunningMainLayer();
