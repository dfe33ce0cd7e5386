/*
 * Builds the donation pop-up and carries a donation from the typed amount to the server's answer.
 * The nodes are made on the first onEnter, and editBox_, a plain pointer to a node the pop-up
 * holds, is both the place where the amount lives and the sign that they exist. Plus and minus
 * rewrite its text; donate asks first, and the confirm handler sends the request, which puts up
 * the loading state that the reply handler takes down. A good reply updates UserData and reports
 * the change; OnUserInfoChanged hands a change on to the union scene and the changed callback.
 */
#include "Classes/union/UnionGiveView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionPopupRules.h"
#include "Engine/Http.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/NineSlice.h"
#include "Engine/Stage.h"

namespace
{
constexpr const char* kSheet = "Images/setting.plist";
constexpr Text kPlaceholder{"기부할 금액", "Golds"};
constexpr Text kNotice{"기부한 Gold는 다시 찾을 수 없습니다.", "You can't get back the donation."};
constexpr ke::Color3 kPlaceholderColour{255, 255, 0};
// Ten digits reach 9,999,999,999, more than a 32-bit int can hold, so code that parses the typed
// amount needs a 64-bit type, as coin has in UnionGiveCallback.
constexpr int kAmountLongest = 10;

// The input plate and the buttons share the lowest layer, the edit box lies over its plate at 9,
// and the close button and the notice come on top at 10.
constexpr int kCloseMenuZ = 10;
constexpr int kMenuZ = 1;
constexpr int kEditBoxZ = 9;
constexpr int kNoticeZ = 10;
} // namespace

bool UnionGiveView::initWithLayer(UnionLayer* owner)
{
    if (!PopupView::init())
        return false;
    owner_ = owner;
    setTouchEnabled(true);
    return true;
}

// Entering again must not add a second set of nodes, so build runs only while editBox_ is still
// null.
void UnionGiveView::onEnter()
{
    PopupView::onEnter();
    if (!editBox_)
        build();
}

void UnionGiveView::build()
{
    const bool korean = UserData::isKorean();
    const float cx = centre_.x;
    const float cy = centre_.y;
    // The sheet has to be loaded before the sprites and buttons below ask for their frames by
    // name.
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kSmallPopupPanel);
    DropOnExit(kSmallPopupPanel);
    AddCloseButton(kSmallPanelCloseAt, kCloseMenuZ);

    auto plate = ke::Sprite::createWithFrame("Setting/btn_input.png");
    plate->setPosition(cx, cy + 111);
    addChild(std::move(plate), kMenuZ);

    auto box = ke::EditBox::create({300, 70}, ke::NineSlice::createWithFrame("Setting/btn_input_empty.png"));
    box->setPosition(cx, cy + 111);
    box->setFont(kGameFont, 18);
    box->setFontColor(ke::kWhite);
    box->setPlaceholder(kPlaceholder.get());
    box->setPlaceholderColor(kPlaceholderColour);
    box->setInputMode(ke::InputMode::Numeric);
    box->setMaxLength(kAmountLongest);
    box->setString(std::to_string(DefaultDonation(UserData::getInstance().coin)));
    box->setReturnKey(ke::ReturnKey::Done);
    box->setDelegate(this);
    // The raw pointer is taken before the move: afterwards box is empty and the node belongs to
    // the pop-up.
    editBox_ = box.get();
    addChild(std::move(box), kEditBoxZ);

    const auto tapped = [this](ke::Node* item) { UnionGiveCallback(item); };
    auto donate = ke::MenuItemPicture::fromFrames(
        korean ? "btn_union_give_kr_normal.png" : "btn_union_give_en_normal.png",
        korean ? "btn_union_give_kr_selected.png" : "btn_union_give_en_selected.png", tapped);
    donate->setAnchorPoint(Anchor::Centre);
    donate->setPosition(cx, cy + 46);
    auto plus = ke::MenuItemPicture::fromFrames("bt_plus_normal.png", "bt_plus_over.png", tapped);
    plus->setPosition(cx + 130, cy + 46);
    auto minus = ke::MenuItemPicture::fromFrames("bt_minus_normal.png", "bt_minus_over.png", tapped);
    minus->setPosition(cx - 130, cy + 46);
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(donate), 0, kDonateButtonTag);
    menu->addItem(std::move(plus), 0, kPlusButtonTag);
    menu->addItem(std::move(minus), 0, kMinusButtonTag);
    addChild(std::move(menu), kMenuZ);

    auto notice = ke::Label::create(kNotice.get(), kGameFont, 24, {380, 360}, ke::HAlign::Left, ke::VAlign::Center);
    notice->setColor(ke::kWhite);
    notice->setPosition(cx, cy - 109);
    addChild(std::move(notice), kNoticeZ, kNoticeTag);
}

void UnionGiveView::editingBegan(ke::EditBox&)
{
    ke::logInfo("EditBox");
}

// ---- The amount -------------------------------------------------------------------------------------------------

void UnionGiveView::UnionGiveCallback(ke::Node* sender)
{
    if (!sender || !editBox_)
        return;
    const std::string typed = editBox_->string();
    const int64_t coin = UserData::getInstance().coin;
    switch (sender->tag())
    {
    case kDonateButtonTag:
        kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
        // The question quotes the text as read above. Cancel goes to the inherited OK handler, the
        // same one the confirm handler calls first, so it sends nothing.
        MessageDialogBoxWithCallback(DonationQuestion(typed, UserData::isKorean()),
                                     &UnionGiveView::OnMessageBoxUnionGiveButton, &UnionGiveView::OnMessageBoxOkButton);
        break;
    case kPlusButtonTag:
        editBox_->setString(std::to_string(DonationPlus(TypedDonation(typed), coin)));
        break;
    case kMinusButtonTag:
        editBox_->setString(std::to_string(DonationMinus(TypedDonation(typed))));
        break;
    default:
        break;
    }
}

void UnionGiveView::MessageDialogBoxWithCallback(const std::string& text, NodeHandler<UnionGiveView> ok,
                                                 NodeHandler<UnionGiveView> cancel)
{
    AddDialog(MessageDialog::create(text, this, ok, cancel));
}

void UnionGiveView::OnMessageBoxUnionGiveButton(ke::Node* dialog)
{
    // The base handler deals with the dialog before the request starts. The amount is then read
    // from the box again, not carried over from the question; the other two currencies go as "0".
    PopupView::OnMessageBoxOkButton(dialog);
    RequestUnionGive(editBox_ ? editBox_->string() : std::string(), "0", "0");
}

// ---- Donating ---------------------------------------------------------------------------------------------------

void UnionGiveView::RequestUnionGive(const std::string& gcoin, const std::string& gabp, const std::string& gpup)
{
    EnableLoadingOnTop();
    // The amount goes percent-encoded: whatever was typed stays the one field, and the server judges it.
    ServerCall(protocol::kPageGuildManage, "MakeUnion")
        .player()
        .guest()
        .field("type", kUnionManageDonate)
        .field("gcoin", gcoin)
        .field("gabp", gabp)
        .field("gpup", gpup)
        .send(this, &UnionGiveView::OnMovUnionGiveCompleted);
}

void UnionGiveView::OnMovUnionGiveCompleted(const ke::HttpResponse& response)
{
    // Taken down before any check, so that a failed, empty or unanswered reply, each of which
    // returns silently below, cannot leave the loading state up.
    DisableLoadingOnTop();
    if (!response.succeeded || response.body.empty())
        return;
    const Reply reply = Reply::decoded(response);
    if (!reply.answered())
        return;
    // A reply without a readable result gives an empty optional. That never equals kResultOk, so
    // UserData stays as it is, and UnionGiveAnswerFor gets the empty value to choose its notice.
    const std::optional<int> result = reply["result"].toInt();
    if (result == kResultOk)
    {
        UserData::getInstance().ReadUserDocument(reply.root(), false);
        // The scene shows the gold and the donations that are left, the pop-up open or not.
        ReportChange();
    }
    // The pop-up has gone: its notice has nothing left to show on.
    if (isRunning())
        reserveMessageBox(UnionGiveAnswerFor(result, UserData::isKorean()));
}

void UnionGiveView::OnUserInfoChanged()
{
    // The union's own figures come with the list reply, not with the user document, hence a
    // separate request; -1 is the index that showGuildInfo is also given for the own union.
    if (owner_)
        owner_->RequestUnionList(-1);
    FireChangedCallback();
}
