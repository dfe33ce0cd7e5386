#pragma once

#include "Engine/Label.h"
#include "Engine/Layer.h"
#include "Engine/Sprite.h"

#include <array>

inline constexpr int kFieldPageSlots = 20;

// The map of one field: its background and, for each territory, its picture, a ground plate and an outline that
// say whose it is, a hit-point gauge and a countdown. It knows no rules: the scene tells it, slot by slot, what to
// show. A slot is the position of a territory among its field's territories, in index order.
class FieldPageLayer : public ke::Layer
{
public:
    FieldPageLayer();
    ~FieldPageLayer() override;

    // Builds the map of the field again from nothing; false, and an empty page, when the field is unknown.
    bool Init(int field);

    void ChangeFocusType(int slot, int type);
    // A percentage of 100 or more, or below 0, hides the gauge; 0 shows the empty trough.
    void ChangeGage(int slot, double percent);
    void ChangeTimer(int slot, int mode, int seconds);

    int field() const { return field_; }
    int highestSlot() const { return highestSlot_; }
    int territoryIndex(int slot) const { return valid(slot) ? slots_[slot].territoryIndex : -1; }
    int focusType(int slot) const { return valid(slot) ? slots_[slot].focusType : -1; }
    ke::Sprite* background() const { return background_; }
    ke::Sprite* slotPicture(int slot) const { return valid(slot) ? slots_[slot].picture : nullptr; }
    ke::Sprite* cellFrame(int slot) const { return valid(slot) ? slots_[slot].cell : nullptr; }
    ke::Sprite* focusMark(int slot) const { return valid(slot) ? slots_[slot].focus : nullptr; }
    ke::Sprite* gaugeBox(int slot) const { return valid(slot) ? slots_[slot].gaugeBox : nullptr; }
    ke::Sprite* ownBar(int slot) const { return valid(slot) ? slots_[slot].ownBar : nullptr; }
    ke::Sprite* enemyBar(int slot) const { return valid(slot) ? slots_[slot].enemyBar : nullptr; }
    ke::Label* timer(int slot) const { return valid(slot) ? slots_[slot].timer : nullptr; }

private:
    struct Slot
    {
        int territoryIndex = -1;
        int focusType = -1;
        ke::Sprite* picture = nullptr;
        ke::Sprite* cell = nullptr;
        ke::Sprite* focus = nullptr;
        ke::Sprite* gaugeBox = nullptr;
        ke::Sprite* ownBar = nullptr;
        ke::Sprite* enemyBar = nullptr;
        ke::Label* timer = nullptr;
    };

    static bool valid(int slot) { return slot >= 0 && slot < kFieldPageSlots; }
    // True when the slot holds a territory of this page's field.
    bool hasTerritory(int slot) const;

    ke::Sprite* background_ = nullptr;
    int highestSlot_ = 0;
    int field_ = 0;
    std::array<Slot, kFieldPageSlots> slots_{};
};
