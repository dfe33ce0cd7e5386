#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"

#include <memory>

// A strip of the player's life, coins and rubies, each with a "+" button whose handler the owner sets. It hangs
// from its position: the strip's top-left corner lies there.
class StatBar : public ke::Node
{
public:
    enum Tag
    {
        kLifeTag = 110,
        kCoinTag = 111,
        kRubyTag = 112,
        kLifeTimerTag = 113,
        kLifeButtonTag = 200,
        kCoinButtonTag = 201,
        kRubyButtonTag = 202,
    };
    static constexpr const char* kSheet = "Images/stat_sheet.plist";

    void onEnter() override;
    void onExit() override;

    template <typename T> void SetLifeButtonCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        life_ = CallWithNode(target, handler);
    }
    template <typename T> void SetCoinButtonCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        coin_ = CallWithNode(target, handler);
    }
    template <typename T> void SetRubyButtonCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        ruby_ = CallWithNode(target, handler);
    }

    void ButtonCallback(ke::Node* button);
    // Reads the life, coins and rubies from UserData.
    void UpdateData();
    // A negative amount shows as 0.
    void SetCoin(int coin);
    void SetRuby(int ruby);
    int coin() const { return coinValue_; }
    int ruby() const { return rubyValue_; }
    int life() const { return lifeValue_; }
    int lifeSeconds() const { return lifeSeconds_; }
    void touchOff();
    void touchOn();
    ke::Menu* menu() const { return menu_.get(); }

private:
    void build();
    ke::Label* label(int tag) const { return childByTag<ke::Label>(tag); }

    int lifeValue_ = 0;
    int lifeSeconds_ = 0;
    int coinValue_ = 0;
    int rubyValue_ = 0;
    std::shared_ptr<ke::Menu> menu_;
    CallWithNode life_;
    CallWithNode coin_;
    CallWithNode ruby_;
};
