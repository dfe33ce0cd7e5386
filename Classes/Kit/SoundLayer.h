#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Engine/Layer.h"
#include "Engine/Menu.h"

#include <memory>

// A small pop-up of the three sound switches: music, effects and vibration, each an on/off toggle that is saved at
// once. Its pictures lie around the layer's origin, so the opener places the layer where the panel's centre goes.
class SoundLayer : public ke::Layer
{
public:
    enum Tag
    {
        kCloseButtonTag = 200,
        kMusicToggleTag = 201,
        kEffectsToggleTag = 202,
        kVibrationToggleTag = 203,
    };
    // The toggles' pictures: index 0 shows the switch on.
    static constexpr int kOnIndex = 0;
    static constexpr int kOffIndex = 1;

    SoundLayer();

    template <typename T> void InitWithTarget(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        close_ = CallWithNode(target, handler);
    }

    void onEnter() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }

    void ButtonCallback(ke::Node* button);
    void SettingCallback(ke::Node* item);

    ke::Menu* menu() const { return menu_.get(); }

private:
    void build();

    CallWithNode close_;
    std::shared_ptr<ke::Menu> menu_;
};
