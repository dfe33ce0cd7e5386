// Buying the hero of an empty party place.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/HeroTexts.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"

#include <fmt/printf.h>

using kelvadore::Native;

namespace
{
constexpr Text kSummonQuestion{"Gold : %s\n(HP +%d, %s)\n영웅을 소환하시겠습니까?",
                               "Golds : %s\n(HP +%d, %s)\nWill you summon the hero?"};
constexpr Text kHireFailed{"영웅을 고용하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
                           "An Error occured to get Hero.\nPlease wait for second and\nretry again."};
constexpr int kAchievementHeroes = 6;
} // namespace

// The place indexes heroBase directly, so it must be a valid party place. selectHero checks the
// range and comes here only when activeHero holds a negative index for that place.
void HeroLayer::offerHero(int place)
{
    // The OK callback receives only the dialog node, so the place has to wait in this member until
    // the player answers.
    pendingHeroSlot = place;
    const _HeroBase& base = UserData::getInstance().heroBase[place];
    const bool korean = UserData::isKorean();
    // The arguments follow the placeholders of kSummonQuestion: price text, HP, then the extra
    // line in the player's language. Both translations must keep that order and those types.
    const std::string text =
        fmt::sprintf(kSummonQuestion.get(), GoldPriceText(base.price), base.hp, korean ? base.extrakr : base.extra);
    MessageDialogBoxWithCallback(text, CallWithNode(this, &HeroLayer::OnAddHeroOkButton));
}

void HeroLayer::OnAddHeroOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
    if (pendingHeroSlot >= 0)
        RequestBuyHero(pendingHeroSlot);
}

// The parameter is unnamed because the request reads pendingHeroSlot, the same value its caller
// passes.
void HeroLayer::RequestBuyHero(int)
{
    // The menu stays live while the purchase is out.
    ServerCall(protocol::kPageHeroPurchase, "ranking")
        .player()
        .field("type", pendingHeroSlot)
        .send(this, &HeroLayer::OnMovBuyHeroCompleted);
}

void HeroLayer::OnMovBuyHeroCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::decoded(response);
    UserData& user = UserData::getInstance();
    // The new document is read before the statistics are recalculated, and both happen before
    // updateHeroStat draws from the user data.
    if (reply.succeeded())
    {
        user.ReadUserDocument(reply.root(), false);
        user.CalculateHeroStat();
        Native::saveAchievementGooglePlay(kAchievementHeroes, 1);
    }
    // The menu has gone: the state has what the server did, and nothing is left to show it on.
    if (!isRunning())
        return;
    // Three endings: no answer gives the error dialog, success only refreshes the menu, and an
    // answered refusal refreshes it, frees the scene and explains itself below.
    if (!reply.answered())
        return showErrorDialog(ErrorDialogCode::SummonHero);
    if (reply.succeeded())
        return updateHeroStat();
    clickWithVibration();
    updateHeroStat();
    SetBusy(false);
    // Only a lack of gold leads on to the shop; any other refusal gets the plain failure text.
    if (reply.result() == kResultNotEnoughGold)
        MessageDialogBoxWithCallbackNone(kNotEnoughGold.get(), CallWithNode(this, &HeroLayer::OnShopOkButton));
    else
        QuestDialogBox(kHireFailed.get(), kErrorDialogFace);
}
