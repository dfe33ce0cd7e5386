#pragma once

#include "Classes/Kit/CallWithNode.h"

#include <functional>
#include <memory>

class BaseLayer;

// The pop-ups that more than one scene opens. They belong to the folders of the pop-up services; a scene reaches
// them by kind through this table, which the application fills as it fills the table of scene targets.
enum class SharedPopup
{
    Shop,
    Ranking,
    Notice,
    Roulette,
};
inline constexpr int kSharedPopupKinds = 4;

// What a shared pop-up is made for: its owner, and the owner's handlers it calls.
struct SharedPopupOwner
{
    ke::Node* owner = nullptr;
    CallWithNode close;
    CallWithNode changed;  // the game state changed; may be empty
    CallWithNode openShop; // the roulette's way to the coin shop
    int startTab = 0;      // the leader boards' first tab
};

using SharedPopupMaker = std::function<std::shared_ptr<BaseLayer>(const SharedPopupOwner&)>;

void RegisterSharedPopup(SharedPopup kind, SharedPopupMaker make);
// The pop-up made and handed its owner's handlers, or null when it cannot be made (or nothing makes that kind).
std::shared_ptr<BaseLayer> MakeSharedPopup(SharedPopup kind, const SharedPopupOwner& owner);

// What a scene asks of the coin shop it opened, beyond showing it: to buy a pack at once.
class DirectPurchase
{
public:
    virtual void StartDirectPurchase(int coins, int price) = 0;

protected:
    DirectPurchase() = default;
    DirectPurchase(const DirectPurchase&) = default;
    DirectPurchase& operator=(const DirectPurchase&) = default;
    ~DirectPurchase() = default;
};
