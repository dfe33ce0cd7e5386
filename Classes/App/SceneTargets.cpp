#include "Classes/App/AppDelegate.h"
#include "Classes/App/TitleLayer.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Field/FieldLayer.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/union/UnionLayer.h"

void RegisterSceneTargets()
{
    RegisterSceneTarget(kSceneTitle, [] { return ke::Node::make<TitleLayer>(); });
    RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<HeroLayer>(); });
    RegisterSceneTarget(kSceneField, [] { return ke::Node::make<FieldLayer>(); });
    RegisterSceneTarget(kSceneDungeon, [] { return ke::Node::make<DungeonLayer>(); });
    RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<UnionLayer>(); });
}
