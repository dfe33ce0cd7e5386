// Back, the pause and the question whether to stop the fight.

#include "Classes/Bridge/Native.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Label.h"
#include "Engine/Layer.h"
#include "Engine/Stage.h"

using kelvadore::Native;

namespace
{
constexpr Text kPaused{"일시정지 ", "Paused"};
constexpr Text kPressBack{"Back(이전)버튼을 누르세요.", "Press Back Key."};
constexpr Text kStopFight{"전투를 중지하고 나가시겠습니까?",
                          "Would you like to stop the fight and go into a dungeon list?"};
constexpr int kEndingDungeon = -100;
constexpr int kAdvertChance = 10;
constexpr int kAdvertPlacement = 1;
} // namespace

// Back does the nearest thing first: it lifts a pause, is ignored while something is in progress,
// leaves the scene from the list, and during a run asks whether to stop.
void DungeonLayer::onBack()
{
    if (paused)
        return hidePause();
    // The ending's index is -100, so it must be caught here. The next test, for an index below 1,
    // would otherwise take it for the list and leave the scene.
    if (busy || rewardShowing || dungeonIndex == kEndingDungeon)
        return;
    if (dungeonIndex < 1)
        return leaveFor(returnToUnion ? kSceneUnion : kSceneMainMenu);
    // The monster waits while the question is up.
    enemyCountdownBeforeStop = enemyAttackCountdown;
    // A negative countdown marks the monster as stopped. The value saved just before lets
    // OnExitCancelButton pick it up again.
    enemyAttackCountdown = -1;
    RequestDungeonBattleDmg();
    // Values 0 to 9 pass, about one time in ten.
    if (RandomInt(0, 100) < kAdvertChance)
        Native::showAdsFullWithId(kAdvertPlacement);
    AskStopFight();
}

void DungeonLayer::AskStopFight()
{
    showPause(1);
    MessageDialogBoxWithCallback(kStopFight.get(), CallWithNode(this, &DungeonLayer::OnToListButton),
                                 CallWithNode(this, &DungeonLayer::OnExitCancelButton));
}

// Takes the question down and restarts the monster. A saved countdown of 3 resumes at 3, while a
// saved 0 or -1 starts a full attack interval.
void DungeonLayer::OnExitCancelButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
    hidePause();
    // The fight goes on, and so does the monster.
    if (enemySprite && enemyAttackCountdown < 0)
        enemyAttackCountdown = enemyCountdownBeforeStop > 0 ? enemyCountdownBeforeStop : enemyAttackInterval;
    enemyCountdownBeforeStop = -1;
}

void DungeonLayer::OnToListButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    walkInFlight = false;
    runEnding = false;
    CreateDungeonSelect();
}

void DungeonLayer::showPause(int mode)
{
    // A second call must not get through: it would record the pause's own busy state as the one to
    // restore.
    if (paused)
        return;
    const ke::Size win = ke::stage().winSize();
    auto overlay = ke::ColorLayer::create({0, 0, 0, 200}, win);
    overlay->setPosition(0, 0);
    // Mode 1 lies under the stop question, so its dark layer is made transparent. Mode 0 is the
    // plain pause, with a hint on how to leave it.
    if (mode == 1)
        overlay->setOpacity(0);
    auto caption = ke::Label::create(kPaused.get(), kGameFont, 60);
    caption->setColor({255, 255, 100});
    caption->setPosition(win.width / 2, win.height * 4 / 5);
    overlay->addChild(caption);
    if (mode == 0)
    {
        auto hint = ke::Label::create(kPressBack.get(), kGameFont, 30);
        hint->setPosition(win.width / 2, win.height / 5);
        overlay->addChild(hint);
    }
    pauseOverlay = overlay.get();
    addChild(overlay, mode == 0 ? 18 : 30);

    // Saved before SetBusy(true) overwrites it, so that hidePause can give back the earlier state.
    busyBeforePause = busy;
    SetBusy(true);
    paused = true;
    ke::stage().pause();
}

void DungeonLayer::hidePause()
{
    if (!paused)
        return;
    ke::stage().resume();
    // The member is cleared before the node is removed, so it does not point at a removed overlay.
    if (pauseOverlay)
        removeChild(std::exchange(pauseOverlay, nullptr), true);
    paused = false;
    SetBusy(busyBeforePause);
}
