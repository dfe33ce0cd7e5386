// The tables that scenes reach one another through: the scene targets, and the pop-ups that more than one scene
// opens.

#include "Classes/App/AppDelegate.h"
#include "Classes/App/TitleLayer.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Field/FieldLayer.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/SharedPopups.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/union/UnionLayer.h"

namespace
{
// The leader boards and the notice: both are opened over their owner, which they ask for the player's ranks.
template <typename Boards> std::shared_ptr<BaseLayer> makeBoards(const SharedPopupOwner& owner)
{
    auto boards = ke::Node::make<Boards>();
    // The boards are tied to their owner here. If that fails, the null result tells the caller
    // that there is no pop-up, and the steps below are skipped.
    if (!boards->initWithLayer(owner.owner))
        return nullptr;
    boards->setCurrentTab(owner.startTab);
    boards->SetCloseCallback(owner.close);
    return boards;
}

} // namespace

void RegisterSharedPopups()
{
    // The table receives a function, not a pop-up: nothing is built while registering, and the
    // owner's callbacks arrive with the later call.
    RegisterSharedPopup(SharedPopup::Shop,
                        [](const SharedPopupOwner& owner) -> std::shared_ptr<BaseLayer>
                        {
                            auto shop = ke::Node::make<ShopView>();
                            if (!shop->init())
                                return nullptr;
                            shop->SetCloseCallback(owner.close);
                            shop->SetChangedCallback(owner.changed);
                            return shop;
                        });
    // Ranking and Notice share makeBoards, which needs just initWithLayer, setCurrentTab and
    // SetCloseCallback from the type. The owner's changed and openShop callbacks are not passed to
    // them.
    RegisterSharedPopup(SharedPopup::Ranking, makeBoards<RankingView>);
    RegisterSharedPopup(SharedPopup::Notice, makeBoards<NoticeView>);
    RegisterSharedPopup(SharedPopup::Roulette,
                        [](const SharedPopupOwner& owner) -> std::shared_ptr<BaseLayer>
                        {
                            // create either gives a finished view or null, so there is no separate
                            // init step as there is for the shop.
                            auto roulette = RouletteView::create();
                            if (!roulette)
                                return nullptr;
                            roulette->SetCloseCallback(owner.close);
                            roulette->SetChangedCallback(owner.changed);
                            // Of the four pop-ups, only the roulette is given the owner's way to
                            // open the shop.
                            roulette->SetShopCallback(owner.openShop);
                            return roulette;
                        });
}

void RegisterSceneTargets()
{
    // These functions make the layer without calling init on it, unlike
    // IntroLayer::ReplaceWithTitleScene, which runs init on the title before adding it to a scene.
    RegisterSceneTarget(kSceneTitle, [] { return ke::Node::make<TitleLayer>(); });
    // TitleLayer::MoveToMainMenu names this target when it hands over to the loading scene.
    RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<HeroLayer>(); });
    RegisterSceneTarget(kSceneField, [] { return ke::Node::make<FieldLayer>(); });
    RegisterSceneTarget(kSceneDungeon, [] { return ke::Node::make<DungeonLayer>(); });
    RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<UnionLayer>(); });
}
