/*
 * Starts the game on a stage that the host has already made, and passes the host's background and
 * foreground events on to the stage and the music. Launching sets the frame interval, the random
 * generator, the sounds and both lookup tables before the first scene runs, because the intro
 * layer moves on to the title as soon as it is entered.
 */
#include "Classes/App/AppDelegate.h"

#include "Classes/App/IntroLayer.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

namespace
{
constexpr double kFrameInterval = 1.0 / 60;
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    ke::stage().audio().shutdown();
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The host made the stage with the 1280 x 720 design area stretched over its whole framebuffer.
    ke::Stage* stage = ke::Stage::current();
    KE_ASSERT(stage != nullptr && stage->winSize() == ke::Size(1280, 720));
    ke::stage().setFrameInterval(kFrameInterval);
    RandomInit();
    kelvadore::SoundManager::sharedManager().Load();
    RegisterSceneTargets();
    RegisterSharedPopups();

    auto scene = ke::Node::make<ke::Scene>();
    auto intro = ke::Node::make<IntroLayer>();
    intro->init();
    scene->addChild(intro);
    ke::stage().runWithScene(scene);
}

void AppDelegate::didEnterBackground(std::string_view notification)
{
    // willEnterForeground resumes the stage and the music but does not reset this flag.
    UserData::getInstance().wasPaused = true;
    ke::stage().pause();
    ke::logInfo("Pause Music - {}", notification);
    kelvadore::SoundManager::sharedManager().PauseBackgroundMusic();
}

void AppDelegate::willEnterForeground(std::string_view notification)
{
    ke::stage().resume();
    ke::logInfo("Resume Music - {}", notification);
    kelvadore::SoundManager::sharedManager().ResumeBackgroundMusic();
}

std::unique_ptr<kelvadore::Application> kelvadore::launchApplication()
{
    auto application = std::make_unique<AppDelegate>();
    // Launched before the host receives it, so the first scene is already set when this returns.
    application->applicationDidFinishLaunching();
    return application;
}
