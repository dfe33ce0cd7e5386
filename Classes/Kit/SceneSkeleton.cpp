/*
 * Runs a screen from its SceneDescription: entering loads sheets and sounds, builds the content
 * and starts the timers, and leaving stops those timers. In between, the busy flag is the lock
 * that the methods share: opening a dialog or pop-up sets it and turns the menu off, the close
 * callbacks clear it, and Back reaches BackAction only while it is clear. Pop-ups take turns in
 * one tagged slot, except the roulette, which has a tag of its own. The gold counter and the rank
 * ticker move only when their step methods are called.
 */
#include "Classes/Kit/SceneSkeleton.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/AddComma.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <algorithm>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr const char* kScheduledShowAds = "scheduledShowAds";
constexpr const char* kScheduledRank = "scheduledRequestGoogleRank";
// StartRankChain arms the boards by index, so a change of this number has to be followed there and
// in the size of rankChainArmed.
constexpr int kRankChainBoards = 3;
constexpr float kRankTickerSeconds = 10.0f;
constexpr float kRankChainDelay = 0.5f;
constexpr int kAdsPlacementMenu = 2;
} // namespace

const GoldStepBand& GoldStepBandFor(int64_t gap)
{
    // The first band whose gapAbove is below the gap wins, so the table has to run from the
    // largest gapAbove to the smallest. A gap that no band takes gets the last one.
    for (const GoldStepBand& band : kGoldStepBands)
        if (gap > band.gapAbove)
            return band;
    return std::end(kGoldStepBands)[-1];
}

int RollGold(int shown, int target, const RandomIntSource& randomInt)
{
    if (shown == target)
        return shown;
    // Taken in 64 bits, since the difference of two ints may not fit in an int.
    const int64_t gap = std::abs(int64_t{target} - shown);
    const GoldStepBand& band = GoldStepBandFor(gap);
    // Cutting the step to the gap makes the counter land on the target instead of passing it: from
    // 100 to 103 with a roll of 7, the step is 3.
    const int64_t step = std::min<int64_t>(randomInt(band.lo, band.hi), gap);
    return static_cast<int>(shown < target ? shown + step : shown - step);
}

SceneSkeleton::SceneSkeleton(const SceneDescription& scene) : scene_(scene) {}

SceneSkeleton::~SceneSkeleton() = default;

bool SceneSkeleton::init()
{
    if (!BaseLayer::init())
        return false;
    setBackEnabled(true);
    setTouchEnabled(true);
    setSwallowsTouches(scene_.swallowsTouches);
    return true;
}

void SceneSkeleton::onEnter()
{
    BaseLayer::onEnter();
    ke::FrameCache& frames = ke::stage().frames();
    if (scene_.sheet)
        KE_ASSERT(frames.addSheet(scene_.sheet));
    for (const char* sheet : scene_.sharedSheets)
        KE_ASSERT(frames.addSheet(sheet));
    if (scene_.stageServices)
        SoundManager::sharedManager().PreloadStageSelectSound();
    if (scene_.music)
        SoundManager::sharedManager().PlayBackgroundMusic(scene_.music, true);

    // Clears what an earlier stay may have left. A set busy flag would keep the menu and Back
    // locked, and a set leaving flag would make StartRankChain below do nothing. The sheets are
    // loaded by now, so buildScene can use their frames.
    SetBusy(false);
    leaving = false;
    rankTimer = 0;
    buildScene();
    if (scene_.stageServices)
    {
        Native::loadAdsFull();
        Native::hideAds();
        StartRankChain();
    }
    scheduleUpdate();
    enteredScene();
}

void SceneSkeleton::onExit()
{
    // This also drops a reserved ad and a waiting rank request, whose callbacks hold a plain
    // pointer to this screen.
    unscheduleAll();
    unscheduleUpdate();
    leavingScene();
    if (scene_.sheet)
        ke::stage().frames().removeSheet(scene_.sheet);
    if (scene_.stageServices)
    {
        SoundManager::sharedManager().UnloadStageSelectSound();
        Native::hideAds();
    }
    BaseLayer::onExit();
}

void SceneSkeleton::leaveFor(int target)
{
    PrepareToLeave();
    if (auto scene = LoadingScene::sceneWithTargetScene(target))
        ke::stage().replaceScene(std::move(scene));
}

void SceneSkeleton::SetBusy(bool on)
{
    // A flag and not a count: one SetBusy(false) unlocks the screen, however often it was locked
    // before.
    busy = on;
    if (menu_)
        menu_->setEnabled(!on);
}

ke::Menu* SceneSkeleton::CreateMenu(int z, int tag)
{
    // SetBusy knows only the newest menu; one made earlier keeps the state it had. A menu made
    // while the screen is busy starts disabled, to match the flag.
    menu_ = ke::Menu::create();
    menu_->setPosition(0, 0);
    menu_->setEnabled(!busy);
    addChild(menu_, z, tag);
    return menu_.get();
}

BaseLayer* SceneSkeleton::popupInSlot(int kind) const
{
    auto* popup = childByTag<BaseLayer>(scene_.popupSlotTag);
    // kPopupNone asks for whatever is in the slot; with another kind, a pop-up of a different kind
    // counts as none.
    if (!popup || (kind != kPopupNone && popup->popupKind() != kind))
        return nullptr;
    return popup;
}

// ---- Dialogs ----------------------------------------------------------------------------------------------------

namespace
{
template <typename Dialog> void addCentred(SceneSkeleton& owner, std::shared_ptr<Dialog> dialog, int tag, int z)
{
    // QuestDialog places its parts around (0, 0), so its origin goes to the window's centre: (400,
    // 640) in a window of 800 by 1280.
    const ke::Size win = ke::stage().winSize();
    dialog->setTag(tag);
    dialog->setPosition(win.width / 2, win.height / 2);
    owner.addChild(std::move(dialog), z, tag);
}
} // namespace

void SceneSkeleton::MessageDialogBoxWithCallback(DialogText text, CallWithNode ok, CallWithNode cancel)
{
    auto dialog = make<MessageDialog>();
    // The screen is locked only after init has succeeded; without a dialog there would be no
    // button to unlock it again.
    if (!dialog->InitWithTarget(std::move(text), std::move(ok), std::move(cancel)))
        return;
    SetBusy(true);
    addCentred(*this, std::move(dialog), MessageDialogTag, kMessageDialogZ);
}

void SceneSkeleton::MessageDialogBox(DialogText text)
{
    MessageDialogBoxWithCallback(std::move(text), CallWithNode(this, &SceneSkeleton::OnMessageDialogBoxOkButton), {});
}

void SceneSkeleton::MessageDialogBoxWithCallback(DialogText text, CallWithNode ok)
{
    // Cancel only takes the box down and unlocks the screen. The caller's `ok` replaces that
    // handler for the OK button, so both steps are then up to the caller.
    MessageDialogBoxWithCallback(std::move(text), std::move(ok),
                                 CallWithNode(this, &SceneSkeleton::OnMessageDialogBoxOkButton));
}

void SceneSkeleton::MessageDialogBoxWithCallbackNone(DialogText text, CallWithNode ok)
{
    MessageDialogBoxWithCallback(std::move(text), std::move(ok), {});
}

void SceneSkeleton::QuestDialogBox(DialogText text, int face)
{
    auto dialog = make<QuestDialog>();
    if (!dialog->InitWithTarget(std::move(text), face, CallWithNode(this, &SceneSkeleton::OnQuestDialogBoxOkButton)))
        return;
    SetBusy(true);
    addCentred(*this, std::move(dialog), QuestDialogTag, kQuestDialogZ);
}

void SceneSkeleton::OnMessageDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
}

void SceneSkeleton::OnQuestDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
    SoundManager::sharedManager().ResumeBackgroundMusic();
    Native::hideAds();
}

void SceneSkeleton::showErrorDialog(int code)
{
    // Only a late reply asks once the screen has gone; there is nothing to tell it on.
    if (!isRunning())
        return SetBusy(false);
    SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, 10);
    refreshFromState();
    // Ends the lock of the request that failed; QuestDialogBox sets it anew if there is a text to
    // show.
    SetBusy(false);
    // The sign is tested before the cast, which would turn -1 into a huge index. With five texts,
    // codes 0 to 4 open a box, and other codes just leave the screen unlocked.
    if (code >= 0 && static_cast<size_t>(code) < errorTexts_.size())
        QuestDialogBox(errorTexts_[static_cast<size_t>(code)].get(), kErrorDialogFace);
}

// ---- Pop-ups ----------------------------------------------------------------------------------------------------

BaseLayer* SceneSkeleton::OpenInPopupSlot(int kind, int z, float scale,
                                          const std::function<std::shared_ptr<BaseLayer>()>& make)
{
    // Asking for the kind that is already open changes nothing and returns null, so null does not
    // mean that the slot is empty. A pop-up of another kind is replaced.
    BaseLayer* open = popupInSlot();
    if (open && open->popupKind() == kind)
        return nullptr;
    SetBusy(true);
    if (open)
        removeChild(open, true);
    std::shared_ptr<BaseLayer> popup = make ? make() : nullptr;
    if (!popup)
    {
        // The former pop-up is gone by now and no new one came, so no close callback will follow
        // to lift the lock.
        SetBusy(false);
        return nullptr;
    }
    popup->setPosition(0, 0);
    popup->setPopupKind(kind);
    popup->setScale(scale);
    // Taken before the move below empties `popup`.
    BaseLayer* added = popup.get();
    addChild(std::move(popup), z, scene_.popupSlotTag);
    return added;
}

SharedPopupOwner SceneSkeleton::sharedPopupOwner(int startTab)
{
    SharedPopupOwner owner;
    owner.owner = this;
    owner.close = CallWithNode(this, &SceneSkeleton::CloseCallback);
    owner.changed = CallWithNode(this, &SceneSkeleton::OnUserDataChangedCallback);
    // CoinShopCallback clears the slot of any pop-up of another kind, so a slot pop-up that fires
    // this is no longer on the screen when the call returns.
    owner.openShop = CallWithNode(this, &SceneSkeleton::CoinShopCallback);
    owner.startTab = startTab;
    return owner;
}

void SceneSkeleton::CoinShopCallback(ke::Node*)
{
    const PopupPlace& place = scene_.shop;
    OpenInPopupSlot(place.kind, place.z, place.scale,
                    [this] { return MakeSharedPopup(SharedPopup::Shop, sharedPopupOwner()); });
}

void SceneSkeleton::BuyInCoinShop(int coins, int price)
{
    // Does nothing if the shop is already open, so the lookup finds either that shop or the new
    // one. If none could be made, the cast yields null and no purchase starts.
    CoinShopCallback(nullptr);
    if (auto* shop = dynamic_cast<DirectPurchase*>(popupInSlot(scene_.shop.kind)))
        shop->StartDirectPurchase(coins, price);
}

void SceneSkeleton::RankingCallback(int startTab)
{
    const PopupPlace& place = scene_.ranking;
    OpenInPopupSlot(place.kind, place.z, place.scale,
                    [this, startTab] { return MakeSharedPopup(SharedPopup::Ranking, sharedPopupOwner(startTab)); });
}

void SceneSkeleton::NoticeCallback()
{
    const PopupPlace& place = scene_.notice;
    OpenInPopupSlot(place.kind, place.z, place.scale,
                    [this] { return MakeSharedPopup(SharedPopup::Notice, sharedPopupOwner()); });
}

void SceneSkeleton::RouletteBox()
{
    const PopupPlace& place = scene_.roulette;
    // The roulette uses its kind as the child tag and stays out of the slot, so a pop-up there
    // remains open beside it. A second call finds the tag and returns.
    if (childByTag(place.kind))
        return;
    std::shared_ptr<BaseLayer> roulette = MakeSharedPopup(SharedPopup::Roulette, sharedPopupOwner());
    if (!roulette)
        return;
    SetBusy(true);
    roulette->setPosition(0, 0);
    addChild(std::move(roulette), place.z, place.kind);
}

void SceneSkeleton::RemovePopup(ke::Node* popup)
{
    // A node that has already been taken out, or that hangs under another parent, is left alone,
    // so a repeated close callback removes nothing.
    if (popup && popup->parent() == this)
        removeChild(popup, true);
}

void SceneSkeleton::CloseCallback(ke::Node* popup)
{
    SetBusy(false);
    RemovePopup(popup);
}

void SceneSkeleton::CloseCallbackWithAds(ke::Node* popup)
{
    CloseCallback(popup);
    // The wait runs on this screen's own timer, so leaving within the 0.2 seconds cancels the ad.
    reserveShowAds(0.2f);
}

void SceneSkeleton::OnUserDataChangedCallback(ke::Node*)
{
    refreshFromState();
}

void SceneSkeleton::reserveShowAds(float delay)
{
    scheduleOnce(
        kScheduledShowAds, [this] { scheduledShowAds(); }, delay);
}

void SceneSkeleton::scheduledShowAds()
{
    Native::showAdsFullWithId(kAdsPlacementMenu);
}

// ---- Back -------------------------------------------------------------------------------------------------------

void SceneSkeleton::onBack()
{
    // On a screen that asks for it, an open web view gets Back first, even while the screen is
    // busy.
    if (closesWebviewFirst_ && Native::m_bIsOpenedWebview)
    {
        Native::closeWebview();
        return;
    }
    if (!busy)
        BackAction();
}

void SceneSkeleton::PrepareToLeave()
{
    // Needed besides the unscheduling: both rank request methods check it, so a late call cannot
    // start a new timer on a screen that is about to go.
    leaving = true;
    unscheduleAll();
    unscheduleUpdate();
}

// ---- Gold -------------------------------------------------------------------------------------------------------

void SceneSkeleton::CreateGoldBox(const GoldBoxLayout& layout)
{
    auto box = ke::Sprite::createWithFrame("box_coin.png");
    box->setAnchorPoint({0, 0.5f});
    box->setScale(layout.boxScale);
    box->setPosition(layout.box);
    addChild(box, layout.boxZ);

    // Shown and target start equal, so the counter does not roll on entry; it moves once
    // targetGold changes.
    shownGold = targetGold = static_cast<int>(UserData::getInstance().coin);
    auto label = ke::Label::create(AddComma(shownGold), kGameFont, layout.fontSize);
    // The right edge stays put, so a longer number grows to the left.
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(layout.label);
    goldLabel = label.get();
    addChild(label, layout.labelZ);
}

void SceneSkeleton::AddGoldLabel(ke::Label* label)
{
    // Only the pointer is kept, so the label has to live as long as the counter may step. It keeps
    // its own text until the shown amount next changes.
    extraGoldLabels_.push_back(label);
}

void SceneSkeleton::StepGoldCounter()
{
    if (shownGold == targetGold)
        return;
    shownGold = RollGold(shownGold, targetGold, RandomInt);
    const std::string text = AddComma(shownGold);
    if (goldLabel)
        goldLabel->setString(text);
    for (ke::Label* label : extraGoldLabels_)
        label->setString(text);
}

// ---- Ranks ------------------------------------------------------------------------------------------------------

void SceneSkeleton::StepRankTimer(float dt)
{
    // Zero means that the ticker is off, as onEnter leaves it; the first rank request turns it on.
    if (rankTimer <= 0)
        return;
    rankTimer -= dt;
    if (rankTimer > 0)
        return;
    // Restarts at the full time and drops any overshoot: with 0.02 left and a dt of 0.05, the next
    // update is again 10 seconds away.
    rankTimer = kRankTickerSeconds;
    updateGoogleRank();
}

void SceneSkeleton::StartRankChain()
{
    // Board 0 is requested here directly, so only boards 1 and 2 are armed to follow.
    rankChainArmed[0] = false;
    rankChainArmed[1] = rankChainArmed[2] = true;
    requestGetRank(0);
}

void SceneSkeleton::requestGetRank(int board)
{
    if (leaving)
        return;
    // The timer reads this field when it fires, so a further call before then changes which board
    // is asked for.
    rankChainBoard = board;
    scheduleOnce(
        kScheduledRank, [this] { scheduledRequestGoogleRank(); }, kRankChainDelay);
}

void SceneSkeleton::scheduledRequestGoogleRank()
{
    if (leaving)
        return;
    // Frees the timer's name before requestGetRank below uses it again for the next board.
    unschedule(kScheduledRank);
    rankTimer = kRankTickerSeconds;
    Native::requestMyRankGooglePlay(rankChainBoard);
    // Passes on to the lowest armed board without waiting for a reply: after StartRankChain, board
    // 0 is asked for at about 0.5 seconds, 1 at 1.0 and 2 at 1.5. Each board is disarmed before
    // its request, which ends the chain after the last.
    for (int board = 0; board < kRankChainBoards; ++board)
        if (rankChainArmed[board])
        {
            rankChainArmed[board] = false;
            requestGetRank(board);
            return;
        }
}
