#pragma once

#include "Classes/Kit/PopupView.h"
#include "Engine/Menu.h"

#include <memory>
#include <string_view>

class HeroLayer;

// Where the close button sits, from the centre, on the starter kit's and the reserve advert's pictures.
inline constexpr ke::Vec2 kAdvertCloseAt{165, 198};

// What the main menu's own small pop-ups share (the hero skills, the starter kit, the gate pieces, the missions and
// the reserve advert) on top of every pop-up's: the owner, and one handler for the close button and the pop-up's
// own buttons. The owner removes the pop-up.
class MenuPopup : public PopupView
{
public:
    static constexpr int kCloseButton = kCloseButtonTag;

    // Keeps the owner, sets the layer up and takes touches; false when the set-up fails.
    bool initWithLayer(HeroLayer* owner);

    // The close button and the pop-up's own buttons; the close button does what Back does.
    virtual void ButtonCallback(ke::Node* sender);

protected:
    static constexpr int kCloseMenuZ = 10;

    void OnCloseButton(ke::Node* item) override;
    std::shared_ptr<ke::MenuItemPicture> MakeButton(std::string_view normal, std::string_view selected, bool frames,
                                                    int tag);

    std::weak_ptr<HeroLayer> owner_;
};
