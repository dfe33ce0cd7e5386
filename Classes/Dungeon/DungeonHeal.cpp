// The hero's HP outside the blows: regeneration, the heal button and the automatic heal after a monster's blow,
// which may also lose the run.

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonResult.h"
#include "Classes/Dungeon/RunRules.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/DigitLabel.h"
#include "Engine/Stage.h"

#include <fmt/format.h>

using kelvadore::SoundManager;
using namespace combat;

namespace
{
constexpr Text kNoNeedToHeal{"HP를 회복할 필요가 없습니다.", "You do not need to charge HP"};
constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough golds."};
constexpr int kRefusalVibration = 10;

int64_t HeroMaxHp(const UserData& user)
{
    // The first term is widened before the addition, so the sum is worked out in 64 bits and two
    // large int values cannot overflow.
    return int64_t{user.cacheBaseHp} + user.cacheAddedHp;
}
} // namespace

// Leaves out busy on purpose: endEffect_hit() and OnDungeonHealCompleted() ask this before they
// clear busy, and a true answer means that something else still needs the scene held.
bool DungeonLayer::heldElsewhere() const
{
    return paused || walkInFlight || runEnding || modalUp() || popupInSlot() || childByTag(kDungeonResultTag) ||
           childByTag(kDungeonStoryTag) || childByTag(kDungeonRouletteTag);
}

// ---- Regeneration -----------------------------------------------------------------------------------------------

void DungeonLayer::RegenerateHp()
{
    UserData& user = UserData::getInstance();
    const int64_t maxHP = HeroMaxHp(user);
    // The rule works on values and changes nothing itself. HP and its time stamp are written back
    // together below, and only when a step was due, so a frame without a step leaves both
    // untouched.
    const Regeneration step = combat::RegenerateHp(user.nowHP, user.hpChangedTime, maxHP, user.getTime());
    if (!step.stepped)
        return;
    user.nowHP = step.nowHP;
    user.hpChangedTime = step.hpChangedTime;
    // When no percentage can be given for these values, the bar keeps the last one.
    heroHpPercent = HeroHpPercent(user.nowHP, maxHP).value_or(heroHpPercent);
    playEffect_hpup(0, step.gain);
    updatePlayerHPbar(heroHpPercent);
}

void DungeonLayer::playEffect_hpup(float delay, int amount)
{
    // A gain of 0 draws nothing, so callers need not test for it.
    if (amount == 0)
        return;
    const ke::Size win = ke::stage().winSize();
    // The character ';' comes eleven places after '0' in ASCII, so it picks a cell beyond those of
    // the ten digits.
    auto gain = ke::DigitLabel::create(fmt::format(";{}", amount), "Images/Text/enhpnum.png", 36, 52, '0');
    gain->setColor({0, 255, 100});
    gain->setScale(0.5f);
    gain->setPosition(win.width / 5 + 100, win.height / 10);
    gain->setVisible(false);
    // The label stays hidden through the delay, then rises for 1.8 seconds. The fade starts at 0.9
    // and lasts 0.9, so it ends together with the rise, and the label then removes itself.
    gain->run(ke::sequence(
        ke::wait(delay), ke::show(),
        ke::parallel(ke::moveBy(1.8f, {0, win.height / 4}), ke::sequence(ke::wait(0.9f), ke::fadeOut(0.9f))),
        ke::removeSelf()));
    addChild(gain, 19, kEncounterLabelTag);
}

// ---- The heal button --------------------------------------------------------------------------------------------

void DungeonLayer::DungeonHeal()
{
    // Any index below 1 means that no dungeon is open: -1 for the list, -100 while the ending
    // plays.
    if (dungeonIndex < 1 || busy)
        return;
    const UserData& user = UserData::getInstance();
    const HealQuote quote = QuoteHeal(user.nowHP, HeroMaxHp(user), user.coin);
    switch (quote.offer)
    {
    case HealOffer::NotNeeded:
        return MessageDialogBox(kNoNeedToHeal.get());
    case HealOffer::NotEnoughGold:
        return MessageDialogBoxWithCallbackNone(kNotEnoughGold.get(),
                                                CallWithNode(this, &DungeonLayer::OnShopDialogBoxOkButton));
    case HealOffer::Offer:
        return MessageDialogBoxWithCallback(HealQuestion(quote, UserData::isKorean()),
                                            CallWithNode(this, &DungeonLayer::OnHealDialogBoxOkButton),
                                            CallWithNode(this, &DungeonLayer::OnMessageDialogBoxOkButton));
    }
}

void DungeonLayer::OnShopDialogBoxOkButton(ke::Node* dialog)
{
    // The dialog is closed and busy released before the shop opens, so the shop starts from a free
    // scene.
    RemovePopup(dialog);
    SetBusy(false);
    CoinShopCallback(nullptr);
}

void DungeonLayer::OnHealDialogBoxOkButton(ke::Node* dialog)
{
    // The scene stays busy until the reply.
    RemovePopup(dialog);
    RequestDungeonHeal();
}

void DungeonLayer::RequestDungeonHeal()
{
    // Hidden while the request is out, so that the button cannot send a second one. The reply
    // shows it again if a dungeon is still open and the run is not ending.
    setButtonShown(kDungeonHeal, false);
    // The reply handler holds a shared pointer, so the layer outlives the request even if the
    // player leaves the scene first.
    const auto self = std::static_pointer_cast<DungeonLayer>(shared_from_this());
    ServerCall(protocol::kPageChargeHp, "chargeHP")
        .player()
        .sendWith([self](const ke::HttpResponse& response) { self->OnDungeonHealCompleted(response); });
}

void DungeonLayer::OnDungeonHealCompleted(const ke::HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    if (reply.succeeded())
    {
        // The gold is spent and the party healed, whether or not the dungeon is still there to show it.
        UserData& user = UserData::getInstance();
        user.ReadUserDocument(reply.root(), false);
        user.CalculateHeroStat();
    }
    // The layer may be kept alive by the request alone; past this point the code touches what is
    // on screen, so a scene that has been left stops here.
    if (leaving || !isRunning())
        return;
    DisableLoadingOnTop();
    // Read when the reply comes, not when the request was sent: back in the list, the heal button
    // stays hidden and the HP bar is not refreshed.
    const bool inDungeon = dungeonIndex > 0 && !listMode;
    if (inDungeon && !runEnding)
        setButtonShown(kDungeonHeal, true);
    if (reply.succeeded())
    {
        OnUserDataChangedCallback(nullptr);
        if (inDungeon)
            changeEffect_playerhp(nullptr);
    }
    else if (reply.answered())
        SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, kRefusalVibration);
    // The heal held the scene; a pause that came meanwhile gives it back when it closes.
    if (paused)
        busyBeforePause = false;
    else if (!heldElsewhere())
        SetBusy(false);
}

// ---- After a monster's blow -------------------------------------------------------------------------------------

void DungeonLayer::endEffect_hit(ke::Node* node)
{
    endEffect_none(node);
    // A blow that ends after the run was lost, timed out or cleared changes nothing more.
    if (runEnding)
        return;
    if (!heldElsewhere())
        SetBusy(false);

    UserData& user = UserData::getInstance();
    const int64_t maxHP = HeroMaxHp(user);
    switch (DecideAfterBlow(autoHeal, user.nowHP, maxHP, user.coin, autoHealsLeft))
    {
    case AfterBlow::Nothing:
        return;
    case AfterBlow::AutoHeal:
        // Counted when the request is sent, not when it succeeds: the first automatic heal takes
        // the label from 10 to 9 before the reply is known.
        autoHealsLeft -= 1;
        if (autoHealLabel)
            autoHealLabel->setString(AutoHealText(autoHealsLeft));
        return RequestDungeonHeal();
    case AfterBlow::Defeat:
        // With the list already up there is no run to lose, so the list is set up again instead of
        // playing the defeat.
        if (listMode)
            return CreateDungeonSelect();
        return playEffect_defeat();
    }
}
