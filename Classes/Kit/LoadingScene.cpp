#include "Classes/Kit/LoadingScene.h"

#include "Classes/Kit/BaseLayer.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <map>

namespace
{
std::map<int, MainLayerFactory>& targets()
{
    static std::map<int, MainLayerFactory> table;
    return table;
}

bool purgesCaches(int id)
{
    return (id >= 1 && id <= 80) || id == 99999;
}
} // namespace

void RegisterSceneTarget(int id, MainLayerFactory factory)
{
    targets()[id] = std::move(factory);
}

bool IsSceneTarget(int id)
{
    return targets().contains(id);
}

std::shared_ptr<LoadingScene> LoadingScene::sceneWithTargetScene(int id)
{
    auto scene = make<LoadingScene>();
    if (!scene->initWithTargetScene(id))
        return nullptr;
    return scene;
}

bool LoadingScene::initWithTargetScene(int id)
{
    targetId_ = id;
    const ke::Size win = ke::stage().winSize();
    auto picture = ke::Sprite::create("Images/loading.png");
    picture->setPosition(win.width / 2, win.height / 2);
    picture->setScale(1.65f);
    addChild(picture);
    scheduleUpdate();
    return true;
}

void LoadingScene::update(float)
{
    // This step runs once, however slow the frame.
    unscheduleAll();
    unscheduleUpdate();
    if (purgesCaches(targetId_))
    {
        ke::stage().frames().removeUnused();
        ke::stage().textures().removeUnused();
        return;
    }
    auto found = targets().find(targetId_);
    if (found == targets().end() || !found->second)
        return;
    auto scene = make<ke::Scene>();
    std::shared_ptr<ke::Layer> layer = found->second();
    if (!layer || !layer->init())
        return;
    layer->setTag(MainLayerTag);
    scene->addChild(layer);
    ke::stage().replaceScene(scene);
}
