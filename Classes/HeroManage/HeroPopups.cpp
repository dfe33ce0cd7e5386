// The pop-ups that the main menu opens: the coin shop, coupons, options and leader boards in the pop-up slot, the
// others under their own tags. A pop-up that cannot be made opens nothing and locks nothing.

#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/GatePieceView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/HeroManage/MissionView.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/HeroManage/SettingView.h"
#include "Classes/HeroManage/StarterkitView.h"
#include "Classes/Shop/ShopView.h"

namespace
{
constexpr int kSlotZ = 8;
constexpr float kSlotScale = 1.1f;
constexpr int kPopupZ = 3;
constexpr int kSkillPopupZ = 10;
} // namespace

void HeroLayer::openPopup(std::shared_ptr<ke::Node> popup, int tag, int z)
{
    if (!popup)
        return;
    SetBusy(true);
    popup->setPosition(0, 0);
    addChild(std::move(popup), z, tag);
}

void HeroLayer::CoinShopCallback(ke::Node*)
{
    OpenInPopupSlot(kPopupShop, kSlotZ, kSlotScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto shop = ke::Node::make<ShopView>();
                        if (!shop->init())
                            return nullptr;
                        shop->SetCloseCallback(this, &HeroLayer::CloseCallback);
                        shop->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
                        return shop;
                    });
}

void HeroLayer::BuyInCoinShop(int coins, int price)
{
    CoinShopCallback(nullptr);
    if (auto* shop = dynamic_cast<ShopView*>(popupInSlot(kPopupShop)))
        shop->StartDirectPurchase(coins, price);
}

void HeroLayer::OnShopOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    CoinShopCallback(nullptr);
}

void HeroLayer::CouponCallback(ke::Node*)
{
    OpenInPopupSlot(kPopupCoupon, kSlotZ, kSlotScale,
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
    OpenInPopupSlot(kPopupSetting, kSlotZ, kSlotScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto options = ke::Node::make<SettingView>();
                        if (!options->initWithLayer(this))
                            return nullptr;
                        options->SetCloseCallback(this, &HeroLayer::CloseCallback);
                        return options;
                    });
}

void HeroLayer::RankingCallback(int startTab)
{
    OpenInPopupSlot(kPopupRanking, kSlotZ, kSlotScale,
                    [this, startTab]() -> std::shared_ptr<BaseLayer>
                    {
                        auto ranking = ke::Node::make<RankingView>();
                        if (!ranking->initWithLayer(this))
                            return nullptr;
                        ranking->SetCloseCallback(this, &HeroLayer::CloseCallback);
                        ranking->setCurrentTab(startTab);
                        return ranking;
                    });
}

void HeroLayer::RouletteBox()
{
    auto roulette = RouletteView::create();
    if (roulette)
    {
        roulette->SetCloseCallback(this, &HeroLayer::CloseCallback);
        roulette->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
        roulette->SetShopCallback(this, &HeroLayer::CoinShopCallback);
    }
    openPopup(std::move(roulette), kRouletteTag, kPopupZ);
}

void HeroLayer::PostBox()
{
    auto post = ke::Node::make<PostView>();
    if (!post->initWithLayer(this))
        return;
    post->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
    post->SetCloseCallback(this, &HeroLayer::CloseCallbackWithAds);
    openPopup(std::move(post), kHeroPopupTag, kPopupZ);
}

void HeroLayer::GateBox()
{
    auto view = ke::Node::make<GatePieceView>();
    if (!view->initWithLayer(this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallback);
    openPopup(std::move(view), kHeroPopupTag, kPopupZ);
}

void HeroLayer::MissionBox()
{
    auto view = ke::Node::make<MissionView>();
    if (!view->initWithLayer(this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallback);
    openPopup(std::move(view), kHeroPopupTag, kPopupZ);
}

void HeroLayer::HeroSkillBox()
{
    auto view = ke::Node::make<HeroSkillView>();
    if (!view->initWithLayer(selectedHero, 0, this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallbackStarterkit);
    view->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
    openPopup(std::move(view), kHeroPopupTag, kSkillPopupZ);
}

bool HeroLayer::StarterkitBox()
{
    auto kit = ke::Node::make<StarterkitView>();
    if (!kit->initWithLayer(this))
        return false;
    kit->SetCloseCallback(this, &HeroLayer::CloseCallbackStarterkit);
    kit->SetBuyCallback(this, &HeroLayer::buyStarterKit);
    openPopup(std::move(kit), kHeroPopupTag, kPopupZ);
    return true;
}
