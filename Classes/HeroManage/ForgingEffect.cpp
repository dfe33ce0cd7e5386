/*
 * Turns a list of picture files into a timed animation and uses it to play the forging effect on a
 * sprite, ending with the caller's callback.
 */
#include "Classes/HeroManage/ForgingEffect.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/ReinforceRules.h"
#include "Classes/Kit/Pieces.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <fmt/format.h>

namespace
{
constexpr int kForgingPictures = 14;
} // namespace

ke::TweenPtr PictureAnimation(const std::vector<std::string>& files, std::source_location where)
{
    std::vector<ke::FramePtr> frames = FramesFromFiles(files, where);
    // One missing picture is enough to give up the animation. With 13 of 14 read, the wait is
    // still 14 x 0.1 = 1.4 s, where playing the rest would end after 1.3 s.
    if (frames.size() != files.size())
        return ke::wait(kEffectPictureSeconds * static_cast<float>(files.size()));
    return ke::animate(std::move(frames), kEffectPictureSeconds);
}

void PlayForging(ke::Node& parent, ke::Vec2 at, int z, std::function<void(ke::Node*)> done, std::source_location where)
{
    std::vector<std::string> files;
    for (int i = 1; i <= kForgingPictures; ++i)
        files.push_back(fmt::format("Images/effect/enf_{}.png", i));
    // Starts on the first picture, so something is visible even if the animation falls back to
    // waiting.
    auto sprite = ke::Sprite::create(files.front(), where);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(at);
    sprite->run(ke::sequence(PictureAnimation(files, where), ke::callN(std::move(done))));
    parent.addChild(std::move(sprite), z);
    kelvadore::SoundManager::sharedManager().PlayEffect(kEnforceSound, false);
}
