// What the union scene opens over itself: the coin shop and the leader boards in the pop-up slot, the roulette, a
// cut-scene, and the union's own pop-ups. Whatever cannot be made opens nothing and locks nothing.

#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/union/UnionBuffView.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionLevelView.h"
#include "Classes/union/UnionListView.h"
#include "Classes/union/UnionMakeView.h"

namespace
{
constexpr int kShopZ = 15;
constexpr int kRankingZ = 26;
constexpr float kRankingScale = 1.1f;
constexpr int kRankingStartTab = 4;
constexpr int kCutsceneZ = 1;
constexpr int kBrowserZ = 4;
} // namespace

void UnionLayer::CoinShopCallback(ke::Node*)
{
    OpenInPopupSlot(kPopupSceneShop, kShopZ, 1.0f,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto shop = ke::Node::make<ShopView>();
                        if (!shop->init())
                            return nullptr;
                        shop->SetCloseCallback(this, &UnionLayer::CloseCallback);
                        shop->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
                        return shop;
                    });
}

void UnionLayer::RankingCallback()
{
    popupOpen = false;
    OpenInPopupSlot(kPopupSceneRanking, kRankingZ, kRankingScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto ranking = ke::Node::make<RankingView>();
                        if (!ranking->initWithLayer(this))
                            return nullptr;
                        ranking->SetCloseCallback(this, &UnionLayer::CloseCallback);
                        ranking->setCurrentTab(kRankingStartTab);
                        return ranking;
                    });
}

void UnionLayer::RouletteBox()
{
    if (childByTag(kUnionRouletteTag))
        return;
    auto roulette = RouletteView::create();
    if (!roulette)
        return;
    roulette->SetCloseCallback(this, &UnionLayer::CloseCallback);
    roulette->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
    roulette->SetShopCallback(this, &UnionLayer::CoinShopCallback);
    SetBusy(true);
    roulette->setPosition(0, 0);
    addChild(std::move(roulette), kUnionPopupZ, kUnionRouletteTag);
}

void UnionLayer::CutsceneBox(int id)
{
    auto view = CutsceneView::create();
    if (!view)
        return;
    view->SetCloseCallback(this, &UnionLayer::CloseCutsceneCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    CutsceneView* added = view.get();
    addChild(std::move(view), kCutsceneZ, kUnionCutsceneTag);
    popupOpen = true;
    added->startCutscene(id);
}

void UnionLayer::CloseCutsceneCallback(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
}

void UnionLayer::CloseCallback(ke::Node* popup)
{
    RemovePopup(popup);
    SetBusy(false);
    popupOpen = false;
}

void UnionLayer::OnUserDataChangedCallback(ke::Node*)
{
    refreshFromState();
}

// ---- The union's own pop-ups ------------------------------------------------------------------------------------

void UnionLayer::OpenUnionPopup(int tag, const std::function<std::shared_ptr<BaseLayer>()>& make)
{
    if (childByTag(tag))
        return;
    SetBusy(true);
    std::shared_ptr<BaseLayer> popup = make();
    if (!popup)
    {
        SetBusy(false);
        return;
    }
    popup->setPosition(0, 0);
    popup->setScale(kUnionPopupScale);
    addChild(std::move(popup), kUnionPopupZ, tag);
    popupOpen = true;
}

void UnionLayer::UnionMakeBox()
{
    OpenUnionPopup(kUnionMakeTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionMakeView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       view->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
                       return view;
                   });
}

void UnionLayer::UnionGiveBox()
{
    OpenUnionPopup(kUnionGiveTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionGiveView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       view->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
                       return view;
                   });
}

void UnionLayer::UnionLevelBox()
{
    OpenUnionPopup(kUnionLevelTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionLevelView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       return view;
                   });
}

void UnionLayer::UnionBuffBox()
{
    OpenUnionPopup(kUnionBuffTag,
                   [this]() -> std::shared_ptr<BaseLayer>
                   {
                       auto view = ke::Node::make<UnionBuffView>();
                       if (!view->initWithLayer(this))
                           return nullptr;
                       view->SetCloseCallback(this, &UnionLayer::CloseCallback);
                       return view;
                   });
}

// ---- The browser ------------------------------------------------------------------------------------------------

void UnionLayer::AddBrowser()
{
    auto browser = ke::Node::make<UnionListView>();
    if (!browser->initWithLayer(this))
        return;
    browser->SetCloseCallback(this, &UnionLayer::CloseCallback);
    browser->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
    browser->setPosition(0, 0);
    browserLayer_->addChild(std::move(browser), kBrowserZ, kUnionBrowserTag);
}

void UnionLayer::SearchBrowser(const std::string& keyword)
{
    if (auto* browser = browserLayer_ ? browserLayer_->childByTag<UnionListView>(kUnionBrowserTag) : nullptr)
        browser->RequestUnionFind(keyword);
}
