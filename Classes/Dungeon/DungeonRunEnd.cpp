// The ways a run ends: defeat, time-over and the clear with its result dialog; and the banners after a won fight.

#include "Classes/Bridge/Native.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonResult.h"
#include "Classes/Dungeon/RunRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Label.h"
#include "Engine/Layer.h"
#include "Engine/Stage.h"

using kelvadore::Native;
using namespace combat;

namespace
{
constexpr Text kDefeated{
    "▶ 영웅의 능력치를 강화해야합니다.\n▶ HP는 시간이 지나면 자동으로 회복됩니다.\n▶ 영웅 관리로 돌아갑니다.",
    "▶ You must upgrade heroes.\n▶ HP will be recovered automatically.\n▶ Return to the hero "
    "management screen."};
constexpr Text kTimeOver{"던전 시간이 종료되었습니다.", "Dungeon time has ended."};
constexpr Text kContinue{"던전을 완료했습니다.\n계속 탐사하시겠습니까?",
                         "You've completed the dungeon. Will you continue exploring?"};
constexpr int kResultZ = 19;
constexpr int kCaptionZ = 12;
constexpr int kBannerDimZ = 20;
constexpr int kBannerZ = 21;
constexpr uint8_t kBannerDim = 180;
// AddBanner's lines take 0.6 + 0.3 + 0.6 = 1.5 s to rise, rest and leave, so they are gone 0.1 s
// before the dim layer calls the end handler. Lengthen the moves and this value together.
constexpr float kBannerSeconds = 1.6f;
constexpr ke::Color3 kRewardColour{255, 230, 0};
constexpr ke::Color3 kRankUpColour{205, 129, 29};

// Dungeons of these types go back to the list once cleared; the others may be walked again.
bool EndsWhenCleared(int type)
{
    // Type 2 gives true and OnResultBoxOkButton goes straight to CreateDungeonSelect; type 3 gives
    // false and the player is asked kContinue first.
    return type == 0 || type == 2 || type == 4;
}

ke::Vec2 Centre()
{
    const ke::Size win = ke::stage().winSize();
    return {win.width / 2, win.height / 2};
}

// A line of a banner with the gold coin at its left.
void AddGoldCoin(ke::Label& line)
{
    // The coin is a child of the label, so it moves with the line. Its right edge is the anchor,
    // which leaves a gap of 5 whatever the width of the picture.
    auto coin = ke::Sprite::createWithFrame("result_icon_gold.png");
    coin->setAnchorPoint({1, 0});
    coin->setPosition(-5, 5);
    line.addChild(coin);
}
} // namespace

// ---- Defeat and time-over ---------------------------------------------------------------------------------------

void DungeonLayer::playEffect_defeat()
{
    // While this is set RequestDungeonWalk sends nothing and just notes a queued walk, so no new
    // step starts under the caption.
    walkInFlight = true;
    runEnding = true;
    SetBusy(true);
    auto caption = ke::Sprite::create("Images/Text/defeat.png");
    caption->setPosition(Centre());
    caption->setScale(0);
    caption->run(ke::sequence(ke::scaleTo(0.3f, 1.4f), ke::wait(1.8f),
                              ke::callN([this](ke::Node* node) { endEffect_defeat(node); })));
    addChild(caption, kCaptionZ);
}

void DungeonLayer::endEffect_defeat(ke::Node* node)
{
    endEffect_none(node);
    Native::sendGoogleAnalytics("Dungeon", "Battle", "Battle Dead", "Dungeon Battle End - Dead");
    // With listMode set there is no dialog whose button could finish the run, so runEnding is
    // cleared here and the list is built at once.
    if (listMode)
    {
        runEnding = false;
        return CreateDungeonSelect();
    }
    // Holds back walk requests for as long as the dialog is up.
    walkInFlight = true;
    MessageDialogBoxWithCallbackNone(kDefeated.get(), CallWithNode(this, &DungeonLayer::OnToMainmenuButton));
}

void DungeonLayer::OnToMainmenuButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    // Also after a run entered from the union.
    leaveFor(kSceneMainMenu);
}

// Started by OnProcessCompleted as soon as the reply is read, possibly while the walking animation
// still runs. walkInFlight is therefore not set here: endEffect_walk takes a set flag for a
// missing reply and would start another round of the animation.
void DungeonLayer::playEffect_timeover()
{
    runEnding = true;
    SetBusy(true);
    auto caption =
        ke::Sprite::create(UserData::isKorean() ? "Images/Text/timeover_kr.png" : "Images/Text/timeover_en.png");
    caption->setPosition(Centre());
    caption->setScale(0);
    caption->run(ke::sequence(ke::scaleTo(0.3f, 1), ke::wait(1.8f),
                              ke::callN([this](ke::Node* node) { endEffect_timeover(node); })));
    addChild(caption, kCaptionZ);
}

void DungeonLayer::endEffect_timeover(ke::Node* node)
{
    endEffect_none(node);
    if (listMode)
    {
        runEnding = false;
        return CreateDungeonSelect();
    }
    // From here the dialog holds the run, so walk requests are blocked as they are after a defeat.
    walkInFlight = true;
    MessageDialogBoxWithCallbackNone(kTimeOver.get(), CallWithNode(this, &DungeonLayer::OnToListButton));
}

// ---- The clear --------------------------------------------------------------------------------------------------

void DungeonLayer::playEffect_clear(int)
{
    // endEffect_walk calls this after the walking animation has ended, so setting the flag cannot
    // make that animation repeat. Its argument, the step result, is not used.
    walkInFlight = true;
    runEnding = true;
    SetBusy(true);
    setButtonShown(kDungeonHeal, false);
    setButtonShown(kDungeonPause, false);
    auto caption = ke::Sprite::create("Images/Text/clear.png");
    caption->setPosition(Centre());
    caption->setScale(0);
    // Two timelines run side by side. The caption pops up at 1.5 s, settles by 1.9 s, rests until
    // 2.9 s and then grows to five times its size until 3.3 s. The fade starts at that same 2.9 s
    // and is over at 3.25 s, just before endEffect_clear is called. A change to one timeline needs
    // the matching change in the other.
    caption->run(
        ke::parallel(ke::sequence(ke::wait(1.5f), ke::scaleTo(0.3f, 1.1f), ke::scaleTo(0.1f, 1), ke::wait(1),
                                  ke::scaleTo(0.4f, 5), ke::callN([this](ke::Node* node) { endEffect_clear(node); })),
                     ke::sequence(ke::wait(2.9f), ke::fadeOut(0.35f))));
    addChild(caption, kCaptionZ);
}

void DungeonLayer::endEffect_clear(ke::Node* node)
{
    endEffect_none(node);
    // Only the pause button comes back; the heal button stays hidden until the player chooses to
    // continue or a later step shows it.
    setButtonShown(kDungeonHeal, false);
    setButtonShown(kDungeonPause, true);
    ResultBox();
}

void DungeonLayer::ResultBox()
{
    const UserData& user = UserData::getInstance();
    const _DungeonBaseInfo* dungeon = FindDungeon(user, dungeonIndex);
    // FindDungeon can return null, so the pointer is tested before the length is read below. No
    // dialog will open on this path, so the flags a button would have cleared are cleared here.
    if (dungeonIndex < 1 || !dungeon)
    {
        // Nothing to show the result of: the run has ended all the same.
        walkInFlight = runEnding = false;
        return SetBusy(false);
    }
    // playEffect_lvup reports the same ids on a rank up, so an id can be sent more than once.
    for (const int id : RankAchievements(user.level))
        Native::saveAchievementGooglePlay(id, 1);
    if (EarnsEpisodeTwoAchievement(dungeonIndex, dungeon->length))
        Native::saveAchievementGooglePlay(kEpisodeTwoAchievement, 1);

    // These locks last until OnResultBoxOkButton releases them.
    walkInFlight = true;
    SetBusy(true);
    auto result = DungeonResult::create(dungeonIndex, CallWithNode(this, &DungeonLayer::OnResultBoxOkButton));
    // Without a dialog there is no button to press, so its handler is run directly with a null
    // node; otherwise the scene would stay locked.
    if (!result)
        return OnResultBoxOkButton(nullptr);
    // RequestDungeonWalk empties rewards before each request, so amounts from earlier steps are
    // not in these figures.
    result->setReward(rewards.coin, rewards.exp, rewards.hprecover, rewards.abpotion, rewards.pupotion,
                      rewards.hppotion, rewards.gate);
    result->setPosition(Centre());
    addChild(result, kResultZ, kDungeonResultTag);
}

void DungeonLayer::OnResultBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    // The locks are released before the next choice is offered, so both the question and the list
    // start from an unlocked scene.
    walkInFlight = false;
    runEnding = false;
    SetBusy(false);
    const _DungeonBaseInfo* dungeon = FindDungeon(UserData::getInstance(), dungeonIndex);
    // Continuing runs OnMessageDialogBoxOkButton, which also restarts auto-explore if it was on;
    // cancelling leads to the list.
    if (dungeon && dungeon->index > 0 && !EndsWhenCleared(dungeon->type))
        return MessageDialogBoxWithCallback(kContinue.get(),
                                            CallWithNode(this, &DungeonLayer::OnMessageDialogBoxOkButton),
                                            CallWithNode(this, &DungeonLayer::OnMessageDialogBoxCancelButton));
    CreateDungeonSelect();
}

void DungeonLayer::OnMessageDialogBoxCancelButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    walkInFlight = false;
    SetBusy(false);
    CreateDungeonSelect();
}

// ---- Banners after a won fight ----------------------------------------------------------------------------------

namespace
{
// The dimmed screen that ends the banner, and the rising container of its two lines.
ke::Node* AddBanner(ke::Node& layer, std::function<void(ke::Node*)> end)
{
    const ke::Size win = ke::stage().winSize();
    auto dim = ke::ColorLayer::create({0, 0, 0, kBannerDim}, win);
    dim->setPosition(0, 0);
    dim->run(ke::sequence(ke::wait(kBannerSeconds), ke::callN(std::move(end))));
    layer.addChild(dim, kBannerDimZ);

    auto lines = ke::Node::make<ke::Node>();
    // Starts near the bottom edge, slows into the centre, then speeds up until it is 40 above the
    // top edge.
    lines->setPosition(win.width / 2, 25);
    lines->run(ke::sequence(ke::easeOut(ke::moveTo(0.6f, Centre()), 2), ke::wait(0.3f),
                            ke::easeIn(ke::moveTo(0.6f, {win.width / 2, win.height + 40}), 2), ke::removeSelf()));
    ke::Node* added = lines.get();
    layer.addChild(lines, kBannerZ);
    return added;
}

// The upper line stands on its bottom edge at 5 and the lower one hangs from its top edge at -5,
// so they stay 10 apart at any font size.
ke::Label* AddLine(ke::Node& lines, const std::string& text, float size, ke::Color3 colour, bool above)
{
    auto line = ke::Label::create(text, kGameFont, size);
    line->setColor(colour);
    line->setAnchorPoint(above ? ke::Vec2{0.5f, 0} : ke::Vec2{0.5f, 1});
    line->setPosition(0, above ? 5.0f : -5.0f);
    ke::Label* added = line.get();
    lines.addChild(line);
    return added;
}
} // namespace

void DungeonLayer::playEffect_reward(int, int exp)
{
    // Stays set through a following rank-up banner; the last banner's end handler clears it.
    rewardShowing = true;
    ke::Node* lines = AddBanner(*this, [this](ke::Node* node) { endEffect_reward(node); });
    // The line is built from the members stepResult and stepValue, not from the first argument.
    if (stepValue > 0)
    {
        ke::Label* line =
            AddLine(*lines, RewardLine(stepResult, stepValue, UserData::isKorean()), 60, kRewardColour, true);
        if (stepResult == kStepGold)
            AddGoldCoin(*line);
    }
    // Cleared only after the line above has read them, so this step's find cannot be shown a
    // second time.
    stepResult = stepValue = 0;
    if (exp > 0)
        AddLine(*lines, ExperienceLine(exp), 60, ke::kWhite, false);
}

void DungeonLayer::endEffect_reward(ke::Node* node)
{
    endEffect_none(node);
    if (levelUpCoin > 0)
    {
        // The exchange empties levelUpCoin as it passes it on: with 500 waiting, the banner gets
        // 500 and the member is 0, so the next reward does not repeat the rank up. The user data
        // callback waits for endEffect_lvup in this case.
        playEffect_lvup(std::exchange(levelUpCoin, 0));
        return;
    }
    OnUserDataChangedCallback(nullptr);
    rewardShowing = false;
}

void DungeonLayer::playEffect_lvup(int gold)
{
    rewardShowing = true;
    ke::Node* lines = AddBanner(*this, [this](ke::Node* node) { endEffect_lvup(node); });
    AddLine(*lines, "Rank Up", 90, kRankUpColour, true);
    AddGoldCoin(*AddLine(*lines, LevelUpGoldLine(gold), 60, ke::kWhite, false));
    for (const int id : RankAchievements(UserData::getInstance().level))
        Native::saveAchievementGooglePlay(id, 1);
}

void DungeonLayer::endEffect_lvup(ke::Node* node)
{
    endEffect_none(node);
    OnUserDataChangedCallback(nullptr);
    rewardShowing = false;
}
