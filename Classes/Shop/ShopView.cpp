/*
 * Runs the coin shop's pop-up from the pack list to the outcome of a purchase. A buy button sets
 * the stage to Purchasing and hands the price to Native; the store's answer returns through the
 * slots of fbResponseHandler, filled in onEnter and given up in onExit. A paid receipt is queued,
 * sent to the game server after a short delay and judged when the reply arrives. The OK of the
 * message box then frees the shop or starts the next receipt. stage_ holds back the buttons
 * meanwhile, and receiptOut_ keeps the requests to one at a time.
 */
#include "Classes/Shop/ShopView.h"

#include "Classes/Bridge/ClientType.h"
#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Http.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Social/fbResponseHandler.h"

#include <fmt/printf.h>

using kelvadore::fbResponseHandler;
using kelvadore::Native;

namespace
{
constexpr const char* kSheet = "Images/coinshop.plist";
constexpr const char* kTitle = "CoinShop/shop.png";
constexpr const char* kRowCarrier = "CoinShop/coin_empty.png";
constexpr const char* kRowPlate = "CoinShop/coin_back.png";
constexpr const char* kBuyNormal = "CoinShop/btn_buy_normal.png";
constexpr const char* kBuySelected = "CoinShop/btn_buy_selected.png";
constexpr const char* kChargeTimer = "reserveChargeCoin";
constexpr const char* kAppId = "Kelvadorestrike";

// The shop's messages wait less than other pop-ups'.
constexpr float kShopMessageDelay = 0.3f;
constexpr float kChargeDelay = 0.5f;
constexpr int kCloseZ = 3;
constexpr int kListZ = 1;
constexpr float kRowStep = 95;

constexpr const char* kConfirmPurchase = "Do you want to\nbuy %d coins?";

bool korean()
{
    return UserData::isKorean();
}
} // namespace

ShopView* ShopView::receiversHolder_ = nullptr;

ShopView::ShopView() : PopupView(kShopMessageDelay) {}

ShopView::~ShopView()
{
    // The pointer serves only for comparison. Clearing it keeps a later shop that happens to get
    // the same address from passing for the holder.
    if (receiversHolder_ == this)
        receiversHolder_ = nullptr;
}

bool ShopView::init()
{
    setTouchEnabled(true);
    return true;
}

// ---- Building ---------------------------------------------------------------------------------------------------

void ShopView::onEnter()
{
    PopupView::onEnter();
    // The title and the rows are made from this sheet's frames, so it is loaded before they are
    // built. onExit removes it again.
    ke::stage().frames().addSheet(kSheet);
    stage_ = PurchaseStage::Idle;

    AddDimLayer();
    AddPanel(kSmallPopupPanel);
    auto title = ke::Sprite::createWithFrame(kTitle);
    title->setPosition(centre_.x, centre_.y + 198);
    addChild(title);
    AddCloseButton(kSmallPanelCloseAt, kCloseZ);
    CreatePackList();

    bindPurchaseReceivers();
    // The slots are filled before this call, so a store answer that follows it, even at once,
    // finds this shop.
    Native::PurchaseCheck();
}

void ShopView::onExit()
{
    unbindPurchaseReceivers();
    ke::stage().frames().removeSheet(kSheet);
    PopupView::onExit();
}

void ShopView::CreatePackList()
{
    auto menu = ke::Menu::create();
    menu->setPosition(centre_);
    for (int row = 0; row < kShownPacks; ++row)
    {
        // Each row lies 95 below the one before: row 0 is at 96 above the centre, row 3 at 96 -
        // 285 = -189.
        const float rowY = static_cast<float>(row) * kRowStep;
        auto panel = ke::Sprite::createWithFrame(kRowCarrier);
        panel->setPosition(centre_.x, centre_.y + 96 - rowY);
        auto plate = ke::Sprite::createWithFrame(kRowPlate);
        plate->setAnchorPoint({0, 0});
        plate->setPosition(0, 0);
        panel->addChild(plate);
        CreateCoinPriceTag(panel.get(), row);
        addChild(panel);

        auto buy = ke::MenuItemPicture::fromFrames(kBuyNormal, kBuySelected,
                                                   [this](ke::Node* item) { BuyCoinCallback(item); });
        // Relative to the menu, which itself sits at the centre; the panels above add centre_
        // themselves. Both have to move by the same rowY to stay side by side.
        buy->setPosition(114, 97 - rowY);
        // The tag carries the row to BuyCoinCallback: 212 comes back from PackForButton as row 2.
        menu->addItem(buy, 0, kBuyButtonTag + row);
    }
    addChild(menu, kListZ, kPackListTag);
}

void ShopView::CreateCoinPriceTag(ke::Node* panel, int row)
{
    // Keeps the row inside the price tags before they are indexed.
    if (row < 0 || row >= kBuyableRows)
        return;
    UserData& user = UserData::getInstance();
    // A sale that has ended shows the pack as it is without one.
    if (user.priceTags[row].limitTime <= user.getTime())
        user.ResetPriceData(row);
    // Read after the reset above, so the labels show the values now in force. A limitTime equal to
    // the present time already counts as ended.
    const _PriceTag& pack = user.priceTags[row];
    const PackColour colour = PackTextColour(pack);

    auto icon = ke::Sprite::createWithFrame(PackIconFrame(row));
    icon->setPosition(40, 40);
    icon->setScale(0.8f);
    panel->addChild(icon);

    auto amount = ke::Label::create(pack.szCount, kGameFont, 23);
    amount->setColor({colour.r, colour.g, colour.b});
    amount->setAnchorPoint({0, 0.5f});
    amount->setPosition(75, 60);
    panel->addChild(amount);

    if (const std::string bonus = PackBonusText(pack, korean()); !bonus.empty())
    {
        auto line = ke::Label::create(bonus, kGameFont, 14);
        line->setColor({colour.r, colour.g, colour.b});
        line->setAnchorPoint({0, 0.5f});
        line->setPosition(75, 38);
        panel->addChild(line);
    }

    auto price = ke::Label::create(PackPriceText(pack, korean()), kGameFont, 22);
    price->setAnchorPoint({1, 0.5f});
    price->setPosition(225, 18);
    panel->addChild(price);
}

// ---- Closing ----------------------------------------------------------------------------------------------------

void ShopView::onBack()
{
    if (isBusy())
        return;
    FireCloseCallback();
}

void ShopView::OnCloseButton(ke::Node* item)
{
    // Stops before the base class can close the pop-up, so the shop stays to tell the outcome.
    if (isBusy())
        return;
    PopupView::OnCloseButton(item);
}

// ---- Buying -----------------------------------------------------------------------------------------------------

void ShopView::advance(PurchaseEvent event)
{
    // Apart from the reset in onEnter, stage_ changes only here, so NextPurchaseStage holds all
    // the rules.
    stage_ = NextPurchaseStage(stage_, event);
}

void ShopView::BuyCoinCallback(ke::Node* item)
{
    if (!item)
        return;
    const PackChoice choice = PackForButton(item->tag());
    // The row is checked before the price tags are indexed, because PackForButton can return one
    // outside them.
    if (isBusy() || choice.row < 0 || choice.row >= kBuyableRows)
        return;
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    UserData& user = UserData::getInstance();
    const _PriceTag& pack = user.priceTags[choice.row];
    // A refusal leaves the stage at Idle. The OK of its box sends ResultClosed, which leads to
    // Idle again.
    if (auto refusal = PurchaseRefusal(user.coin, pack.price, user.monthpay, user.getTime(), korean()))
        return reserveMessageBox(std::move(*refusal));
    startPurchase(pack.nCount, pack.price, choice.secondPath);
}

void ShopView::StartDirectPurchase(int coins, int price)
{
    // A second request during a purchase is dropped, so it cannot overwrite the pending price.
    // PurchaseRefusal is asked for the buy buttons, not on this path.
    if (isBusy())
        return;
    startPurchase(coins, price, false);
}

void ShopView::startPurchase(int coins, int price, bool secondPath)
{
    // The pending price and the stage are set before Native is called, since ReceiptPrice needs
    // both when the answer comes, however soon that is.
    pendingCoins_ = coins;
    pendingPrice_ = price;
    EnableLoadingOnTop();
    advance(PurchaseEvent::Started);
    if (secondPath)
        Native::PurchaseItem2(pendingPrice_);
    else
        Native::PurchaseItem(pendingPrice_);
}

void ShopView::ConfirmPurchaseBox()
{
    AddDialog(MessageDialog::create(fmt::sprintf(kConfirmPurchase, pendingCoins_), this,
                                    &ShopView::OnConfirmPurchaseOkButton, &ShopView::OnMessageBoxOkButton));
}

void ShopView::OnConfirmPurchaseOkButton(ke::Node* dialog)
{
    // The dialog is removed only while it is still a direct child of this shop.
    if (dialog && dialog->parent() == this)
        removeChild(dialog, true);
    startPurchase(pendingCoins_, pendingPrice_, false);
}

void ShopView::SaveCoin()
{
    savedCoin_ = UserData::getInstance().coin;
}

void ShopView::RestoreCoin()
{
    // savedCoin_ starts at 0, so SaveCoin has to run first or the player's gold is set to 0.
    UserData::getInstance().SetCoin(savedCoin_);
}

// ---- The store's answers ----------------------------------------------------------------------------------------

void ShopView::bindPurchaseReceivers()
{
    // shared_from_this needs a shop already owned by a shared_ptr, so this cannot run in the
    // constructor. The slots keep only a weak pointer: they do not hold the shop alive, and an
    // answer after its end does nothing.
    auto self = std::static_pointer_cast<ShopView>(shared_from_this());
    std::weak_ptr<ShopView> weak = self;
    fbResponseHandler& slots = fbResponseHandler::getInstance();
    slots.purchaseSuccess = [weak](int code, const std::string& txid, const std::string& sign)
    {
        if (auto shop = weak.lock())
            shop->onPurchaseComplete(code, txid, sign);
    };
    slots.purchaseFailure = [weak](int code, const std::string& text)
    {
        if (auto shop = weak.lock())
            shop->onPurchaseErrorComplete(code, text);
    };
    // The shop that binds last takes over both slots. An earlier one sees in
    // unbindPurchaseReceivers that it is no longer the holder and leaves them alone.
    receiversHolder_ = this;
}

void ShopView::unbindPurchaseReceivers()
{
    // A shop that opened since holds them now.
    if (receiversHolder_ != this)
        return;
    fbResponseHandler& slots = fbResponseHandler::getInstance();
    slots.purchaseSuccess = nullptr;
    slots.purchaseFailure = nullptr;
    receiversHolder_ = nullptr;
}

void ShopView::onPurchaseComplete(int code, const std::string& txid, const std::string& sign)
{
    // The price is settled before the stage advances, because ReceiptPrice depends on the stage in
    // which the payment arrived.
    receipts_.push_back({code, ReceiptPrice(stage_, pendingPrice_, code), txid, sign});
    advance(PurchaseEvent::StorePaid);
    // A receipt that comes while a result is shown just stays in the queue; OnMessageBoxOkButton
    // takes it up. One that comes while another is out waits in the same way.
    if (stage_ == PurchaseStage::Verifying && !receiptOut_)
        reserveChargeCoin();
}

void ShopView::onPurchaseErrorComplete(int code, const std::string&)
{
    DisableLoadingOnTop();
    std::optional<std::string> message = StoreFailureText(code, korean());
    if (!message)
    {
        advance(PurchaseEvent::StoreSilent);
        // onBack does nothing if a receipt is still being verified, as StoreSilent ends only
        // Purchasing.
        if (pendingPrice_ == kStarterKitPrice)
            onBack();
        return;
    }
    // The stage moves to ShowingResult before the delayed box appears, so no button works in
    // between.
    advance(PurchaseEvent::StoreFailed);
    reserveMessageBox(std::move(*message));
}

void ShopView::scheduledMessageBox()
{
    // A message of three bytes or fewer brings up no box; the owner's refresh and the overlay are
    // handled either way.
    if (reservedMessage().size() > 3)
        MessageBox(reservedMessage());
    FireChangedCallback();
    DisableLoadingOnTop();
}

// ---- The receipt check ------------------------------------------------------------------------------------------

void ShopView::reserveChargeCoin()
{
    scheduleOnce(
        kChargeTimer, [this] { RequestChargeCoin(); }, kChargeDelay);
}

void ShopView::RequestChargeCoin()
{
    // Time has passed since the timer was set, so both conditions are tested here: an empty queue
    // has no front, and a receipt already out must not be sent twice.
    if (receipts_.empty() || receiptOut_)
        return;
    // The receipt stays at the front until its reply comes. With one request at a time, the front
    // is then the one the reply answers.
    const Receipt& receipt = receipts_.front();
    const int clientType = Native::GetClientType();
    ServerCall call(kelvadore::receiptPage(clientType), "chargeRuby");
    call.player()
        .field("price", receipt.price)
        .field("receipt_txid", receipt.txid)
        .field("receipt_appid", kAppId)
        .field("receipt_sign", receipt.sign);
    ke::logInfo("{}", fmt::sprintf("Charge : %d , %s", clientType, call.url()));
    // Set before the send, so that OnChargeCompleted clears it afterwards even if the reply came
    // at once.
    receiptOut_ = true;
    // A purchase left pending from an earlier start of the game has no overlay yet.
    EnableLoadingOnTop();
    call.send(this, &ShopView::OnChargeCompleted);
}

int ShopView::parsingChargeResult(std::string_view body)
{
    const Reply reply = Reply::fromText(body, false);
    const JsonView root = reply.root();
    if (!root.isObject())
        return -1;
    UserData& user = UserData::getInstance();
    // Gold changes only when the reply has an integer "coin". These values are applied before the
    // result is looked at, so a refused receipt's reply updates the state too.
    if (const auto coin = root["coin"].toInt())
        user.SetCoin(*coin);
    root.read("abpotion", user.abpotion);
    root.read("pupotion", user.pupotion);
    root.readTime("monthpay", user.monthpay);
    return root["result"].toInt().value_or(-1);
}

void ShopView::OnChargeCompleted(const ke::HttpResponse& response)
{
    // Cleared before any return, or the next receipt would never be sent.
    receiptOut_ = false;
    if (receipts_.empty())
        return;
    // A copy, because pop_front destroys the element and the code is still needed below.
    const Receipt receipt = receipts_.front();
    receipts_.pop_front();

    const bool reached = response.succeeded && !response.body.empty();
    if (response.status == 0)
        ke::logInfo("Charge : Failure (No Response");
    else if (!response.succeeded)
        ke::logInfo("{}", fmt::sprintf("Charge : Failure (%d)", response.status));
    else if (response.body.empty())
        ke::logInfo("Charge : Failure (Buffer is null)");

    // This also writes the new gold and potions into the game state, so it has to come before the
    // owner is told to refresh.
    const int result = reached ? parsingChargeResult(response.body) : -1;
    if (reached && result == kResultOk)
    {
        UserData& user = UserData::getInstance();
        // Goes by the code the store reported, not by the price sent: 5000 ends naver5000free,
        // 19000 ends starterkit.
        if (receipt.code == kMonthlyPassPrice && user.naver5000free > 0)
            user.naver5000free = 0;
        if (receipt.code == kStarterKitPrice && user.starterkit > 0)
            user.starterkit = 0;
    }
    const ChargeVerdict verdict = JudgeCharge(reached, result, korean());
    OnPurchaseItemComplete(verdict.changed);
    // Moves on to ShowingResult, which keeps the shop busy until the box is closed.
    advance(PurchaseEvent::ReceiptJudged);
    // The shop has gone: the state has the coins, and nothing is left to tell it on.
    if (isRunning())
        MessageBox(verdict.message);
}

void ShopView::OnPurchaseItemComplete(bool changed)
{
    DisableLoadingOnTop();
    if (changed)
        ReportChange();
}

void ShopView::OnMessageBoxOkButton(ke::Node* dialog)
{
    PopupView::OnMessageBoxOkButton(dialog);
    advance(PurchaseEvent::ResultClosed);
    // The next receipt the store delivered meanwhile.
    if (!receipts_.empty())
    {
        // ResultClosed has just led to Idle, and from there StorePaid leads to Verifying. From
        // ShowingResult it would have changed nothing.
        advance(PurchaseEvent::StorePaid);
        EnableLoadingOnTop();
        // Returning here puts off the closing below until the queue is empty.
        return reserveChargeCoin();
    }
    // The starter kit's shop was opened for that one purchase.
    if (pendingPrice_ == kStarterKitPrice)
        onBack();
}
