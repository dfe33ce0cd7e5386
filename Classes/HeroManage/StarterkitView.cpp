/*
 * Shows the starter-kit picture with a close and a buy button, and hands a press of the buy button
 * to the callback set by the owner.
 */
#include "Classes/HeroManage/StarterkitView.h"

#include "Classes/State/UserData.h"

void StarterkitView::onEnter()
{
    MenuPopup::onEnter();
    // Sets the flag and tests its old value in one step, so a second entry adds no second panel.
    if (std::exchange(built_, true))
        return;
    AddDimLayer();
    AddPanel(UserData::isKorean() ? "Images/starterkit_kr.png" : "Images/starterkit_en.png")->setScale(1.3f);
    ke::Menu* menu = AddCloseButton(kAdvertCloseAt, kCloseMenuZ);
    auto buy = MakeButton("btn_itembuy_normal.png", "btn_itembuy_selected.png", true, kBuyButton);
    buy->setPosition(centre_.x + 110, centre_.y - 199);
    buy->setScale(1.2f);
    menu->addItem(std::move(buy), 0, kBuyButton);
}

void StarterkitView::ButtonCallback(ke::Node* sender)
{
    MenuPopup::ButtonCallback(sender);
    if (sender && sender->tag() == kBuyButton && buy_)
        buy_(this);
}
