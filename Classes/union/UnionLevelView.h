#pragma once

#include "Classes/Kit/LiveInstance.h"
#include "Classes/Kit/PopupView.h"
#include "Engine/Label.h"

namespace ke
{
struct HttpResponse;
}

class UnionLayer;

// The master's level-up: what the next union level costs, and the button that asks the scene to level up. The
// pop-up asks once, when it is shown, and closes as soon as its button is tapped.
class UnionLevelView : public PopupView, public LiveInstance<UnionLevelView>
{
public:
    static constexpr int kLevelUpButtonTag = 205;

    bool initWithLayer(UnionLayer* owner);
    void onEnter() override;

    void RequestUnionLevel();
    void OnMovUnionLevelCompleted(const ke::HttpResponse& response);
    void ButtonCallback(ke::Node* sender);

    ke::Label* levelFrom() const { return levelFrom_; }
    ke::Label* levelTo() const { return levelTo_; }
    ke::Label* price() const { return price_; }
    ke::Label* message() const { return message_; }
    ke::Label* status() const { return status_; }
    ke::MenuItemPicture* levelUpButton() const { return levelUp_; }

private:
    void build();

    UnionLayer* owner_ = nullptr;
    ke::Label* levelFrom_ = nullptr;
    ke::Label* levelTo_ = nullptr;
    ke::Label* price_ = nullptr;
    ke::Label* message_ = nullptr;
    ke::Label* status_ = nullptr;
    ke::MenuItemPicture* levelUp_ = nullptr;
};
