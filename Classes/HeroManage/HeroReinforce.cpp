// Upgrading and enchanting the selected item: the server decides, the main menu plays the outcome back. From the
// tap to the end of the presentation the scene is busy.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/ForgingEffect.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/ReinforceRules.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"

#include <fmt/format.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr int kEffectZ = 11;
constexpr float kLetteringSeconds = 1.0f;
constexpr float kRaysSeconds = 1.0f;
constexpr float kRaysAngle = -30;
constexpr ke::Vec2 kRaysAt{323, 456};
// Frame numbers for playEffect_success2, which turns each into a file name: picture 2, then
// picture 1, four times over.
constexpr int kStarburstOrder[] = {2, 1, 2, 1, 2, 1, 2, 1};

// A presentation without a sound does not vibrate either. With one, a vibration pattern takes
// precedence over a plain duration, and the sound plays alone when neither is set.
void playOutcomeSound(const Presentation& p)
{
    SoundManager& sound = SoundManager::sharedManager();
    if (!p.sound)
        return;
    if (p.vibrationPattern)
        sound.PlayEffectVibPattern(p.sound, false, true, p.vibrationPattern);
    else if (p.vibrationMs > 0)
        sound.PlayEffectVib(p.sound, false, true, p.vibrationMs);
    else
        sound.PlayEffect(p.sound, false);
}

void sendEvent(const AnalyticsEvent& event)
{
    Native::sendGoogleAnalytics(event.screen, event.section, event.event, event.description);
}
} // namespace

// ---- The tap ----------------------------------------------------------------------------------------------------

void HeroLayer::UpgradeButton()
{
    startReinforce(Reinforce::Upgrade);
}

void HeroLayer::EnchantButton()
{
    startReinforce(Reinforce::Enchant);
}

// Both buttons come through here. The scene is locked before any check, so each way out that sends
// no request has to free it or leave a speech box open.
void HeroLayer::startReinforce(Reinforce kind)
{
    SetBusy(true);
    if (selectedSlot < 0)
    {
        clickWithVibration();
        QuestDialogBox(ChooseEquipmentText(kind).get(), kFaceNotice);
        // While the speech box is up the scene stays busy. If the box did not appear, nothing else
        // on this path would free it.
        if (!childByTag(QuestDialogTag))
            SetBusy(false);
        return;
    }
    // Resolves the selected slot to an item index: a missing hero, an empty slot or an index of 0
    // ends here with the scene freed and no request sent.
    const _HeroData* hero = FindPartyHero(UserData::getInstance(), selectedHero);
    const int index = hero ? WornItemIndex(*hero, selectedSlot) : -1;
    if (index <= 0)
        return SetBusy(false);
    if (kind == Reinforce::Upgrade)
        RequestUpgrade(index);
    else
        RequestEnchant(index);
}

// ---- The request ------------------------------------------------------------------------------------------------

void HeroLayer::RequestUpgrade(int itemIndex)
{
    sendReinforce(Reinforce::Upgrade, itemIndex);
}

// Clears what the last enchant left behind. If the reply then names no item, enchantedItem stays
// at -1 and endEffect_enc shows no bonuses instead of those of an earlier item.
void HeroLayer::RequestEnchant(int itemIndex)
{
    sendReinforce(Reinforce::Enchant, itemIndex);
    enchantOutcome = -1;
    enchantedItem = -1;
}

// One request serves both kinds: the page, the tag and the completion handler depend on the kind,
// while the item index and both potion switches are sent for either. The loading cover raised here
// is taken down first thing in onReinforceReply.
void HeroLayer::sendReinforce(Reinforce kind, int itemIndex)
{
    EnableLoadingOnTop();
    ServerCall(ReinforcePage(kind), ReinforceTag(kind))
        .player()
        .guest()
        .field("type", itemIndex)
        .field("abp", abpOn)
        .field("pup", pupOn)
        .send(this, kind == Reinforce::Upgrade ? &HeroLayer::OnUpgradeCompleted : &HeroLayer::OnEnchantCompleted);
}

// ---- The reply --------------------------------------------------------------------------------------------------

void HeroLayer::OnUpgradeCompleted(const ke::HttpResponse& response)
{
    onReinforceReply(Reinforce::Upgrade, response);
}

void HeroLayer::OnEnchantCompleted(const ke::HttpResponse& response)
{
    onReinforceReply(Reinforce::Enchant, response);
}

// Handles both replies in a fixed order: store the user document, read the outcome, apply the item
// result, report it, and only then touch the scene. Everything up to the isRunning checks works on
// the user data alone, so a purchase of this kind is recorded even when the menu has been left
// meanwhile.
void HeroLayer::onReinforceReply(Reinforce kind, const ke::HttpResponse& response)
{
    const bool upgrade = kind == Reinforce::Upgrade;
    const ErrorDialogCode error = upgrade ? ErrorDialogCode::Upgrade : ErrorDialogCode::Enchant;
    DisableLoadingOnTop();
    sendEvent(RequireEvent(kind));

    const Reply reply = Reply::decoded(response);
    if (!reply.succeeded())
    {
        if (isRunning())
            showErrorDialog(error);
        return;
    }
    UserData& user = UserData::getInstance();
    user.ReadUserDocument(reply.root(), false);
    // The user document has already been stored at this point; a reply without the result object
    // only loses the presentation and ends in the error dialog.
    const JsonView result = reply.object(ReinforceMember(kind));
    if (!result.isObject())
    {
        if (isRunning())
            showErrorDialog(error);
        return;
    }

    // Negative outcomes are refusals, those from kOutcomeSuccess up are successes, and the rest
    // are failed attempts. The value goes into a member because the endEffect methods read it
    // later, when the forging animation is over.
    const int outcome = ReadOutcome(result);
    (upgrade ? upgradeOutcome : enchantOutcome) = outcome;
    // A refusal plays no forge, so the scene is refreshed and freed here. RefusalFor picks the
    // text and whether the box leads to the shop.
    if (outcome < 0)
    {
        if (!isRunning())
            return;
        clickWithVibration();
        updateHeroStat();
        SetBusy(false);
        const Refusal refusal = RefusalFor(kind, outcome);
        if (refusal.box == RefusalBox::GoldToShop)
            MessageDialogBoxWithCallbackNone(refusal.text->get(), CallWithNode(this, &HeroLayer::OnShopOkButton));
        else
            QuestDialogBox(refusal.text->get(), refusal.face);
        return;
    }

    // Applied before the score is sent, so that PowerScore is worked out from the updated user
    // data. A negative return leaves enchantedItem at the -1 set by RequestEnchant.
    const int item = ApplyReinforceResult(user, result, kind, outcome);
    if (!upgrade && item >= 0)
        enchantedItem = item;
    sendEvent(ResultEvent(kind, outcome >= kOutcomeSuccess));
    Native::saveScoreGooglePlay(kPowerBoard, PowerScore(user));
    Native::saveAchievementGooglePlay(ReinforceAchievement(kind), 1);
    // The menu has gone: the item has the server's result, but no forge plays it.
    if (!isRunning())
        return;
    if (upgrade)
        playEffect_enforce();
    else
        playEffect_enchant();
}

// ---- The forging animation --------------------------------------------------------------------------------------

void HeroLayer::playEffect_enforce()
{
    playForging(Reinforce::Upgrade);
}

void HeroLayer::playEffect_enchant()
{
    playForging(Reinforce::Enchant);
}

// Plays the shared forging animation and picks the ending by kind. Only the flag is captured; the
// outcome itself is read from its member at the end. The place follows the window: at 640 by 960
// it would be x 160, y 505.
void HeroLayer::playForging(Reinforce kind)
{
    const bool upgrade = kind == Reinforce::Upgrade;
    PlayForging(*this, {winSize_.width / 4, winSize_.height / 2 + 25}, kEffectZ,
                [this, upgrade](ke::Node* node)
                {
                    if (upgrade)
                        endEffect_enf(node);
                    else
                        endEffect_enc(node);
                });
}

// ---- Presentation -----------------------------------------------------------------------------------------------

void HeroLayer::endEffect_enf(ke::Node* animation)
{
    // The forge is removed and the labels refreshed before the outcome shows, so the new
    // statistics appear together with the picture and not before the forging ends.
    RemovePopup(animation);
    updateHeroStat();
    const Presentation p = UpgradePresentation(upgradeOutcome);
    switch (p.picture)
    {
    case OutcomePicture::Success1:
        playEffect_success1();
        break;
    case OutcomePicture::Success2:
        playEffect_success2();
        break;
    case OutcomePicture::Failure1:
        playEffect_failure1();
        break;
    case OutcomePicture::Failure2:
        playEffect_failure2();
        break;
    case OutcomePicture::None:
        break;
    }
    if (p.dialog)
        QuestDialogBox(p.dialog->get(), p.face);
    playOutcomeSound(p);
    // When this flag is not set, the scene waits for something else to free it; the outcome
    // pictures do so through endEffect_toff.
    if (p.unlocksAtOnce)
        SetBusy(false);
    requestGetRank(1);
}

// The enchant ending has no lettering picture: its outcome is told by a speech box that also lists
// the item's bonuses, by the sound, or by both.
void HeroLayer::endEffect_enc(ke::Node* animation)
{
    RemovePopup(animation);
    updateHeroStat();
    std::string bonuses;
    // The item is looked up again by index instead of being kept as a pointer, since the user data
    // may have been read anew while the forge was playing. If it is not found, the bonus text
    // stays empty.
    if (enchantedItem >= 0)
        if (const _ItemData* item = FindItem(UserData::getInstance(), enchantedItem))
            bonuses = BonusLine(*item);
    const Presentation p = EnchantPresentation(enchantOutcome);
    if (p.dialog)
    {
        QuestDialogBox(EnchantDialogText(enchantOutcome, bonuses), p.face);
        // Without its speech box nothing would free the scene again.
        if (!childByTag(QuestDialogTag))
            SetBusy(false);
    }
    playOutcomeSound(p);
    if (p.unlocksAtOnce)
        SetBusy(false);
    requestGetRank(1);
}

namespace
{
// A lettering picture in the player's language over the middle of the screen.
ke::SpritePtr lettering(OutcomePicture picture, ke::Size win)
{
    // Centred horizontally, three fifths of the way along the height: 576 for a height of 960.
    const OutcomeLettering files = LetteringFor(picture);
    auto sprite = ke::Sprite::create(UserData::isKorean() ? files.korean : files.english);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(win.width / 2, win.height * 3 / 5);
    return sprite;
}
} // namespace

// Two nodes run side by side, each removing itself at its end. The turning rays free the scene
// through endEffect_toff, and the lettering may bring an advert through endEffect_ads. Both take
// one second, so changing one duration alone changes whether the advert is decided before or after
// the scene is freed.
void HeroLayer::playEffect_success1()
{
    auto rays = ke::Sprite::create("Images/effect/success1.png");
    rays->setAnchorPoint({0.5f, 0.5f});
    rays->setPosition(kRaysAt);
    rays->run(ke::sequence(ke::rotateTo(kRaysSeconds, kRaysAngle),
                           ke::callN([this](ke::Node* node) { endEffect_toff(node); })));
    addChild(std::move(rays), kEffectZ);

    auto text = lettering(OutcomePicture::Success1, winSize_);
    text->run(ke::sequence(ke::wait(kLetteringSeconds), ke::callN([this](ke::Node* node) { endEffect_ads(node); })));
    addChild(std::move(text), kEffectZ);
}

void HeroLayer::playEffect_success2()
{
    std::vector<std::string> files;
    for (const int n : kStarburstOrder)
        files.push_back(fmt::format("Images/effect/success2_{}.png", n));
    // The sprite needs a picture before the animation sets its own, and the first one in the
    // sequence is number 2.
    auto burst = ke::Sprite::create("Images/effect/success2_1.png");
    burst->setAnchorPoint({0.5f, 0.5f});
    burst->setPosition(winSize_.width / 2, winSize_.height / 2);
    burst->run(ke::sequence(PictureAnimation(files), ke::callN([this](ke::Node* node) { endEffect_toff(node); })));
    addChild(std::move(burst), kEffectZ);

    auto text = lettering(OutcomePicture::Success2, winSize_);
    text->run(ke::sequence(ke::wait(kLetteringSeconds), ke::callN([this](ke::Node* node) { endEffect_ads(node); })));
    addChild(std::move(text), kEffectZ);
}

// A failure shows only its lettering, so that one node has to free the scene as well; no advert is
// considered.
void HeroLayer::playEffect_failure1()
{
    auto text = lettering(OutcomePicture::Failure1, winSize_);
    text->run(ke::sequence(ke::wait(kLetteringSeconds), ke::callN([this](ke::Node* node) { endEffect_toff(node); })));
    addChild(std::move(text), kEffectZ);
}

void HeroLayer::playEffect_failure2()
{
    auto text = lettering(OutcomePicture::Failure2, winSize_);
    text->run(ke::sequence(ke::wait(kLetteringSeconds), ke::callN([this](ke::Node* node) { endEffect_toff(node); })));
    addChild(std::move(text), kEffectZ);
}

// The common end of the outcome pictures. Each of the four must run exactly one node into this
// method, or the scene stays locked.
void HeroLayer::endEffect_toff(ke::Node* node)
{
    SetBusy(false);
    RemovePopup(node);
}

// Reached only from the two upgrade success pictures, which is why it can rely on upgradeOutcome.
// The lettering is removed first, then the outcome, the client type and a random number decide
// about the advert.
void HeroLayer::endEffect_ads(ke::Node* node)
{
    RemovePopup(node);
    const int r = RandomInt(0, 100);
    if (UpgradeShowsAdvert(upgradeOutcome, Native::GetClientType(), r))
        Native::showAdsFullWithId(kReinforceAdvertPlacement);
}
