// Parts of the main menu that no button of this build reaches yet: the tutorial's own speech box, the quit
// question, the advert for a coming game, the social network's app requests and the games-service panel.

#include "Classes/Bridge/Native.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/ReserveView.h"
#include "Classes/Kit/QuestDialog.h"
#include "Engine/Stage.h"
#include "Social/fbNativeExtension.h"

using kelvadore::Native;

namespace
{
constexpr int kReserveZ = 53;
constexpr float kGooglePlayMenuDelay = 0.5f;
constexpr const char* kScheduledShowGooglePlayMenu = "scheduledShowGooglePlayMenu";
// The games-service panel's nodes; this scene builds none of them yet.
constexpr int kGooglePlayMenuTags[] = {105, 108, 109, 110};
} // namespace

void HeroLayer::TutoDialogBox(const std::string& text, int face)
{
    auto dialog = ke::Node::make<QuestDialog>();
    if (!dialog->InitWithTarget(text, face, CallWithNode(this, &HeroLayer::OnTutoDialogBoxOkButton)))
        return;
    SetBusy(true);
    const ke::Size win = ke::stage().winSize();
    dialog->setPosition(win.width / 2, win.height / 2);
    addChild(std::move(dialog), kQuestDialogZ, QuestDialogTag);
}

void HeroLayer::ExitDialogBox(const std::string& text)
{
    MessageDialogBoxWithCallback(text, CallWithNode(this, &HeroLayer::OnExitDialogBoxOkButton));
}

void HeroLayer::OnExitDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    // Nothing of the game runs after this; the host ends the process.
    ke::stage().pause();
    Native::Terminate();
}

void HeroLayer::ReserveGameBox()
{
    auto view = ke::Node::make<ReserveView>();
    if (!view->initWithLayer(this))
        return;
    view->SetCloseCallback(this, &HeroLayer::CloseCallbackStarterkit);
    openPopup(std::move(view), kHeroPopupTag, kReserveZ);
}

void HeroLayer::requestSendRequest()
{
    kelvadore::fbNativeExtension::getInstance().sendRequests([] {}, [](const std::string&, const std::string&) {});
}

void HeroLayer::showGooglePlayMenu()
{
    for (const int tag : kGooglePlayMenuTags)
        if (ke::Node* node = childByTag(tag))
            node->setVisible(true);
}

void HeroLayer::hideGooglePlayMenu()
{
    for (const int tag : kGooglePlayMenuTags)
        if (ke::Node* node = childByTag(tag))
            node->setVisible(false);
}

void HeroLayer::reserveShowGooglePlayMenu()
{
    scheduleOnce(
        kScheduledShowGooglePlayMenu, [this] { scheduledShowGooglePlayMenu(); }, kGooglePlayMenuDelay);
}

void HeroLayer::scheduledShowGooglePlayMenu()
{
    showGooglePlayMenu();
}
