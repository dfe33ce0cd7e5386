/*
 * Runs each spin and each pack purchase as one chain: button press, server request, reply, dialog.
 * `busy` is raised along the way and falls when the last dialog is answered, so two chains do not
 * overlap. Replies write the new balances into UserData and report them before any drawing, so an
 * answer that arrives after the roulette has left the stage still counts. The server names the
 * prize; the animation only turns the board to the angle RouletteRestingAngle gives, and during a
 * spin the pocket label is counted apart from the stored number until the board stops.
 */
#include "Classes/HeroManage/RouletteView.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"
#include "Engine/Http.h"
#include "Engine/Stage.h"

#include <fmt/format.h>
#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr const char* kSheet = "Images/roulette.plist";
constexpr const char* kRim = "roulette_bg.png";
constexpr const char* kBoard = "roulette_board.png";
constexpr const char* kPointer = "roulette_arrow.png";
constexpr const char* kSpinSound = "Sound/Effects/roulette.wav";
// A tick of the phone with every click of the ratchet, slower towards the end.
constexpr const char* kSpinVibration =
    "0,30,40,30,40,30,40,30,40,30,40,30,40,30,40,30,40,30,40,30,60,30,60,30,60,30,60,"
    "30,60,30,60,30,60,30,60,30,170,30,170,30,370,30,370,30";

// The index is also the offset from kRouletteSpinButton to the button's tag: 0 spins, 1 to 4 buy
// that pack. Reordering the names without the pack tables puts a picture on the wrong pack, and
// kButtons has to match the length.
constexpr const char* kButtonFrames[] = {"btn_rfree", "btn_r1buy", "btn_r6buy", "btn_r14buy", "btn_r30buy"};
constexpr int kButtons = 5;
constexpr float kWheelScale = 1.4f;
constexpr float kButtonScale = 1.2f;
constexpr float kCloseScale = 1.5f;
constexpr int kMenuZ = 2;
constexpr int kPocketLabelZ = 5;
constexpr ke::Color3 kPocketOutline{251, 232, 135};

constexpr int kAdsPlacement = 3;
constexpr int kAdsChance = 5; // of 100
constexpr int kAchievement = 5;

constexpr Text kBuyQuestion{"정말 복주머니를\n %d개 구입하시겠습니까?", "Would you buy \n %d Roulette pockets?"};
constexpr Text kPocketsBought{"복주머니를 구매했습니다.", "Success to buy Roulette Pocket."};
constexpr Text kNotEnoughPockets{"복주머니가 부족합니다.", "Not enough Roulette Pockets."};

bool korean()
{
    return UserData::isKorean();
}

// A reply's code for the error dialog: 0 for no usable answer.
int failureCode(const Reply& reply)
{
    const int result = reply.result();
    return result == kNoResult ? 0 : result;
}

// The gold in a reply, when the reply has a usable amount.
void readCoin(const JsonView& object, UserData& user)
{
    if (const auto coin = object["coin"].toTime())
        user.SetCoin(*coin);
}
} // namespace

std::shared_ptr<RouletteView> RouletteView::create()
{
    auto roulette = ke::Node::make<RouletteView>();
    if (!roulette || !roulette->Init())
        return nullptr;
    return roulette;
}

bool RouletteView::Init()
{
    busy = false;
    // The roulette dims the window itself.
    AddDimLayer();
    return true;
}

// ---- Building ---------------------------------------------------------------------------------------------------

void RouletteView::onEnter()
{
    PopupView::onEnter();
    // The frames have to be loaded before the sprites below ask for them by name. onExit removes
    // the sheet, so each entry adds it again.
    ke::stage().frames().addSheet(kSheet);
    busy = false;
    // A second entry finds the children still in place; building again would double the wheel and
    // the menu.
    if (board_)
        return;

    const ke::Vec2 wheel{winSize_.width / 3, winSize_.height / 2};
    for (const char* frame : {kRim, kBoard, kPointer})
    {
        auto part = ke::Sprite::createWithFrame(frame);
        part->setAnchorPoint({0.5f, 0.5f});
        part->setPosition(wheel);
        part->setScale(kWheelScale);
        // This compares addresses, not text. It holds because the list copies the very pointer
        // kBoard; a name built at run time would not match.
        if (frame == kBoard)
            board_ = part.get();
        addChild(std::move(part));
    }
    CreateButtons();

    auto label = ke::Label::create(fmt::format("{}", UserData::getInstance().rouletteticket), kGameFont, 32);
    label->setOutline(kPocketOutline, 1.5f);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(winSize_.width * 3 / 4 - 35, 5 * winSize_.height / 7 + 10);
    pocketLabel_ = label.get();
    addChild(std::move(label), kPocketLabelZ, kRoulettePocketLabel);
}

void RouletteView::CreateButtons()
{
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    auto close = MakeCloseButton(kRouletteCloseButton);
    close->setAnchorPoint({1, 1});
    close->setScale(kCloseScale);
    close->setPosition(winSize_.width, winSize_.height);
    menu->addItem(std::move(close), 0, kRouletteCloseButton);
    for (int k = 0; k < kButtons; ++k)
    {
        const std::string frame = kButtonFrames[k];
        auto button = ke::MenuItemPicture::fromFrames(frame + "_normal.png", frame + "_selected.png",
                                                      [this](ke::Node* item) { MenuCallback(item); });
        button->setAnchorPoint({0.5f, 0.5f});
        button->setScale(kButtonScale);
        button->setPosition(winSize_.width * 3 / 4, static_cast<float>(5 - k) * winSize_.height / 7 + 10);
        // For k = 2 the picture is btn_r6buy and the tag 12, which MenuCallback turns back into
        // pack 2: 6 pockets for 500,000 gold.
        menu->addItem(std::move(button), kMenuZ, kRouletteSpinButton + k);
    }
    menu_ = menu.get();
    addChild(std::move(menu), kMenuZ);
}

void RouletteView::onExit()
{
    ke::stage().frames().removeSheet(kSheet);
    PopupView::onExit();
}

void RouletteView::RemoveDialogFromTarget(ke::Node* parent)
{
    if (parent && parent == this->parent())
        parent->removeChild(this, true);
}

// ---- Buttons and Back -------------------------------------------------------------------------------------------

void RouletteView::MenuCallback(ke::Node* item)
{
    // The click sounds even while busy; only the action behind it is held back.
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (busy || !item)
        return;
    const int tag = item->tag();
    if (tag == kRouletteSpinButton)
        return startRoulette(0);
    // Tags 11 to 14 less kRouletteSpinButton (10) give packs 1 to 4, the range the pack tables
    // hold.
    if (tag >= kRoulettePackButton && tag < kRoulettePackButton + 4)
        return buyRoulette(tag - kRouletteSpinButton);
    if (tag == kRouletteCloseButton)
        onBack();
}

void RouletteView::OnCloseButton(ke::Node* item)
{
    MenuCallback(item);
}

void RouletteView::onBack()
{
    if (busy)
        return;
    if (RandomInt(0, 100) <= kAdsChance)
        Native::showAdsFullWithId(kAdsPlacement);
    FireCloseCallback();
}

// ---- Dialogs ----------------------------------------------------------------------------------------------------

void RouletteView::removeDialog(ke::Node* dialog)
{
    if (dialog && dialog->parent() == this)
        removeChild(dialog, true);
}

void RouletteView::QuestDialogBox(const std::string& text, int face)
{
    auto dialog = QuestDialog::create(text, face, this, &RouletteView::OnQuestDialogBoxOkButton);
    if (!dialog)
        return;
    // Raised only once a dialog exists, since its OK handler is what lowers it again. The banner
    // shown here is hidden by that same handler.
    busy = true;
    dialog->setPosition(centre_);
    addChild(std::move(dialog), kQuestDialogZ, QuestDialogTag);
    Native::showAdsBanner();
}

void RouletteView::OnQuestDialogBoxOkButton(ke::Node* dialog)
{
    removeDialog(dialog);
    FireChangedCallback();
    Native::hideAds();
    busy = false;
}

void RouletteView::BuyDialogBox(const std::string& text)
{
    if (AddDialog(MessageDialog::create(text, this, &RouletteView::OnBuyOkButton, &RouletteView::OnBuyCancelButton)))
        busy = true;
}

void RouletteView::MessageDialogBoxWithCallback(const std::string& text, NodeHandler<RouletteView> ok)
{
    if (!AddDialog(MessageDialog::create(text, this, ok, nullptr)))
        return;
    busy = true;
    // Both calls here pass the shop handler, which closes the roulette, so nothing has to enable
    // the menu again. A handler that keeps the roulette open would have to do it.
    if (menu_)
        menu_->setEnabled(false);
}

void RouletteView::OnMessageBoxShopButton(ke::Node* dialog)
{
    // The close callback may drop the last other reference, yet openShop still needs `this`; the
    // local pointer keeps the roulette alive until the function returns.
    const auto self = shared_from_this();
    removeDialog(dialog);
    busy = false;
    // The owner takes the roulette away in its close callback.
    const CallWithNode openShop = shopCallback_;
    FireCloseCallback();
    openShop(this);
}

void RouletteView::showErrorDialog(int code)
{
    // Lowered before the check below, so a failed request does not leave the roulette locked; a
    // dialog raises it again.
    busy = false;
    // Only a late reply asks once the wheel has gone; there is nothing to tell it on.
    if (!isRunning())
        return;
    SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, 10);
    const std::string text = RouletteErrorText(code, korean());
    if (code == kRouletteNotEnoughGold)
        return MessageDialogBoxWithCallback(text, &RouletteView::OnMessageBoxShopButton);
    QuestDialogBox(text, kRouletteKeeperFace);
}

// ---- Buying pockets ---------------------------------------------------------------------------------------------

void RouletteView::buyRoulette(int pack)
{
    // The dialog's handler receives only the dialog, so the pack waits here until OK.
    chosenPack_ = pack;
    BuyDialogBox(fmt::sprintf(kBuyQuestion.get(), PocketPackCount(pack)));
}

void RouletteView::OnBuyCancelButton(ke::Node* dialog)
{
    removeDialog(dialog);
    busy = false;
}

void RouletteView::OnBuyOkButton(ke::Node* dialog)
{
    removeDialog(dialog);
    busy = false;
    buyRouletteReal(chosenPack_);
}

void RouletteView::buyRouletteReal(int pack)
{
    // Raised again after OnBuyOkButton lowered it, so no second purchase starts while this one is
    // out. Gold is checked before the request: pack 2 costs 500,000, and with 499,999 the player
    // gets the shop dialog and no request is sent.
    busy = true;
    const int price = PocketPackPrice(pack);
    if (UserData::getInstance().coin < price)
        return MessageDialogBoxWithCallback(RouletteErrorText(kRouletteNotEnoughGold, korean()),
                                            &RouletteView::OnMessageBoxShopButton);
    RequestTicketBuy(PocketPackCount(pack), price);
}

void RouletteView::RequestTicketBuy(int count, int price)
{
    ServerCall(protocol::kPagePocketPurchase, "roulette")
        .player()
        .guest()
        .field("tcount", count)
        .field("price", price)
        .send(this, &RouletteView::OnTicketCompleted);
}

void RouletteView::OnTicketCompleted(const ke::HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    const JsonView roulette = reply.object("roulette");
    // An OK code without a roulette object is no usable answer either; it becomes 0, so the dialog
    // does not get a success code as an error.
    if (!reply.succeeded() || !roulette.isObject())
        return showErrorDialog(failureCode(reply) == kResultOk ? 0 : failureCode(reply));
    UserData& user = UserData::getInstance();
    readCoin(roulette, user);
    roulette.read("rticket", user.rouletteticket);
    roulette.read("abp", user.abpotion);
    roulette.read("pup", user.pupotion);
    ReportChange();
    // The wheel has gone: its notice has nothing left to show on.
    if (!isRunning())
        return;
    QuestDialogBox(kPocketsBought.get(), kRouletteKeeperFace);
    showPockets(user.rouletteticket);
}

// ---- Spinning ---------------------------------------------------------------------------------------------------

void RouletteView::startRoulette(int price)
{
    busy = true;
    // Reset to the default, so a reply without `rresult` does not rest on the last spin's prize.
    resultIndex_ = kRouletteDefaultResult;
    prize_.gold = prize_.pockets = prize_.antiBreakPotions = 0;
    // With 3 pockets the label goes to 2 when the board starts turning; UserData still says 3
    // until the reply. With none, the spin ends in a dialog before any request.
    shownPockets_ = UserData::getInstance().rouletteticket;
    if (shownPockets_ <= 0)
        return QuestDialogBox(kNotEnoughPockets.get(), kRouletteKeeperFace);
    // The label counts the pocket down only once the wheel turns.
    --shownPockets_;
    RequestRoulette(price);
}

void RouletteView::RequestRoulette(int price)
{
    ServerCall(protocol::kPageRoulette, "roulette")
        .player()
        .guest()
        .field("price", price)
        .send(this, &RouletteView::OnRouletteCompleted);
}

void RouletteView::OnRouletteCompleted(const ke::HttpResponse& response)
{
    Native::sendGoogleAnalytics("Roulette", "Roulette", "Roulette Run", "Run Roulette");
    const Reply reply = Reply::decoded(response);
    const JsonView roulette = reply.object("roulette");
    if (!reply.succeeded() || !roulette.isObject())
        return showErrorDialog(failureCode(reply) == kResultOk ? 0 : failureCode(reply));
    UserData& user = UserData::getInstance();
    readCoin(roulette, user);
    roulette.read("rresult", resultIndex_);
    roulette.read("rticket", user.rouletteticket);
    roulette.read("abp", user.abpotion);
    roulette.read("pup", user.pupotion);
    // These are the winnings of this spin, separate from the balances above; a field left out
    // counts as 0, not as the previous spin's.
    prize_.pockets = roulette["gticket"].toInt().value_or(0);
    prize_.antiBreakPotions = roulette["gabpotion"].toInt().value_or(0);
    prize_.probUpPotions = roulette["gpupotion"].toInt().value_or(0);
    prize_.gold = roulette["gcoin"].toTime().value_or(0);
    // The owner shows the prize once the wheel has stopped on it; a wheel that has gone turns no more for it.
    ReportChange(true);
    if (isRunning())
        startEffect_result();
    Native::saveAchievementGooglePlay(kAchievement, 1);
}

void RouletteView::startEffect_result()
{
    const int angle = RouletteRestingAngle(resultIndex_, RandomInt(kRouletteStopMin, kRouletteStopMax));
    if (board_)
    {
        board_->stopAllActions();
        // The turns below are relative, so the board has to start from 0 for their sum to end on
        // the angle.
        board_->setRotation(0);
        // Three full turns besides the angle, slowing down.
        const float degrees = static_cast<float>(angle);
        // 360 + 360 + 240 + 120 degrees make the three turns, in 2.8 seconds. The angle itself
        // comes first at 720 degrees a second: 180 takes 0.25 seconds, and the board stops after
        // 1260 degrees, which is 180 again. The prize dialog hangs on the last step, so stopping
        // the sequence early would leave busy raised.
        board_->run(ke::sequence(ke::rotateBy(degrees / 720, degrees), ke::rotateBy(0.4f, 360), ke::rotateBy(0.6f, 360),
                                 ke::rotateBy(0.8f, 240), ke::rotateBy(1.0f, 120),
                                 ke::call([this] { endEffect_result(); })));
    }
    SoundManager::sharedManager().PlayEffectVibPattern(kSpinSound, false, true, kSpinVibration);
    if (shownPockets_ >= 0)
        showPockets(shownPockets_);
}

void RouletteView::endEffect_result()
{
    const UserData& user = UserData::getInstance();
    // The count from the reply replaces the counted-down one: 3 before the spin, 2 while turning,
    // and 8 here if 6 were won. At 0 the label is left alone; a last pocket was already counted
    // down to 0.
    if (user.rouletteticket > 0)
        showPockets(user.rouletteticket);
    QuestDialogBox(RoulettePrizeText(prize_, korean()), kRouletteKeeperFace);
    // Completes what ReportChange(true) began: the owner can now show the outcome without giving
    // the prize away before the board rests.
    OutcomeShown();
}

void RouletteView::showPockets(int count)
{
    if (pocketLabel_)
        pocketLabel_->setString(fmt::format("{}", count));
}
