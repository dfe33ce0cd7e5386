// What the dungeon scene opens over itself: the coin shop and the leader boards in the pop-up slot, the tutorial
// scripts and the gate's ending. Whatever cannot be made opens nothing and locks nothing.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/Story/ScriptsceneView.h"

namespace
{
constexpr int kShopZ = 15;
constexpr int kRankingZ = 26;
constexpr int kRouletteZ = 24;
constexpr float kRankingScale = 1.1f;
constexpr int kTutorialZ = 100;
constexpr int kCutsceneZ = 10019;
constexpr int kEndingDungeon = -100;
constexpr int kGateEndingSeen = 2;
} // namespace

void DungeonLayer::CoinShopCallback(ke::Node*)
{
    // The shop is not scaled here.
    OpenInPopupSlot(kPopupSceneShop, kShopZ, 1.0f,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto shop = ke::Node::make<ShopView>();
                        if (!shop->init())
                            return nullptr;
                        shop->SetCloseCallback(this, &DungeonLayer::CloseCallback);
                        shop->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
                        return shop;
                    });
}

void DungeonLayer::BuyMonthlyPass()
{
    CoinShopCallback(nullptr);
    if (auto* shop = dynamic_cast<ShopView*>(popupInSlot(kPopupSceneShop)))
        shop->StartDirectPurchase(kMonthlyPassCoins, kMonthlyPassPrice);
}

void DungeonLayer::RankingCallback(int startTab)
{
    OpenInPopupSlot(kPopupSceneRanking, kRankingZ, kRankingScale,
                    [this, startTab]() -> std::shared_ptr<BaseLayer>
                    {
                        auto ranking = ke::Node::make<RankingView>();
                        if (!ranking->initWithLayer(this))
                            return nullptr;
                        ranking->SetCloseCallback(this, &DungeonLayer::CloseCallback);
                        ranking->setCurrentTab(startTab);
                        return ranking;
                    });
}

void DungeonLayer::RouletteBox()
{
    auto roulette = RouletteView::create();
    if (!roulette)
        return;
    roulette->SetCloseCallback(this, &DungeonLayer::CloseCallback);
    roulette->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
    roulette->SetShopCallback(this, &DungeonLayer::CoinShopCallback);
    SetBusy(true);
    roulette->setPosition(0, 0);
    addChild(std::move(roulette), kRouletteZ, kDungeonRouletteTag);
}

void DungeonLayer::showTutorial(int n)
{
    auto view = ScriptsceneView::create();
    if (!view)
        return;
    view->SetCloseCallback(this, &DungeonLayer::OnTutoDialogBoxOkButton);
    view->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    ScriptsceneView* added = view.get();
    addChild(std::move(view), kTutorialZ, kDungeonStoryTag);
    added->startCutscene(n);
}

void DungeonLayer::OnTutoDialogBoxOkButton(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
}

bool DungeonLayer::CutsceneBox(int id)
{
    auto view = CutsceneView::create();
    if (!view)
        return false;
    view->SetCloseCallback(this, &DungeonLayer::CloseCutsceneCallback);
    view->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    CutsceneView* added = view.get();
    addChild(std::move(view), kCutsceneZ, kDungeonStoryTag);
    added->startCutscene(id);
    return true;
}

void DungeonLayer::CloseCutsceneCallback(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
    // The list's reply, asked for as the ending began, may have said the ending was still due: it has been seen.
    UserData& user = UserData::getInstance();
    if (dungeonIndex == kEndingDungeon && user.gate_ending < kGateEndingSeen)
        user.gate_ending = kGateEndingSeen;
    dungeonIndex = -1;
}
