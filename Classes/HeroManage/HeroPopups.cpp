// The main menu's own pop-ups: coupons and options in the pop-up slot, the others under their own tags. A pop-up that
// cannot be made opens nothing and locks nothing.

#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/GatePieceView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/HeroManage/MissionView.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/SettingView.h"
#include "Classes/HeroManage/StarterkitView.h"

namespace
{
constexpr int kSkillPopupZ = 10;
} // namespace

// Callers initialise the pop-up and attach its callbacks first, and return early when
// initialisation fails, so the scene is marked busy only for a pop-up that is ready to show. The
// null check comes before SetBusy for the same reason: a lock taken for nothing would have no
// pop-up whose closing could end it.
void HeroLayer::openPopup(std::shared_ptr<ke::Node> popup, int tag, int z)
{
    if (!popup)
        return;
    SetBusy(true);
    popup->setPosition(0, 0);
    // The move hands this reference over and leaves popup empty, so anything set on the pop-up has
    // to come before this line.
    addChild(std::move(popup), z, tag);
}

// Answers both not-enough-gold dialogs, the one after a refused hero purchase and the one after a
// refused upgrade or enchant. The dialog goes before the shop is asked for.
void HeroLayer::OnShopOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    CoinShopCallback();
}

void HeroLayer::CouponCallback(ke::Node*)
{
    // The pop-up is built inside the lambda, which returns null when init fails. The close
    // callback is attached only after a successful init.
    OpenInPopupSlot(kPopupCoupon, kHeroSlotZ, kHeroSlotScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto coupon = ke::Node::make<CouponView>();
                        if (!coupon->init())
                            return nullptr;
                        coupon->SetCloseCallback(this, &HeroLayer::CloseCallback);
                        return coupon;
                    });
}

void HeroLayer::SettingCallback(ke::Node*)
{
    OpenInPopupSlot(kPopupSetting, kHeroSlotZ, kHeroSlotScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto options = ke::Node::make<SettingView>();
                        if (!options->initWithLayer(this))
                            return nullptr;
                        options->SetCloseCallback(this, &HeroLayer::CloseCallback);
                        return options;
                    });
}

// Unlike the gate and mission boxes, this one reports changes to the user data while it is open
// and closes through CloseCallbackWithAds.
void HeroLayer::PostBox()
{
    auto post = ke::Node::make<PostView>();
    if (!post->initWithLayer(this))
        return;
    post->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
    post->SetCloseCallback(this, &HeroLayer::CloseCallbackWithAds);
    openPopup(std::move(post), kHeroPopupTag, kHeroPopupZ);
}

void HeroLayer::GateBox()
{
    auto view = ke::Node::make<GatePieceView>();
    if (!view->initWithLayer(this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallback);
    openPopup(std::move(view), kHeroPopupTag, kHeroPopupZ);
}

void HeroLayer::MissionBox()
{
    auto view = ke::Node::make<MissionView>();
    if (!view->initWithLayer(this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallback);
    openPopup(std::move(view), kHeroPopupTag, kHeroPopupZ);
}

// Opens for the hero in the selected party place. It shares kHeroPopupTag with the post, gate,
// mission and starter kit boxes but takes its own z order.
void HeroLayer::HeroSkillBox()
{
    auto view = ke::Node::make<HeroSkillView>();
    if (!view->initWithLayer(selectedHero, 0, this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallbackStarterkit);
    view->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
    openPopup(std::move(view), kHeroPopupTag, kSkillPopupZ);
}

// The result tells the caller whether the kit was opened; false means that its initialisation
// failed and the scene was not locked.
bool HeroLayer::StarterkitBox()
{
    auto kit = ke::Node::make<StarterkitView>();
    if (!kit->initWithLayer(this))
        return false;
    kit->SetCloseCallback(this, &HeroLayer::CloseCallbackStarterkit);
    kit->SetBuyCallback(this, &HeroLayer::buyStarterKit);
    openPopup(std::move(kit), kHeroPopupTag, kHeroPopupZ);
    return true;
}
