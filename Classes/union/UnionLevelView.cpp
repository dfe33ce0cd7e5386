/*
 * Shows what the next union level costs and offers the button that asks for it. The first onEnter
 * builds the children and requests the level data; the reply goes through UnionLevelTextsFor,
 * which supplies the label texts and decides whether the button appears. status_ is set in build
 * and doubles as the mark that the children exist, so entering and receiving both test it first.
 * The level-up request itself is left to the owner, and the pop-up closes right after passing it
 * on.
 */
#include "Classes/union/UnionLevelView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionPopupRules.h"
#include "Engine/Http.h"
#include "Engine/Layer.h"
#include "Engine/Stage.h"

namespace
{
constexpr const char* kSheet = "Images/ranking.plist";
constexpr Text kReceiving{"정보를 불러오는 중입니다.", "Receive information.\nPlease wait a minute."};
constexpr Text kLoadingLevel{"레벨 정보를 불러오는 중입니다.", "Loading now.\nPlease wait a minute."};
constexpr ke::Color3 kLevelToColour{251, 232, 135};
constexpr ke::Color3 kPriceColour{226, 162, 9};
constexpr float kPairGap = 20;
// The width of the shade, less a margin on either side.
constexpr float kLoneMessageWidth = 460;

constexpr int kShadeZ = 1;
constexpr int kLabelZ = 2;
constexpr int kMenuZ = 10;

} // namespace

// Only keeps the owner and turns touches on; the children wait for onEnter. The owner may be null,
// in which case the level-up button just closes the pop-up.
bool UnionLevelView::initWithLayer(UnionLayer* owner)
{
    if (!PopupView::init())
        return false;
    owner_ = owner;
    setTouchEnabled(true);
    return true;
}

void UnionLevelView::onEnter()
{
    PopupView::onEnter();
    // A second entry finds status_ set, so it neither adds the children twice nor sends the
    // request again.
    if (status_)
        return;
    build();
    RequestUnionLevel();
}

void UnionLevelView::build()
{
    const bool korean = UserData::isKorean();
    const float cx = centre_.x;
    const float cy = centre_.y;
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kLargePopupPanel);
    DropOnExit(kLargePopupPanel);
    auto shade = ke::ColorLayer::create({0, 0, 0, 140}, {480, 400});
    // Half the width of 480 to the left centres the shade on cx; its height of 400 then runs from
    // cy - 194 to cy + 206.
    shade->setPosition(cx - 240, cy - 194);
    addChild(std::move(shade), kShadeZ);

    status_ = AddLabel(*this, "", 25, {cx, cy}, Anchor::Centre, ke::kWhite, kLabelZ);
    status_->setString(kReceiving.get());
    // Both level labels start empty at the same point. The reply moves them, as their places
    // depend on the width of their texts.
    levelFrom_ = AddLabel(*this, "", 28, {cx, cy + 144}, Anchor::Left, ke::kWhite, kLabelZ);
    levelTo_ = AddLabel(*this, "", 28, {cx, cy + 144}, Anchor::Right, kLevelToColour, kLabelZ);
    price_ = AddLabel(*this, "", 28, {cx, cy + 96}, Anchor::Centre, kPriceColour, kLabelZ);
    auto message = ke::Label::create("", kGameFont, 28, {460, 280}, ke::HAlign::Center, ke::VAlign::Center);
    message->setPosition(cx, cy - 44);
    // The pointer is taken before the move, because the local no longer holds the label
    // afterwards.
    message_ = message.get();
    addChild(std::move(message), kLabelZ);

    const auto tapped = [this](ke::Node* item) { ButtonCallback(item); };
    auto close = ke::MenuItemPicture::fromFiles(kCloseButtonNormal, kCloseButtonSelected, tapped);
    close->setAnchorPoint(Anchor::Centre);
    close->setPosition(cx + kLargePanelCloseAt.x, cy + kLargePanelCloseAt.y);
    auto levelUp = ke::MenuItemPicture::fromFrames(
        korean ? "btn_guildlevel_kr_normal.png" : "btn_guildlevel_en_normal.png",
        korean ? "btn_guildlevel_kr_selected.png" : "btn_guildlevel_en_selected.png", tapped);
    levelUp->setAnchorPoint(Anchor::Centre);
    levelUp->setPosition(cx, cy - 240);
    levelUp->setScale(1.2f);
    // Stays hidden until a reply offers the level-up, so a failed request leaves no button to tap.
    levelUp->setVisible(false);
    levelUp_ = levelUp.get();
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(close), 0, kCloseButtonTag);
    menu->addItem(std::move(levelUp), 0, kLevelUpButtonTag);
    addChild(std::move(menu), kMenuZ);
}

void UnionLevelView::RequestUnionLevel()
{
    if (status_)
        status_->setString(kLoadingLevel.get());
    EnableLoadingOnTop();
    ServerCall(protocol::kPageGuildManage, "notice")
        .player()
        .field("language", UserData::isKorean() ? "kr" : "en")
        .build()
        .field("type", kUnionManageLevelInfo)
        .send(this, &UnionLevelView::OnMovUnionLevelCompleted);
}

void UnionLevelView::OnMovUnionLevelCompleted(const ke::HttpResponse& response)
{
    // Comes before the tests below, so that a failed or late reply also takes the loading sign
    // away.
    DisableLoadingOnTop();
    if (!response.succeeded || !status_ || !isRunning())
        return;
    const Reply reply = Reply::raw(response);
    if (!reply.answered())
        return;
    const UnionLevelTexts texts = UnionLevelTextsFor(reply.root(), UserData::isKorean());
    levelFrom_->setString(texts.from);
    levelTo_->setString(texts.to);
    price_->setString(texts.price);
    message_->setString(texts.message);
    levelUp_->setVisible(texts.levelUpButton);
    levelUp_->setEnabled(texts.levelUpButton);
    if (texts.pair)
    {
        // The pair is centred as one block. With widths of 100 and 80 the block is 200 wide: the
        // first label runs from centre - 100 to centre, the second from centre + 20 to centre +
        // 100.
        const float width = levelFrom_->contentSize().width + kPairGap + levelTo_->contentSize().width;
        levelFrom_->setPosition(centre_.x - width / 2, levelFrom_->position().y);
        levelTo_->setPosition(centre_.x + width / 2, levelTo_->position().y);
    }
    else
    {
        // A message alone (the top level, a refusal, an error) is the server's own text, of any length: it is
        // centred and wrapped within the panel rather than run out of it from the middle.
        levelFrom_->setDimensions({kLoneMessageWidth, 0});
        levelFrom_->setHorizontalAlignment(ke::HAlign::Center);
        levelFrom_->setAnchorPoint(Anchor::Centre);
        levelFrom_->setPosition(centre_.x, levelFrom_->position().y);
    }
    // A failure leaves the status where it was.
    if (reply["result"].toInt() == kUnionLevelInfoOk)
        status_->setVisible(false);
}

void UnionLevelView::ButtonCallback(ke::Node* sender)
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (!sender)
        return;
    switch (sender->tag())
    {
    case kLevelUpButtonTag:
        // The owner is asked before onBack, while this pop-up is still sure to exist.
        if (owner_)
            owner_->RequestUnionManage(kUnionManageLevelUp);
        onBack();
        break;
    case kCloseButtonTag:
        onBack();
        break;
    default:
        break;
    }
}
