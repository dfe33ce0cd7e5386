/*
 * Fills a pop-up with the grid of gate pieces, each drawn at its place in the gate with its
 * number. The counts are read from the player's data once, while building, so a change made later
 * does not show in a view already built. Pieces the player lacks stay visible but faint.
 */
#include "Classes/HeroManage/GatePieceView.h"

#include "Classes/HeroManage/MenuPopupRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Engine/DigitLabel.h"
#include "Engine/Label.h"

#include <fmt/format.h>

namespace
{
constexpr Text kCaption{"조각 미션은 몬스터 클리어시 획득합니다.", "Piece Mission: Drop in battle."};
constexpr ke::Color3 kCaptionColour{255, 200, 200};
constexpr ke::Color3 kCountColour{255, 0, 0};
constexpr uint8_t kMissingPieceOpacity = 50;
constexpr uint8_t kMissingNumberOpacity = 125;
constexpr int kPieceZ = 5;
constexpr int kLabelZ = 10;
} // namespace

void GatePieceView::onEnter()
{
    MenuPopup::onEnter();
    // Sets the flag and tests its old value in one step, so entering again adds no second set of
    // pieces. The base class is still told of every entry.
    if (std::exchange(built_, true))
        return;
    AddDimLayer();
    AddPanel(kLargePopupPanel);
    DropOnExit(kLargePopupPanel);

    auto caption = ke::Label::create(kCaption.get(), kGameFont, 22);
    caption->setColor(kCaptionColour);
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(centre_.x - 255, centre_.y - 264);
    // The caption carries the same tag as the counts below, and all the numbers share one too, so
    // these tags name a kind of label and not a single one.
    addChild(std::move(caption), kLabelZ, kCountTag);

    const UserData& user = UserData::getInstance();
    for (int i = 0; i < kGatePieces; ++i)
    {
        // Pictures and numbers count from 1, the array from 0: the first pass draws gate_1.png and
        // reads gatePieces[0].
        const int n = i + 1;
        const int count = user.gatePieces[i];
        const ke::Vec2 offset = GatePieceOffset(i);
        const ke::Vec2 at{centre_.x + offset.x, centre_.y + offset.y};

        auto piece = ke::Sprite::createWithFrame(fmt::format("gate_{}.png", n));
        piece->setAnchorPoint({0.5f, 0.5f});
        piece->setPosition(at);
        piece->setScale(0.9f);
        if (count < 1)
            piece->setOpacity(kMissingPieceOpacity);
        addChild(std::move(piece), kPieceZ);

        auto number = ke::DigitLabel::create(std::to_string(n), "Images/Text/battle_num.png", 27, 36, U'0');
        number->setAnchorPoint({0, 1});
        // Hung by its top left corner, 39 left of and 30 above the middle of the piece; the held
        // count mirrors this at the bottom right.
        number->setPosition(at.x - 39, at.y + 30);
        number->setScale(0.7f);
        if (count < 1)
            number->setOpacity(kMissingNumberOpacity);
        addChild(std::move(number), kLabelZ, kNumberTag);

        // A piece that is not held gets no count at all, rather than a 0.
        if (count > 0)
        {
            auto held = ke::Label::create(std::to_string(count), kGameFont, 22);
            held->setColor(kCountColour);
            held->setAnchorPoint({1, 0});
            held->setPosition(at.x + 39, at.y - 30);
            addChild(std::move(held), kLabelZ, kCountTag);
        }
    }
    AddCloseButton(kLargePanelCloseAt, kCloseMenuZ);
}
