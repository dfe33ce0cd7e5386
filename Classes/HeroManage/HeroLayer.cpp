#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Shop/ShopRules.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr const char* kSheets[] = {"Images/hero_manage.plist", "Images/grade_icon.plist", "Images/items.plist",
                                   "Images/gate.plist"};
constexpr const char* kItemSheet = "Images/items.plist";
constexpr const char* kTitleMusic = "Sound/main_title.ogg";
constexpr const char* kOpeningMusic = "Sound/main_opening.ogg";

constexpr Text kErrorTexts[] = {
    {"강화를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
     "An Error occured to upgrade.\nPlease try again in a few minutes."},
    {"전투를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
     "An Error occured to battle.\nPlease try again in a few minutes."},
    {"인챈트를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
     "An Error occured to enchant.\nPlease try again in a few minutes."},
    {"영웅을 소환하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
     "An Error occured to summon hero.\nPlease try again in a few minutes."},
};

constexpr Text kNextWorldSoon{"곧 다음 월드가 업데이트 됩니다.\n업데이트를 기다려주세요.",
                              "Next World Update will coming soon.\nPlease Wait for Update"};
constexpr Text kNextWorldGrade{
    "다음 월드에 입장하려면\n [%s] 계급이상이어야 합니다.\n장비를 더 강화해서 계급을 올려주세요.",
    "You must over [%s] Grade\n when Enter Next World.\nUpgrade more equipments"};
constexpr int kFieldWarFace = 94;

constexpr float kPulseSeconds = 5.0f;
} // namespace

HeroLayer::HeroLayer() : SceneSkeleton(kMainMenuPopupSlotTag)
{
    setErrorDialogTexts(kErrorTexts);
    setClosesWebviewFirst(true);
}

HeroLayer::~HeroLayer() = default;

bool HeroLayer::init()
{
    if (!SceneSkeleton::init())
        return false;
    setBackEnabled(true);
    setTouchEnabled(true);
    return true;
}

void HeroLayer::onEnter()
{
    SceneSkeleton::onEnter();
    for (const char* sheet : kSheets)
        KE_ASSERT(ke::stage().frames().addSheet(sheet));
    SoundManager::sharedManager().PlayBackgroundMusic(RandomInt(0, 100) % 2 == 0 ? kTitleMusic : kOpeningMusic, true);

    UserData& user = UserData::getInstance();
    abpOn = user.abpOn;
    pupOn = user.pupOn;
    leaving = false;
    rankTimer = 0;
    rankBoard = -1;
    myRanks[0] = myRanks[1] = -1;
    myScores[0] = myScores[1] = -1;
    selectedSlot = -1;
    selectedHero = 0;

    CreateMenu(2, kHeroMenuTag);
    InitBackground();
    CreateStatBar();
    CreateHeroMenu();
    CreateSelectedHeroMenu();
    CreateHPMenu();
    CreateItemMenu();

    if (user.unreadMessage)
        mailNoticePending = true;
    scheduleUpdate();
    requestGetRank(0);
    enterFirstModalStep();
}

void HeroLayer::enterFirstModalStep()
{
    UserData& user = UserData::getInstance();
    if (user.tutorial_mode < 2)
        showTutorial(2);
    else if (user.tutorial_mode == 4)
        showTutorial(5);
    else if (user.notice)
    {
        RankingCallback(2);
        user.notice = false;
    }
    else
        showAppInstallInfo();
}

void HeroLayer::onExit()
{
    unscheduleAll();
    unscheduleUpdate();
    // The next scene draws items too.
    ke::stage().frames().addSheet(kItemSheet);
    SceneSkeleton::onExit();
}

void HeroLayer::update(float dt)
{
    stepBattleTimer();
    StepGoldCounter();
    StepRankTimer(dt);
    stepPulse(dt);
    stepHp();
}

void HeroLayer::stepBattleTimer()
{
    if (battleTimerLabel)
        battleTimerLabel->setString(BattleTimerText(UserData::getInstance().getRemainBattleTime()));
}

void HeroLayer::stepPulse(float dt)
{
    if (pulseTimer <= 0)
        return;
    pulseTimer -= dt;
    if (pulseTimer > 0)
        return;
    const UserData& user = UserData::getInstance();
    if (ke::Menu* buttons = menu())
    {
        if (ke::Node* mail = buttons->childByTag(static_cast<int>(MenuTag::Mail)); mail && user.unreadMessage)
            mail->run(ke::sequence(ke::scaleTo(0.1f, 1.7f), ke::scaleTo(0.1f, 1.3f), ke::scaleTo(0.1f, 1.7f),
                                   ke::scaleTo(0.1f, 1.3f), ke::scaleTo(0.1f, 1.5f), ke::wait(3)));
        if (ke::Node* roulette = buttons->childByTag(static_cast<int>(MenuTag::Roulette));
            roulette && user.rouletteticket > 0)
            roulette->run(ke::sequence(ke::wait(1), ke::scaleTo(0.1f, 1.35f), ke::scaleTo(0.1f, 1.0f),
                                       ke::scaleTo(0.1f, 1.35f), ke::scaleTo(0.1f, 1.0f), ke::scaleTo(0.1f, 1.15f),
                                       ke::wait(3)));
    }
    pulseTimer = kPulseSeconds;
}

void HeroLayer::clickWithVibration()
{
    SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, 10);
}

// ---- Menu dispatch ----------------------------------------------------------------------------------------------

void HeroLayer::MenuCallback(ke::Node* item)
{
    if (Native::m_bIsOpenedWebview)
        Native::closeWebviewWithoutAnimation();
    if (!item)
        return;
    const int tag = item->tag();
    const auto menuTag = static_cast<MenuTag>(tag);
    // The potion switches answer even while something is up.
    if (menuTag == MenuTag::AntiBreak || menuTag == MenuTag::ProbUp)
        return onPotionSwitch(menuTag);
    if (busy || tag < 0 || tag > static_cast<int>(MenuTag::Community2))
        return;

    switch (menuTag)
    {
    case MenuTag::Skill:
        return HeroSkillBox();
    case MenuTag::Upgrade:
        return UpgradeButton();
    case MenuTag::Enchant:
        return EnchantButton();
    case MenuTag::Battle:
        return openDungeonLayer();
    case MenuTag::Union:
        return openUnionLayer();
    case MenuTag::FieldWar:
        return openFieldLayer();
    case MenuTag::Shop:
        return CoinShopCallback(nullptr);
    case MenuTag::MonthlyPass:
        return BuyInCoinShop(kMonthlyPassCoins, kMonthlyPassPrice);
    case MenuTag::Coupon:
        return CouponCallback(nullptr);
    case MenuTag::RecoverHp:
        return ChargeHP();
    case MenuTag::Settings:
        clickWithVibration();
        return SettingCallback(nullptr);
    case MenuTag::Roulette:
        return RouletteBox();
    case MenuTag::Ranking:
        clickWithVibration();
        return RankingCallback(0);
    case MenuTag::Mail:
        clickWithVibration();
        return PostBox();
    case MenuTag::GatePieces:
        clickWithVibration();
        return GateBox();
    case MenuTag::Missions:
        clickWithVibration();
        return MissionBox();
    case MenuTag::OfferWall:
        return Native::showTapjoyAdWall();
    case MenuTag::LeaderBoard:
    case MenuTag::LeaderBoard2:
        return Native::openGooglePlayLeaderBoard();
    case MenuTag::Achievements:
        return Native::openGooglePlayAchievement();
    case MenuTag::Community:
    case MenuTag::Community2:
        return Native::openWebbrowser(kelvadore::settings().communityPage);
    default:
        break;
    }
    if (tag >= static_cast<int>(MenuTag::Slot1) && tag < static_cast<int>(MenuTag::Slot1) + kEquipSlots)
    {
        clickWithVibration();
        selectWeapon(tag - static_cast<int>(MenuTag::Slot1));
    }
    else if (tag >= static_cast<int>(MenuTag::Hero1) && tag < static_cast<int>(MenuTag::Hero1) + kPartyPlaces)
        selectHero(tag - static_cast<int>(MenuTag::Hero1));
}

void HeroLayer::openFieldLayer()
{
    UserData& user = UserData::getInstance();
    const _FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx);
    if (!field)
        return QuestDialogBox(kNextWorldSoon.get(), kFieldWarFace);
    if (field->open_grade <= user.cacheGrade)
        return leaveFor(kSceneField);
    QuestDialogBox(fmt::sprintf(kNextWorldGrade.get(), user.getGradeName(field->open_grade)), kFieldWarFace);
}

// ---- Leaving ----------------------------------------------------------------------------------------------------

void HeroLayer::BackAction()
{
    Native::ExitGame();
}

void HeroLayer::leaveFor(int target)
{
    PrepareToLeave();
    if (auto scene = LoadingScene::sceneWithTargetScene(target))
        ke::stage().replaceScene(std::move(scene));
}

void HeroLayer::openDungeonLayer()
{
    leaveFor(kSceneDungeon);
}

void HeroLayer::openUnionLayer()
{
    leaveFor(kSceneUnion);
}
