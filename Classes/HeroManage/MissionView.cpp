#include "Classes/HeroManage/MissionView.h"

#include "Classes/HeroManage/MenuPopupRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"

namespace
{
constexpr float kSwordScale = 1.2f;
constexpr float kSwordRise = 30;
constexpr int kSwordZ = 7;
constexpr int kCoverZ = 8;
} // namespace

void MissionView::onEnter()
{
    MenuPopup::onEnter();
    if (std::exchange(built_, true))
        return;
    AddDimLayer();
    AddPanel(kLargePopupPanel);
    DropOnExit(kLargePopupPanel);

    const UserData& user = UserData::getInstance();
    auto sword = ke::Sprite::create("Images/Text/ep2_sword.png");
    sword->setAnchorPoint({0.5f, 0.5f});
    sword->setPosition(centre_.x, centre_.y + kSwordRise);
    sword->setScale(kSwordScale);
    const float swordWidth = sword->contentSize().width;
    addChild(std::move(sword), kSwordZ, kSwordTag);

    // The seal hides what is not unsealed yet: its picture is cut from the left and stays at the sword's right end.
    auto cover = ke::Sprite::create("Images/Text/ep2_sword_back.png");
    cover->setAnchorPoint({1, 0.5f});
    cover->setPosition(centre_.x + swordWidth * 0.5f * kSwordScale, centre_.y + kSwordRise);
    cover->setScale(kSwordScale);
    if (!cover->empty())
        cover->setTextureRect(MissionCoverRect(cover->textureRect(), user.ep2_open, user.ep2_max));
    addChild(std::move(cover), kCoverZ, kCoverTag);

    auto rate = ke::Label::create(MissionRateText(user.ep2_open, user.ep2_max, UserData::isKorean()), kGameFont, 36);
    rate->setAnchorPoint({0.5f, 0.5f});
    rate->setPosition(centre_.x, centre_.y - 100);
    addChild(std::move(rate));

    AddCloseButton(kLargePanelCloseAt, kCloseMenuZ);
}
