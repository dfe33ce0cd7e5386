// The player's HP on the main menu: a point a second back, the bar and the label, and buying the rest with gold.

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/HeroTexts.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"

#include <fmt/printf.h>

namespace
{
constexpr Text kNoNeedToCharge{"HP를 회복할 필요가 없습니다.", "You do not need to charge HP"};
constexpr Text kChargeQuestion{"Gold : %s로 \nHP를 회복하시겠습니까?", "Gold : %s \nDo you want charge HP?"};
constexpr Text kChargeFailed{"HP를 회복하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
                             "An Error recharge HP.\nPlease wait for second and\nretry again."};
// Below this much missing HP a recovery is not offered.
constexpr int kLeastMissingHp = 10;
constexpr int64_t kGoldPerHp = 5;
} // namespace

int HeroLayer::maxHp() const
{
    const UserData& user = UserData::getInstance();
    return user.cacheBaseHp + user.cacheAddedHp;
}

void HeroLayer::stepHp()
{
    UserData& user = UserData::getInstance();
    const int max = maxHp();
    const HpRegeneration step = RegenerateHp(user.nowHP, user.hpChangedTime, max, user.getTime());
    if (step.stepped)
    {
        user.nowHP = step.nowHP;
        user.hpChangedTime = step.hpChangedTime;
        hpPercent = HpPercent(user.nowHP, max);
        if (hpLabel)
            hpLabel->setString(HpLabelText(user.nowHP, max, UserData::isKorean()));
    }
    if (hpPercent != drawnHpPercent)
        cutHpBar();
}

void HeroLayer::cutHpBar()
{
    drawnHpPercent = hpPercent;
    if (!hpBar || !hpBar->frame())
        return;
    ke::Rect rect = hpBar->frame()->rect();
    rect.size.width *= static_cast<float>(hpPercent) / 100.0f;
    hpBar->setTextureRect(rect);
}

void HeroLayer::ChargeHP()
{
    const UserData& user = UserData::getInstance();
    const int64_t missing = int64_t{maxHp()} - user.nowHP;
    if (missing < kLeastMissingHp)
        return MessageDialogBox(kNoNeedToCharge.get());
    const int64_t cost = missing * kGoldPerHp;
    if (static_cast<int>(user.coin) < cost)
        return MessageDialogBoxWithCallbackNone(kNotEnoughGold.get(), CallWithNode(this, &HeroLayer::OnShopOkButton));
    MessageDialogBoxWithCallback(fmt::sprintf(kChargeQuestion.get(), GoldPriceText(cost)),
                                 CallWithNode(this, &HeroLayer::OnChargeHPDialogBoxOkButton));
}

void HeroLayer::OnChargeHPDialogBoxOkButton(ke::Node* dialog)
{
    // Busy stays set until the reply.
    RemovePopup(dialog);
    RequestChargeHP();
}

void HeroLayer::RequestChargeHP()
{
    ServerCall(protocol::kPageChargeHp, "chargeHP").player().send(this, &HeroLayer::OnMovChargeHPCompleted);
}

void HeroLayer::OnMovChargeHPCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::decoded(response);
    UserData& user = UserData::getInstance();
    if (reply.succeeded())
    {
        user.ReadUserDocument(reply.root(), false);
        user.CalculateHeroStat();
    }
    // The menu has gone: the state has the new HP, and nothing is left to show it or a refusal on.
    if (!isRunning())
        return;
    if (reply.succeeded())
        updateHeroStat();
    else
    {
        clickWithVibration();
        updateHeroStat();
        SetBusy(false);
        if (reply.result() == kResultNotEnoughGold)
            MessageDialogBoxWithCallbackNone(kNotEnoughGold.get(), CallWithNode(this, &HeroLayer::OnShopOkButton));
        else
            QuestDialogBox(kChargeFailed.get(), kErrorDialogFace);
    }
    // A refusal's dialog stays up with the menu live; it takes every touch until it is closed.
    if (reply.answered())
        SetBusy(false);
}
