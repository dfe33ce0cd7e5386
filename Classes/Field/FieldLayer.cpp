#include "Classes/Field/FieldLayer.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Field/FieldPageLayer.h"
#include "Classes/Field/FieldRules.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/State/UserData.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Social/fbNativeExtension.h"

#include <vector>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr const char* kFieldSheet = "Images/field_object.plist";
// The gold box, the shop and rank buttons and the grade emblems come from these.
constexpr const char* kSharedSheets[] = {"Images/hero_manage.plist", "Images/grade_icon.plist"};
constexpr const char* kFieldMusic = "Sound/main_dungeon_1.ogg";
constexpr int kShopZ = 15;
constexpr int kBoardsZ = 16;
constexpr float kBoardsScale = 1.1f;
constexpr int kWeeklyTab = 3;
} // namespace

FieldLayer::FieldLayer() : SceneSkeleton(kScenePopupSlotTag) {}

FieldLayer::~FieldLayer() = default;

bool FieldLayer::init()
{
    if (!SceneSkeleton::init())
        return false;
    setBackEnabled(true);
    setTouchEnabled(true);
    setSwallowsTouches(true);
    return true;
}

void FieldLayer::onEnter()
{
    SceneSkeleton::onEnter();
    KE_ASSERT(ke::stage().frames().addSheet(kFieldSheet));
    for (const char* sheet : kSharedSheets)
        KE_ASSERT(ke::stage().frames().addSheet(sheet));
    SoundManager::sharedManager().PreloadStageSelectSound();
    SoundManager::sharedManager().PlayBackgroundMusic(kFieldMusic, true);

    SetBusy(false);
    leaving = false;
    titleShowing_ = false;
    arranged_ = false;
    endScriptPending_ = false;
    endToldField_ = -1;
    ResetScript();
    rankTimer = 0;

    InitBackground();
    InitPageLayer();
    CreateStatBar();
    CreateButtons();

    Native::loadAdsFull();
    Native::hideAds();
    // The games service's answers are not shown here.
    kelvadore::fbNativeExtension::getInstance().setGoogleRankCallback([](int, int, int) {});
    StartRankChain();

    scheduleUpdate();
    battleProcess(true);
    showTitle(fieldtext::kTitle.get());
}

void FieldLayer::onExit()
{
    unscheduleAll();
    unscheduleUpdate();
    ke::stage().frames().removeSheet(kFieldSheet);
    SoundManager::sharedManager().UnloadStageSelectSound();
    Native::hideAds();
    kelvadore::fbNativeExtension::getInstance().removeGoogleRankCallback();
    SceneSkeleton::onExit();
}

void FieldLayer::update(float dt)
{
    UserData& user = UserData::getInstance();
    const int now = user.getTime();
    StepCooldownLabels();
    StepGoldCounter();
    StepRankTimer(dt);
    battleProcess(processPending_ && !processInFlight_);
    if (rearrangeRequested_)
    {
        fieldRearray(now);
        rearrangeRequested_ = false;
    }
    StepSlots(now);
    StepNotices();
}

void FieldLayer::onTouchEnded(const ke::Touch& touch)
{
    if (busy || titleShowing_)
        return;
    UserData& user = UserData::getInstance();
    std::vector<TerritorySpot> spots;
    for (int slot = 0; slot < kFieldPageSlots; ++slot)
    {
        const _TerritoryBaseInfo* territory = user.GetTerritoryBaseInfo(pageField_, slot);
        if (!territory)
            break;
        spots.push_back({territory->posx, territory->posy});
    }
    const int slot = TouchedSlot(spots, toNodeSpace(touch.location));
    if (slot >= 0)
        attack(slot, false);
}

// ---- Buttons and pop-ups ----------------------------------------------------------------------------------------

void FieldLayer::ButtonCallback(ke::Node* sender)
{
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (!sender)
        return;
    switch (sender->tag())
    {
    case kFieldClose:
        return BackAction();
    case kFieldShop:
        return CoinShopCallback();
    case kFieldRank:
        return RankingCallback();
    case kFieldNotice:
        return NoticeCallback();
    default:
        return;
    }
}

void FieldLayer::CoinShopCallback()
{
    OpenInPopupSlot(kPopupSceneShop, kShopZ, 1.0f,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto shop = ke::Node::make<ShopView>();
                        if (!shop->init())
                            return nullptr;
                        shop->SetChangedCallback(this, &FieldLayer::OnUserDataChangedCallback);
                        shop->SetCloseCallback(this, &FieldLayer::CloseCallback);
                        return shop;
                    });
}

void FieldLayer::RankingCallback()
{
    OpenInPopupSlot(kPopupSceneRanking, kBoardsZ, kBoardsScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto ranking = ke::Node::make<RankingView>();
                        if (!ranking->initWithLayer(this))
                            return nullptr;
                        ranking->setCurrentTab(kWeeklyTab);
                        ranking->SetCloseCallback(this, &FieldLayer::CloseCallback);
                        return ranking;
                    });
}

void FieldLayer::NoticeCallback()
{
    OpenInPopupSlot(kPopupNotice, kBoardsZ, kBoardsScale,
                    [this]() -> std::shared_ptr<BaseLayer>
                    {
                        auto notice = ke::Node::make<NoticeView>();
                        if (!notice->initWithLayer(this))
                            return nullptr;
                        notice->SetCloseCallback(this, &FieldLayer::CloseCallback);
                        return notice;
                    });
}

void FieldLayer::refreshFromState()
{
    setTargetGold(static_cast<int>(UserData::getInstance().coin));
}

// ---- Leaving ----------------------------------------------------------------------------------------------------

void FieldLayer::BackAction()
{
    if (busy)
        return;
    leave();
}

void FieldLayer::leave()
{
    PrepareToLeave();
    if (auto scene = LoadingScene::sceneWithTargetScene(kSceneDungeon))
        ke::stage().replaceScene(std::move(scene));
}

void FieldLayer::OnCloseFieldkButton(ke::Node* node)
{
    RemovePopup(node);
    SetBusy(false);
    SoundManager::sharedManager().ResumeBackgroundMusic();
    BackAction();
}
