/*
 * Sets up the main menu scene, picks what the player meets first on it and advances its timers.
 * buildScene copies the saved switches, resets the selection and runs the builders, which fill the
 * node pointers that the rest of the class works through. enterFirstModalStep then opens one
 * thing: a tutorial, the leader board or the entry notices. From then on update drives the battle
 * timer, gold counter, rank ticker, button pulse and HP, and reads the shared UserData afresh
 * instead of keeping copies of the counters.
 */
#include "Classes/HeroManage/HeroLayer.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"
#include "Engine/Stage.h"

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr const char* kSheets[] = {"Images/hero_manage.plist", "Images/grade_icon.plist", "Images/items.plist",
                                   "Images/gate.plist"};
constexpr const char* kItemSheet = "Images/items.plist";
constexpr const char* kTitleMusic = "Sound/main_title.ogg";
constexpr const char* kOpeningMusic = "Sound/main_opening.ogg";

// The music is not the description's: the menu draws one of two tracks as it builds.
constexpr SceneDescription kMainMenu{.popupSlotTag = kMainMenuPopupSlotTag,
                                     .sharedSheets = kSheets,
                                     .swallowsTouches = false,
                                     .stageServices = false,
                                     .shop = {kPopupShop, kHeroSlotZ, kHeroSlotScale},
                                     .ranking = {kPopupRanking, kHeroSlotZ, kHeroSlotScale},
                                     .roulette = {kRouletteTag, kHeroPopupZ}};

// Kept in the order of ErrorDialogCode, which is cast to an int to pick a text: Enchant is 2, so
// its pair must stay third.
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

constexpr float kPulseSeconds = 5.0f;
} // namespace

HeroLayer::HeroLayer() : SceneSkeleton(kMainMenu)
{
    setErrorDialogTexts(kErrorTexts);
    setClosesWebviewFirst(true);
}

HeroLayer::~HeroLayer() = default;

void HeroLayer::buildScene()
{
    SoundManager::sharedManager().PlayBackgroundMusic(RandomInt(0, 100) % 2 == 0 ? kTitleMusic : kOpeningMusic, true);

    UserData& user = UserData::getInstance();
    // Copied before the builders run, because CreatePotionRows sets its two toggles from these
    // members.
    abpOn = user.abpOn;
    pupOn = user.pupOn;
    rankBoard = -1;
    myRanks[0] = myRanks[1] = -1;
    myScores[0] = myScores[1] = -1;
    selectedSlot = -1;
    selectedHero = 0;

    // The bar comes first: the builders below add their buttons through menu() without testing it
    // for null.
    CreateMenu(2, kHeroMenuTag);
    InitBackground();
    CreateStatBar();
    CreateHeroMenu();
    CreateSelectedHeroMenu();
    CreateHPMenu();
    CreateItemMenu();

    if (user.unreadMessage)
        mailNoticePending = true;
}

void HeroLayer::enteredScene()
{
    requestGetRank(0);
    enterFirstModalStep();
}

// Takes one branch only, and the tutorial outranks the rest. With tutorial_mode 3 and notice set,
// the leader board opens and the flag is cleared, so the next entry goes on to the entry notices.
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

void HeroLayer::leavingScene()
{
    // The next scene draws items too.
    ke::stage().frames().addSheet(kItemSheet);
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

// The timer starts at 1, so the first pulse comes after about a second and later ones every
// kPulseSeconds. A timer already at zero or below stays stopped, as only a running one reaches the
// reset at the end.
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
        // This sequence lasts 3.5 seconds and the roulette's 4.5. Both must stay under
        // kPulseSeconds, or a new pulse would start on a button still running the last.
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

// ---- Leaving ----------------------------------------------------------------------------------------------------

void HeroLayer::BackAction()
{
    Native::ExitGame();
}
