#pragma once

#include "Classes/Kit/PopupView.h"
#include "Classes/Kit/SharedPopups.h"
#include "Classes/Shop/ShopRules.h"

#include <deque>
#include <string>
#include <string_view>

namespace ke
{
struct HttpResponse;
}

// Node tags of the shop.
inline constexpr int kPackListTag = 80;

// The coin shop: four gold packs from the game state's price tags, bought through the store; the game server checks
// each store receipt before the gold is credited. Every scene can open it, and an owner may start a purchase of its
// own on a shop it has just opened (the starter kit, the monthly pass).
//
// Store results arrive through the callback registry's purchase slots, which the shop holds while it is on screen.
// Receipts are checked one at a time, each outcome told in a message box.
class ShopView : public PopupView, public DirectPurchase
{
public:
    ShopView();
    ~ShopView() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Ignored while a purchase is under way.
    void onBack() override;

    void BuyCoinCallback(ke::Node* item);
    // A purchase the owner starts on a shop it has just opened; the shop is busy until the outcome, as for a pack.
    void StartDirectPurchase(int coins, int price) override;

    // The store's answers, through the registry.
    void onPurchaseComplete(int code, const std::string& txid, const std::string& sign);
    void onPurchaseErrorComplete(int code, const std::string& text);

    void reserveChargeCoin();
    void RequestChargeCoin();
    void OnChargeCompleted(const ke::HttpResponse& response);
    // Applies what a receipt reply carries to the game state and gives its result: -1 for a body that is not a
    // JSON object or has no integer "result".
    int parsingChargeResult(std::string_view body);
    void OnPurchaseItemComplete(bool changed);
    void OnMessageBoxOkButton(ke::Node* dialog) override;

    // Asks before buying the pending purchase; no screen opens it.
    void ConfirmPurchaseBox();
    void OnConfirmPurchaseOkButton(ke::Node* dialog);
    // Keeps the player's gold and puts it back; no screen uses them.
    void SaveCoin();
    void RestoreCoin();

    bool isBusy() const { return ShopIsBusy(stage_); }
    PurchaseStage stage() const { return stage_; }
    int pendingCoins() const { return pendingCoins_; }
    int pendingPrice() const { return pendingPrice_; }

protected:
    void OnCloseButton(ke::Node* item) override;
    // The message, then a refresh of the owner, and the overlay off.
    void scheduledMessageBox() override;

private:
    struct Receipt
    {
        int code;
        int price;
        std::string txid;
        std::string sign;
    };

    void CreatePackList();
    void CreateCoinPriceTag(ke::Node* panel, int row);
    void startPurchase(int coins, int price, bool secondPath);
    void advance(PurchaseEvent event);
    void bindPurchaseReceivers();
    void unbindPurchaseReceivers();

    PurchaseStage stage_ = PurchaseStage::Idle;
    int pendingCoins_ = 0;
    int pendingPrice_ = 0;
    std::deque<Receipt> receipts_;
    bool receiptOut_ = false;
    int64_t savedCoin_ = 0;

    // The shop whose receivers the registry holds.
    static ShopView* receiversHolder_;
};
