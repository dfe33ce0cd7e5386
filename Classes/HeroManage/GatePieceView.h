#pragma once

#include "Classes/HeroManage/MenuPopup.h"

// The 36 gate pieces, 6 x 6 as they make up the gate, with the number of each that the player holds.
class GatePieceView : public MenuPopup
{
public:
    static constexpr int kNumberTag = 77;
    static constexpr int kCountTag = 78;

    void onEnter() override;

private:
    bool built_ = false;
};
