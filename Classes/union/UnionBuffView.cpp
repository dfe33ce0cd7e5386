/*
 * Shows the union's buffs in a popup. The first entry builds the panel and sends the request, the
 * reply is read into offers_ and becomes one row per offer, and update keeps the countdowns of the
 * running buffs current. The close and buy buttons share one menu and one callback, which tells
 * them apart by tag; a purchase is handed to the owner and the popup closes. status_ also serves
 * as the sign that the panel exists, so it must be set before a reply can be used.
 */
#include "Classes/union/UnionBuffView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UnionLayer.h"
#include "Engine/Http.h"
#include "Engine/Stage.h"

namespace
{
constexpr const char* kSheet = "Images/ranking.plist";
constexpr Text kReceiving{"정보를 불러오는 중입니다.", "Receive information.\nPlease wait a minute."};
constexpr Text kLoadingBuffs{"버프 정보를 불러오는 중입니다.", "Loading now.\nPlease wait a minute."};
constexpr Text kLoadingFailed{"버프 정보를 불러오데 실패했습니다.\n잠시후 다시 시도해주세요.", "Loading failed."};
constexpr Text kInUse{"사용중 ", "in Use"};
constexpr ke::Color3 kRed{255, 0, 0};

constexpr int kLabelZ = 2;
constexpr int kRowZ = 11;
constexpr int kMenuZ = 10;
constexpr int kBuyZ = 10;

// A row's price ends at kPriceRight; the buy button, or the running buff's countdown in its place, is centred at
// kActionX and keeps clear of the price: the week-long countdown is wider than the button.
constexpr float kTextX = -250;
constexpr float kPriceRight = 150;
constexpr float kActionX = 210;
constexpr float kActionGap = 6;
// Gives 2 * (210 - 150 - 6) = 108. A label of that width centred at 210 reaches left to 156, which
// is 6 clear of the price.
constexpr float kActionRoom = 2 * (kActionX - kPriceRight - kActionGap);

} // namespace

bool UnionBuffView::initWithLayer(UnionLayer* owner)
{
    if (!PopupView::init())
        return false;
    owner_ = owner;
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void UnionBuffView::onEnter()
{
    PopupView::onEnter();
    // An entry with the panel already in place neither builds it twice nor asks the server again.
    if (status_)
        return;
    // Has to come before the request, which writes its loading text into status_.
    build();
    RequestUnionBuff();
}

void UnionBuffView::build()
{
    const float cx = centre_.x;
    const float cy = centre_.y;
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kLargePopupPanel);
    DropOnExit(kLargePopupPanel);
    status_ = AddLabel(*this, kReceiving.get(), 25, {cx, cy}, Anchor::Centre, ke::kWhite, kLabelZ);
    auto area = ke::Label::create("", kGameFont, 28, {500, 400}, ke::HAlign::Center, ke::VAlign::Center);
    area->setPosition(cx, cy + 20);
    addChild(std::move(area), kLabelZ);

    auto close = ke::MenuItemPicture::fromFiles(kCloseButtonNormal, kCloseButtonSelected,
                                                [this](ke::Node* item) { ButtonCallback(item); });
    close->setAnchorPoint(Anchor::Centre);
    close->setPosition(cx + kLargePanelCloseAt.x, cy + kLargePanelCloseAt.y);
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(close), 0, kCloseButtonTag);
    // The plain pointer is taken before the move empties the local one. The view owns the menu as
    // its child, and CreateRows adds the buy buttons to it later.
    menu_ = menu.get();
    addChild(std::move(menu), kMenuZ);
}

void UnionBuffView::RequestUnionBuff()
{
    if (status_)
    {
        status_->setString(kLoadingBuffs.get());
        status_->setVisible(true);
    }
    EnableLoadingOnTop();
    ServerCall(protocol::kPageGuildManage, "notice")
        .player()
        .field("language", UserData::isKorean() ? "kr" : "en")
        .build()
        .field("type", kUnionManageBuffOffers)
        .send(this, &UnionBuffView::OnMovUnionBuffCompleted);
}

void UnionBuffView::OnMovUnionBuffCompleted(const ke::HttpResponse& response)
{
    // Stands before the early returns, so that a failed reply also takes down the loading display
    // that RequestUnionBuff put up.
    DisableLoadingOnTop();
    // The reply may come after the popup has left the screen; no rows are built then.
    if (!response.succeeded || !status_ || !isRunning())
        return;
    const Reply reply = Reply::raw(response);
    if (!reply.answered())
        return;
    status_->setVisible(false);
    if (reply["result"].toInt() != kUnionBuffOffersOk)
    {
        status_->setString(kLoadingFailed.get());
        status_->setVisible(true);
        return;
    }
    offers_ = ReadUnionBuffOffers(reply.array("buff"));
    // Without offers the panel stays empty, and the row layout is never worked out for zero rows.
    if (offers_.count > 0)
        CreateRows();
}

void UnionBuffView::CreateRows()
{
    const bool korean = UserData::isKorean();
    const float cx = centre_.x;
    const int n = offers_.count;
    // y is the centre of the top row and falls by step with each offer. Both values depend on the
    // number of rows, so a change to one has to fit the other.
    float y = centre_.y + UnionBuffFirstRowOffset(n);
    const float step = UnionBuffRowStep(n);
    for (int k = 0; k < n; ++k, y -= step)
    {
        const _UnionBuffItem& offer = offers_.offers[k];
        // An offer that can't be bought is shown as running: red, with a label where the button
        // would be.
        const bool buyable = offer.enable > 0;
        const ke::Color3 colour = buyable ? ke::kWhite : kRed;

        auto back = ke::Sprite::createWithFrame("union_introduce_bg.png");
        back->setPosition(cx, y);
        back->setScale(1, 2);
        addChild(std::move(back), 0);

        ke::Label* text = AddLabel(*this, korean ? offer.messagekr : offer.message, 22, {cx + kTextX, y}, Anchor::Left,
                                   colour, kLabelZ);
        // The duration follows the measured message: a text 180 wide starting at cx - 250 puts it
        // at cx - 55.
        AddLabel(*this, UnionBuffDuration(offer.length, korean), 20,
                 {text->position().x + text->contentSize().width + 15, y}, Anchor::Left, colour, kRowZ);
        // An offer with no positive price leaves the price column blank.
        if (offer.coin > 0)
            AddLabel(*this, UnionBuffPrice(offer.coin), 20, {cx + kPriceRight, y}, Anchor::Right, colour, kRowZ);

        if (buyable)
        {
            auto buy = ke::MenuItemPicture::fromFrames(
                korean ? "btn_union_buff_kr_normal.png" : "btn_union_buff_en_normal.png",
                korean ? "btn_union_buff_kr_selected.png" : "btn_union_buff_en_selected.png",
                [this](ke::Node* item) { ButtonCallback(item); });
            buy->setAnchorPoint(Anchor::Centre);
            buy->setPosition(cx + kActionX, y);
            buy->setScale(0.9f);
            // The tag carries the offer's idx to ButtonCallback, which subtracts kBuyButtonTag
            // again: idx 3 goes out as kBuyButtonTag + 3. A tag above kLastBuyButtonTag would be
            // ignored there.
            menu_->addItem(std::move(buy), kBuyZ, kBuyButtonTag + offer.idx);
        }
        else
        {
            // Tagged by row number and not by idx, because update looks the label up by row. The
            // text stands only until the next update puts the countdown in its place.
            AddLabel(*this, kInUse.get(), 22, {cx + kActionX, y}, Anchor::Centre, kRed, kRowZ, kInUseTag + k);
        }
    }
}

void UnionBuffView::update(float)
{
    const int now = UserData::getInstance().getTime();
    // Rows with a buy button have no label under this tag and are passed over.
    for (int k = 0; k < offers_.count && k < kUnionBuffRows; ++k)
        if (auto* inUse = childByTag<ke::Label>(kInUseTag + k))
        {
            // With an endtime of 5000 and a time of 4400, the countdown is given 600. Both must
            // come from the same clock.
            inUse->setString(UnionBuffCountdown(offers_.offers[k].endtime - now));
            // Follows each setString, since the new text may have another width.
            FitLabelWidth(*inUse, kActionRoom);
        }
}

void UnionBuffView::ButtonCallback(ke::Node* sender)
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (!sender)
        return;
    const int tag = sender->tag();
    if (tag == kCloseButtonTag)
    {
        onBack();
        return;
    }
    // Any other tag does nothing and leaves the popup open. The lower bound also keeps the
    // subtraction below from giving a negative idx.
    if (tag < kBuyButtonTag || tag > kLastBuyButtonTag)
        return;
    // The scene adds one more "&" before what it is given, so the body holds two in a row before bidx, as the
    // server has always read it.
    if (owner_)
        owner_->RequestUnionManage(kUnionManageBuyBuff, tag - kBuyButtonTag);
    // Closes at once without waiting for the answer to the purchase, which is left to the owner.
    onBack();
}
