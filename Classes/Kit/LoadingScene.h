#pragma once

#include "Engine/Layer.h"

#include <functional>
#include <memory>

// The scenes that a change of scene can build, by id.
enum SceneTarget
{
    kSceneTitle = 1000,
    kSceneMainMenu = 1001,
    kSceneField = 1002,
    kSceneDungeon = 1003,
    kSceneUnion = 1004,
};

class BaseLayer;
using MainLayerFactory = std::function<std::shared_ptr<ke::Layer>()>;

// Scenes never include each other: the application fills this table, and the loading scene builds from it.
void RegisterSceneTarget(int id, MainLayerFactory factory);
bool IsSceneTarget(int id);

// Shows the loading picture for one frame, then builds the target scene and replaces the running one with it.
class LoadingScene : public ke::Scene
{
public:
    static std::shared_ptr<LoadingScene> sceneWithTargetScene(int id);
    bool initWithTargetScene(int id);
    void update(float dt) override;
    // A tip at the foot of the loading picture; no scene asks for it.
    void CreateLoadingTip();
    int targetId() const { return targetId_; }

private:
    int targetId_ = 0;
    int reserved_ = 0;
};
