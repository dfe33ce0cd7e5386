#pragma once

#include "Classes/HeroManage/RouletteRules.h"
#include "Classes/Kit/PopupView.h"
#include "Engine/Label.h"

#include <memory>
#include <string>

namespace ke
{
struct HttpResponse;
}

// Buttons and labels of the roulette.
enum RouletteTag : int
{
    kRouletteSpinButton = 10,
    kRoulettePackButton = 11, // .. 14 for packs 1 to 4
    kRouletteCloseButton = 105,
    kRoulettePocketLabel = 990,
};

// The lucky-pocket roulette: a spin costs one pocket; the server draws the prize and the board turns until the
// pointer rests on it. Pockets are bought for gold in packs; with too little gold the roulette hands over to the
// coin shop through its shop callback. It shows no loading overlay: it is busy instead, and every button and Back
// wait while it is.
class RouletteView : public PopupView
{
public:
    // Nothing when it cannot be made.
    static std::shared_ptr<RouletteView> create();
    bool Init();

    template <typename T> void SetShopCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        shopCallback_ = CallWithNode(target, handler);
    }
    void SetShopCallback(CallWithNode call) { shopCallback_ = std::move(call); }

    void onEnter() override;
    void onExit() override;
    // Nothing while busy; else, now and then, an advert, and the roulette closes.
    void onBack() override;

    void MenuCallback(ke::Node* item);
    void startRoulette(int price);
    void buyRoulette(int pack);
    void buyRouletteReal(int pack);
    void RequestTicketBuy(int count, int price);
    void OnTicketCompleted(const ke::HttpResponse& response);
    void RequestRoulette(int price);
    void OnRouletteCompleted(const ke::HttpResponse& response);
    void startEffect_result();
    void endEffect_result();
    void showErrorDialog(int code);

    void QuestDialogBox(const std::string& text, int face);
    void BuyDialogBox(const std::string& text);
    void MessageDialogBoxWithCallback(const std::string& text, NodeHandler<RouletteView> ok);
    void OnQuestDialogBoxOkButton(ke::Node* dialog);
    void OnMessageBoxShopButton(ke::Node* dialog);
    void OnBuyOkButton(ke::Node* dialog);
    void OnBuyCancelButton(ke::Node* dialog);
    // Takes the roulette off a parent; no screen uses it.
    void RemoveDialogFromTarget(ke::Node* parent);

    bool isBusy() const { return busy; }
    int resultIndex() const { return resultIndex_; }
    const RoulettePrize& prize() const { return prize_; }
    ke::Sprite* board() const { return board_; }
    ke::Label* pocketLabel() const { return pocketLabel_; }

protected:
    void OnCloseButton(ke::Node* item) override;

private:
    void removeDialog(ke::Node* dialog);
    void showPockets(int count);
    void CreateButtons();

    CallWithNode shopCallback_;
    bool busy = false;
    ke::Sprite* board_ = nullptr;
    ke::Menu* menu_ = nullptr;
    ke::Label* pocketLabel_ = nullptr;
    int resultIndex_ = kRouletteDefaultResult;
    int chosenPack_ = 0;
    int shownPockets_ = 0;
    RoulettePrize prize_;
};
