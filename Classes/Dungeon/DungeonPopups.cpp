// What the dungeon scene opens over itself: the coin shop and the leader boards in the pop-up slot, the tutorial
// scripts and the gate's ending. Whatever cannot be made opens nothing and locks nothing.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/Story/ScriptsceneView.h"

namespace
{
constexpr int kShopZ = 15;
constexpr int kRankingZ = 26;
constexpr float kRankingScale = 1.1f;
constexpr int kTutorialZ = 100;
constexpr int kCutsceneZ = 10019;

// Each pop-up arrives with its own screen; until then its factory makes nothing.
std::shared_ptr<BaseLayer> notYetBuilt()
{
    return nullptr;
}
} // namespace

void DungeonLayer::CoinShopCallback(ke::Node*)
{
    // ShopView: close CloseCallback, changed OnUserDataChangedCallback; the shop is not scaled here.
    OpenInPopupSlot(kPopupSceneShop, kShopZ, 1.0f, notYetBuilt);
}

void DungeonLayer::RankingCallback(int)
{
    // RankingView::initWithLayer(this), then the start tab: close CloseCallback.
    OpenInPopupSlot(kPopupSceneRanking, kRankingZ, kRankingScale, notYetBuilt);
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
    dungeonIndex = -1;
}
