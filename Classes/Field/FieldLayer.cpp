#include "Classes/Field/FieldLayer.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Field/FieldPageLayer.h"
#include "Classes/Field/FieldRules.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/State/UserData.h"
#include "Social/fbNativeExtension.h"

#include <vector>

using kelvadore::SoundManager;

namespace
{
// The gold box, the shop and rank buttons and the grade emblems come from the shared sheets.
constexpr const char* kSharedSheets[] = {"Images/hero_manage.plist", "Images/grade_icon.plist"};
constexpr int kBoardsZ = 16;
constexpr float kBoardsScale = 1.1f;

constexpr SceneDescription kFieldScene{
    .popupSlotTag = kScenePopupSlotTag,
    .sheet = "Images/field_object.plist",
    .sharedSheets = kSharedSheets,
    .music = "Sound/main_dungeon_1.ogg",
    .shop = kStageShopPlace,
    .ranking = {kPopupSceneRanking, kBoardsZ, kBoardsScale},
    .rankingStartTab = 3, // the weekly board
    .notice = {kPopupNotice, kBoardsZ, kBoardsScale},
};
} // namespace

FieldLayer::FieldLayer() : SceneSkeleton(kFieldScene) {}

FieldLayer::~FieldLayer() = default;

void FieldLayer::buildScene()
{
    titleShowing_ = false;
    arranged_ = false;
    endScriptPending_ = false;
    endToldField_ = -1;
    ResetScript();

    InitBackground();
    InitPageLayer();
    CreateStatBar();
    CreateButtons();
    // The games service's answers are not shown here.
    kelvadore::fbNativeExtension::getInstance().setGoogleRankCallback([](int, int, int) {});
}

void FieldLayer::enteredScene()
{
    battleProcess(true);
    showTitle(fieldtext::kTitle.get());
}

void FieldLayer::leavingScene()
{
    kelvadore::fbNativeExtension::getInstance().removeGoogleRankCallback();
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

void FieldLayer::refreshFromState()
{
    setTargetGold(static_cast<int>(UserData::getInstance().coin));
}

// ---- Leaving ----------------------------------------------------------------------------------------------------

void FieldLayer::BackAction()
{
    if (busy)
        return;
    leaveFor(kSceneDungeon);
}

void FieldLayer::OnCloseFieldkButton(ke::Node* node)
{
    RemovePopup(node);
    SetBusy(false);
    SoundManager::sharedManager().ResumeBackgroundMusic();
    BackAction();
}
