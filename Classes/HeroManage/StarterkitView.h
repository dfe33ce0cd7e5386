#pragma once

#include "Classes/HeroManage/MenuPopup.h"

// The one-time starter-kit offer: a picture and a buy button. The main menu does the buying.
class StarterkitView : public MenuPopup
{
public:
    static constexpr int kBuyButton = 101;

    template <typename T> void SetBuyCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        buy_ = CallWithNode(target, handler);
    }

    void onEnter() override;
    void ButtonCallback(ke::Node* sender) override;

private:
    CallWithNode buy_;
    bool built_ = false;
};
