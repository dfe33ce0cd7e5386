/*
 * Switches the dungeon scene between its two modes, the list and an open dungeon, and passes each
 * frame and touch to the part that should act on it. buildScene() makes the menu, bar and buttons
 * and ends in list mode through CreateDungeonSelect(); openDungeon() goes the other way and asks
 * for a walk step. The modes share listMode and dungeonIndex, while busy, paused, walkInFlight and
 * enemySprite decide whether update() and onTouchEnded() heal, attack, walk or do nothing.
 * enemySprite must be cleared whenever its node is removed, because non-null means an encounter.
 */
#include "Classes/Dungeon/DungeonLayer.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Dungeon/DungeonListView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/CutsceneView.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
// Frames of these sheets show here too: the gold box and the shop, rank and share buttons, the check box, the
// potions and the gate pieces.
constexpr const char* kSharedSheets[] = {"Images/hero_manage.plist", "Images/gate.plist"};
// The list plays its music itself, each time the scene comes back to it. The shop is not scaled here.
constexpr SceneDescription kDungeonScene{
    .popupSlotTag = kScenePopupSlotTag,
    .sheet = "Images/battle.plist",
    .sharedSheets = kSharedSheets,
    .shop = kStageShopPlace,
    .ranking = kStageBoardsPlace,
    .rankingStartTab = 1, // the level list
    .roulette = {.kind = kDungeonRouletteTag, .z = 24},
};
constexpr const char* kListMusic = "Sound/main_dungeon_1.ogg";
constexpr const char* kDungeonMusic = "Sound/main_dungeon_%d.ogg";
constexpr int kAutoHeals = 10;
// The tutorial step a player has reached, and the script each step shows.
constexpr int kListTutorialDue = 2;
constexpr int kListTutorialScript = 3;
constexpr int kDungeonTutorialDue = 3;
constexpr int kDungeonTutorialScript = 4;
// Below 1, so touches and the heal button treat it as no dungeon, yet different from -1, so that
// onBack() can tell the ending from the plain list.
constexpr int kEndingDungeon = -100;
constexpr int kListZ = 4;
} // namespace

DungeonLayer::DungeonLayer() : SceneSkeleton(kDungeonScene) {}

DungeonLayer::~DungeonLayer() = default;

void DungeonLayer::buildScene()
{
    UserData& user = UserData::getInstance();
    returnToUnion = user.guildDungeonEntry;
    autoHeal = user.autoheal > 0;
    bannerShowing = false;
    // Both amounts start equal, so the gold counter has no difference to run through on entry.
    shownGold = targetGold = static_cast<int>(user.coin);

    CreateMenu(15, kDungeonMenuTag);
    CreateStatBar();
    CreateButtons();
    CreateDungeonSelect();
}

void DungeonLayer::enteredScene()
{
    if (UserData::getInstance().tutorial_mode == kListTutorialDue)
        showTutorial(kListTutorialScript);
}

void DungeonLayer::leavingScene()
{
    // The stage is shared between scenes, so a pause still held on leaving is lifted here and does
    // not carry over to the next one.
    if (paused)
        ke::stage().resume();
}

// ---- The two modes ----------------------------------------------------------------------------------------------

void DungeonLayer::CreateDungeonSelect()
{
    listMode = true;
    dungeonIndex = -1;
    InitBackground(-1);
    SoundManager::sharedManager().PlayBackgroundMusic(kListMusic, true);
    // A list that is still attached is only shown again. Otherwise a new one is made, and it is
    // attached only if its set-up succeeds, so after a failure the next call tries again.
    if (ke::Node* list = childByTag(kDungeonListTag))
        list->setVisible(true);
    else if (auto view = ke::Node::make<DungeonListView>(); view->initWithLayer(this))
    {
        view->SetChangedCallback(this, &DungeonLayer::OnUserDataChangedCallback);
        view->SetCloseCallback(this, &DungeonLayer::CloseCallback);
        view->setPosition(0, 0);
        addChild(view, kListZ, kDungeonListTag);
    }
    hideDungeonUI();
    if (enemySprite)
    {
        removeChild(enemySprite, true);
        // The layer's pointer does not follow the removal; left set, it would make update() and
        // onTouchEnded() go on with a fight against a removed node.
        enemySprite = nullptr;
    }
    // A walk still under way ends here: the list has nothing to walk in.
    if (walkSprite)
    {
        removeChild(walkSprite, true);
        walkSprite = nullptr;
    }
    SetBusy(false);

    UserData& user = UserData::getInstance();
    if (user.total_piece == kGatePieces && user.gate_ending <= 1)
    {
        // Back waits while the ending plays.
        dungeonIndex = kEndingDungeon;
        // If the cut-scene cannot be made, nothing would close it later, so the index returns to
        // -1 and Back works again.
        if (!CutsceneBox(kCutsceneGateEnding))
            dungeonIndex = -1;
        ke::logInfo("Play Ending");
        // Set whether or not the cut-scene opened. The test above needs 1 or less, so the next
        // return to the list skips the ending.
        user.gate_ending = 2;
    }
}

void DungeonLayer::openDungeon(int index)
{
    if (busy)
        return;
    autoExplore = true;
    if (index == kFieldWarEntry)
        return leaveFor(kSceneField);
    UserData& user = UserData::getInstance();
    // An unknown index returns before the list is removed, so the player stays in list mode.
    const _DungeonBaseInfo* dungeon = FindDungeon(user, index);
    if (!dungeon)
        return;

    autoHealsLeft = kAutoHeals;
    if (autoHealLabel)
        autoHealLabel->setString(AutoHealText(autoHealsLeft));
    // Removed, not hidden, so CreateDungeonSelect() builds a new list on the way back.
    removeChildByTag(kDungeonListTag, true);
    listMode = false;
    backgroundId = dungeon->background;
    InitBackground(backgroundId);
    playDungeonMusic(dungeon->bgm);
    dungeonIndex = index;
    dungeonType = dungeon->type;
    // Cleared so that a step left over from an earlier dungeon cannot play its event in this one.
    stepArrived = false;
    CreateHudLabels();
    showDungeonUI();
    UpdateStepCounter();
    if (dungeon->status > 0 || autoExplore)
        RequestDungeonWalk(true);

    if (user.tutorial_mode == kDungeonTutorialDue)
        showTutorial(kDungeonTutorialScript);
    Native::sendGoogleAnalytics("Dungeon", "Dungeon", "Dungeon Open", "Dungeon Open");
}

void DungeonLayer::playDungeonMusic(int bgm)
{
    // A bgm of 0 or less falls back to the list's music; 3 gives "Sound/main_dungeon_3.ogg".
    const std::string music = bgm < 1 ? std::string(kListMusic) : fmt::sprintf(kDungeonMusic, bgm);
    SoundManager::sharedManager().PlayBackgroundMusic(music, true);
}

void DungeonLayer::endEffect_none(ke::Node* node)
{
    if (node)
        node->removeFromParent(true);
}

// ---- Dialogs ----------------------------------------------------------------------------------------------------

void DungeonLayer::MessageDialogBox(DialogText text)
{
    // The flag does more than hold off a walk: while it is set, update() skips the attack and
    // report timers and heldElsewhere() answers true.
    walkInFlight = true;
    SceneSkeleton::MessageDialogBox(std::move(text));
}

void DungeonLayer::OnQuestDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
    Native::hideAds();
}

void DungeonLayer::refreshFromState()
{
    setTargetGold(static_cast<int>(UserData::getInstance().coin));
    RefreshStatBar();
}

bool DungeonLayer::modalUp() const
{
    return popupInSlot(kPopupSceneShop) || childByTag(MessageDialogTag) || childByTag(QuestDialogTag);
}

// ---- Every frame ------------------------------------------------------------------------------------------------

void DungeonLayer::update(float dt)
{
    UserData& user = UserData::getInstance();
    if (user.wasPaused)
    {
        // Cleared before any return below, so one return from the background is handled once, even
        // when a dialog is up.
        user.wasPaused = false;
        // Coming back from the background stops the fight, unless a dialog already holds the player.
        if (modalUp())
            return;
        if (!listMode)
            return AskStopFight();
    }
    // Runs before the pause test, so the gold display goes on counting while the scene is paused.
    StepGoldCounter();
    if (paused)
        return;
    if (!busy && !listMode)
        RegenerateHp();
    if (swordSoundGate > 0)
        swordSoundGate -= dt;
    // The monster's attack and the report timer stand still during a walk, a plain message box or
    // a busy scene, so no time is lost to them.
    if (enemySprite && !walkInFlight && !busy)
    {
        doAttackByTimer(dt);
        StepReportTimer(dt);
    }
    StepRankTimer(dt);
}

// ---- Touches --------------------------------------------------------------------------------------------------------

void DungeonLayer::onTouchEnded(const ke::Touch& touch)
{
    // Tested first, so a touch during the pause only closes it and does not also attack or walk.
    if (paused)
        return hidePause();
    if (busy || bannerShowing || dungeonIndex <= 0)
        return;
    if (enemySprite)
        return doAttackByTouch();
    const ke::Size win = winSize_;
    const ke::Vec2 at = touch.location;
    // Without a monster, only the middle half of the screen in each direction starts a walk: in a
    // 960 by 640 window, x between 240 and 720 and y between 160 and 480, edges excluded.
    if (at.x > win.width / 4 && at.x < win.width * 3 / 4 && at.y > win.height / 4 && at.y < win.height * 3 / 4)
        RequestDungeonWalk(true);
}
