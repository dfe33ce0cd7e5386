// What the main menu shows by itself once it is entered: a tutorial script, or the chain of entry notices (the
// starter-kit offer once a run of the app, then the new-mail notice).

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Shop/ShopRules.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/ScriptsceneView.h"
#include "Classes/Support/Random.h"

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr Text kMailArrived{"우편이 도착했습니다.\n상단의 [우편]에서 확인할 수 있습니다. ",
                            "You received a mail.\nPlease confirm in a [POST] menu"};
// The starter kit is offered to players in their first launches only.
constexpr int kStarterkitLaunches = 10;
constexpr int kTutorialZ = 99;
constexpr int kTutorialSlot = -100;
} // namespace

void HeroLayer::OnQuestDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    if (noticeChain)
    {
        noticeChain = false;
        showAppInstallInfo();
    }
    else
    {
        SetBusy(false);
        SoundManager::sharedManager().ResumeBackgroundMusic();
    }
    Native::hideAds();
}

void HeroLayer::showAppInstallInfo()
{
    UserData& user = UserData::getInstance();
    if (user.starterkit > 0 && user.launch_total <= kStarterkitLaunches && !user.starterkitShown && StarterkitBox())
    {
        user.starterkitShown = true;
        return;
    }
    if (mailNoticePending)
    {
        mailNoticePending = false;
        noticeChain = true;
        updateHeroStat();
        QuestDialogBox(kMailArrived.get(), RandomInt(93, 95));
        if (childByTag(QuestDialogTag))
            return;
        noticeChain = false;
    }
    SetBusy(false);
}

void HeroLayer::CloseCallbackStarterkit(ke::Node* popup)
{
    SetBusy(false);
    RemovePopup(popup);
    showAppInstallInfo();
}

void HeroLayer::buyStarterKit(ke::Node* popup)
{
    SetBusy(false);
    RemovePopup(popup);
    // The entry notices end here.
    BuyInCoinShop(kStarterKitCoins, kStarterKitPrice);
}

void HeroLayer::showTutorial(int n)
{
    auto view = ScriptsceneView::create();
    if (!view)
        return;
    view->SetCloseCallback(this, &HeroLayer::OnTutoDialogBoxOkButton);
    view->SetChangedCallback(this, &HeroLayer::OnUserDataChangedCallback);
    SetBusy(true);
    view->setPosition(0, 0);
    ScriptsceneView* added = view.get();
    addChild(std::move(view), kTutorialZ, kTutorialTag);
    added->startCutscene(n);
    selectedSlot = kTutorialSlot;
}

void HeroLayer::OnTutoDialogBoxOkButton(ke::Node* view)
{
    RemovePopup(view);
    SetBusy(false);
    UserData& user = UserData::getInstance();
    user.is_done_tutorial = true;
    user.SaveUserData(false);
}
