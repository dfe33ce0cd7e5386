#pragma once

#include "Classes/HeroManage/MenuPopup.h"

// The unseal event: a sword uncovered from the left as far as the event has come, and the rate.
class MissionView : public MenuPopup
{
public:
    static constexpr int kSwordTag = 980;
    static constexpr int kCoverTag = 981;

    void onEnter() override;

private:
    bool built_ = false;
};
