#pragma once

#include "Classes/HeroManage/MenuPopup.h"

// An advert for a coming game: the picture is a button that opens its page in the browser.
class ReserveView : public MenuPopup
{
public:
    static constexpr int kPageButton = 101;

    void onEnter() override;
    void ButtonCallback(ke::Node* sender) override;

private:
    bool built_ = false;
};
