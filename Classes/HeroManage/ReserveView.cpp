/*
 * Shows one language-dependent picture as a button over a dimmed background, with a close button,
 * and opens a web page when the picture is tapped.
 */
#include "Classes/HeroManage/ReserveView.h"

#include "Classes/Bridge/Native.h"
#include "Classes/State/UserData.h"

namespace
{
constexpr const char* kReservePage = "http://cafe.kelvadorestrike.com";
} // namespace

void ReserveView::onEnter()
{
    MenuPopup::onEnter();
    // Entering again must not add a second set of children; exchange returns the old flag and sets
    // it in one step.
    if (std::exchange(built_, true))
        return;
    AddDimLayer();
    ke::Menu* menu = AddCloseButton(kAdvertCloseAt, kCloseMenuZ);
    const char* picture = UserData::isKorean() ? "Images/reserve_kr.png" : "Images/reserve_en.png";
    auto page = MakeButton(picture, picture, false, kPageButton);
    page->setPosition(centre_.x, centre_.y - 7);
    menu->addItem(std::move(page), -1, kPageButton);
}

void ReserveView::ButtonCallback(ke::Node* sender)
{
    MenuPopup::ButtonCallback(sender);
    if (sender && sender->tag() == kPageButton)
        kelvadore::Native::openWebbrowser(kReservePage);
}
