// The fight, healing, pause and the end of a run in their least form, so that the walk can be played on its own:
// a monster stands and does nothing, Back leaves the dungeon for the list and the list for the main menu, and a
// clear or a time-over goes back to the list. Their own files replace this one.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/State/UserData.h"

namespace
{
constexpr int kEndingDungeon = -100;
}

void DungeonLayer::RegenerateHp() {}

void DungeonLayer::doAttackByTouch() {}

void DungeonLayer::doAttackByTimer(float) {}

void DungeonLayer::StepReportTimer(float) {}

void DungeonLayer::DungeonHeal() {}

void DungeonLayer::changeEffect_playerhp(ke::Node*)
{
    const UserData& user = UserData::getInstance();
    heroHpPercent = BarFill(user.nowHP, MaxHp(user));
    updatePlayerHPbar(heroHpPercent);
}

void DungeonLayer::updatePlayerHPbar(int64_t) {}

void DungeonLayer::updateEnemyHPbar(int64_t) {}

void DungeonLayer::onBack()
{
    if (busy || dungeonIndex == kEndingDungeon)
        return;
    if (dungeonIndex < 1)
        return leaveFor(returnToUnion ? kSceneUnion : kSceneMainMenu);
    CreateDungeonSelect();
}

void DungeonLayer::hidePause() {}

void DungeonLayer::AskStopFight() {}

void DungeonLayer::playEffect_clear(int)
{
    CreateDungeonSelect();
}

void DungeonLayer::playEffect_timeover()
{
    CreateDungeonSelect();
}
