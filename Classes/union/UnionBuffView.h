#pragma once

#include "Classes/Kit/LiveInstance.h"
#include "Classes/Kit/PopupView.h"
#include "Classes/union/UnionPopupRules.h"
#include "Engine/Label.h"

namespace ke
{
struct HttpResponse;
}

class UnionLayer;

// The master's buff shop: up to seven offers with their length and price, a buy button on each that can be bought
// and, on each running one, the time it has left, counted down every frame. A purchase is the scene's to send; the
// pop-up closes as soon as a buy button is tapped.
class UnionBuffView : public PopupView, public LiveInstance<UnionBuffView>
{
public:
    static constexpr int kBuyButtonTag = 300;
    static constexpr int kLastBuyButtonTag = 309;
    static constexpr int kInUseTag = 10000;

    bool initWithLayer(UnionLayer* owner);
    void onEnter() override;
    void update(float dt) override;

    void RequestUnionBuff();
    void OnMovUnionBuffCompleted(const ke::HttpResponse& response);
    void ButtonCallback(ke::Node* sender);

    const UnionBuffOffers& offers() const { return offers_; }
    ke::Label* status() const { return status_; }
    ke::Menu* menu() const { return menu_; }

private:
    void build();
    void CreateRows();

    UnionLayer* owner_ = nullptr;
    UnionBuffOffers offers_;
    ke::Label* status_ = nullptr;
    ke::Menu* menu_ = nullptr;
};
