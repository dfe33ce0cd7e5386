/*
 * Keeps a table of factories by scene id and runs the change of scene through it. The application
 * registers factories first; a loading scene then stores the id it is given, shows its picture and
 * waits for its first update. That update either frees unused cache entries or builds the target
 * layer, wraps it in a new scene and replaces the running one.
 */
#include "Classes/Kit/LoadingScene.h"

#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Text.h"
#include "Classes/Support/Random.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <map>

namespace
{
// A local static is built on first use, so registering works even during the start-up of other
// static objects.
std::map<int, MainLayerFactory>& targets()
{
    static std::map<int, MainLayerFactory> table;
    return table;
}

constexpr Text szLoadingTips[] = {
    {"아이템을 강화하면 영웅이 더 강해집니다.", "Upgraded items make your heroes stronger."},
    {"인챈트는 아이템의 능력치를 새로 뽑습니다.", "An enchant rolls an item's bonuses anew."},
    {"파괴 방지 물약은 강화 실패로 아이템을 잃지 않게 해줍니다.",
     "An anti-break potion keeps a failed upgrade from breaking the item."},
    {"던전을 탐험하면 관문 조각을 찾을 수 있습니다.", "Exploring dungeons turns up pieces of the gate."},
    {"관문 조각 36개를 모으면 봉인이 풀립니다.", "Gather all 36 pieces of the gate to break the seal."},
    {"HP는 시간이 지나면 조금씩 회복됩니다.", "HP comes back little by little over time."},
    {"연합에 가입하면 연합 버프를 받을 수 있습니다.", "Join a union to share its buffs."},
    {"우편함의 선물은 사흘 동안 보관됩니다.", "Gifts wait in your mailbox for three days."},
    {"룰렛은 하루에 한 번 무료로 돌릴 수 있습니다.", "The roulette spins once a day for free."},
    {"랭킹에서 다른 영웅들과 힘을 겨뤄보세요.", "Compare your strength with other heroes on the leader boards."},
};
constexpr float kTipFontSize = 12;

// Ids 1 to 80 and 99999 only free caches: 80 does, 81 does not. The SceneTarget ids, from 1000 to
// 1004, fall outside and go on to the factory table.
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

void LoadingScene::CreateLoadingTip()
{
    const ke::Size win = ke::stage().winSize();
    // 0 to 9 are the indexes of the ten tips above; a change to that list must change these bounds
    // too.
    auto tip = ke::Label::create(szLoadingTips[RandomInt(0, 9)].get(), kGameFont, kTipFontSize);
    tip->setPosition(win.width / 2, win.height / 10);
    addChild(tip, 1);
}

void LoadingScene::update(float)
{
    // This step runs once, however slow the frame.
    unscheduleAll();
    unscheduleUpdate();
    if (purgesCaches(targetId_))
    {
        // Frames go first, since a sprite frame is made from a texture and may be what still uses
        // it.
        ke::stage().frames().removeUnused();
        ke::stage().textures().removeUnused();
        return;
    }
    auto found = targets().find(targetId_);
    if (found == targets().end() || !found->second)
        return;
    auto scene = make<ke::Scene>();
    std::shared_ptr<ke::Layer> layer = found->second();
    // The factory returns a layer whose init() has not run yet; it runs here, and if it fails the
    // running scene stays.
    if (!layer || !layer->init())
        return;
    layer->setTag(MainLayerTag);
    scene->addChild(layer);
    ke::stage().replaceScene(scene);
}
