#pragma once

#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/CallWithNode.h"
#include "Classes/Kit/MessageDialog.h"
#include "Engine/Menu.h"

#include <memory>
#include <string>
#include <string_view>

class HeroLayer;

// What the main menu's own small pop-ups share (the hero skills, the starter kit, the gate pieces, the missions and
// the reserve advert): the owner, a close callback that the close button and Back fire with the pop-up, and a
// message box that may be shown at once or half a second later. The owner removes the pop-up.
class MenuPopup : public BaseLayer
{
public:
    static constexpr int kCloseButton = 100;
    static constexpr float kMessageDelay = 0.5f;

    MenuPopup();

    // Keeps the owner, sets the layer up and takes touches; false when the set-up fails.
    bool initWithLayer(HeroLayer* owner);

    // A null target or handler leaves no callback.
    template <typename T> void SetCloseCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        close_ = CallWithNode(target, handler);
    }

    // Back and the close button fire the close callback.
    void onBack() override;
    virtual void ButtonCallback(ke::Node* sender);

    virtual void MessageBox(DialogText text);
    // The message 0.5 s from now; a second one before then replaces the text.
    void reserveMessageBox(std::string_view text);
    void scheduledMessageBox();
    virtual void OnMessageBoxOkButton(ke::Node* dialog);

protected:
    void fireClose();

    // The shared pieces of the screens, at their usual places from the centre.
    void AddDimLayer();
    void AddBackPanel(const char* picture, ke::Vec2 at, float scale = 1);
    // A menu at (0, 0), z 10, holding the close button at the centre plus `at`.
    ke::Menu* AddMenuWithCloseButton(ke::Vec2 at);
    std::shared_ptr<ke::MenuItemPicture> MakeButton(std::string_view normal, std::string_view selected, bool frames,
                                                    int tag);

    ke::Vec2 centre_;
    std::weak_ptr<HeroLayer> owner_;
    CallWithNode close_;
    std::string pendingMessage_;
};

// The usual pop-up pictures.
inline constexpr const char* kCloseNormal = "Images/btn_close_normal.png";
inline constexpr const char* kCloseSelected = "Images/btn_close_selected.png";
inline constexpr const char* kRankBack = "Images/Back/rank_back2.png";
inline constexpr const char* kPopupFont = "Fonts/AuctionGothic_Medium.ttf";
