/*
 * Lets the player found a union: it takes a name, checks it, asks for confirmation and sends the
 * request. A name that passes opens a question whose OK sends it; another opens a notice with one
 * handler. A founded union updates the user data, reports the change and closes the pop-up, while
 * a lack of gold or a refusal reserves a notice that scheduledMessageBox opens. dialogOpen_ ties
 * these steps together: it is set when a dialog goes up, cleared by the dialog handlers, and
 * blocks onBack in between.
 */
#include "Classes/union/UnionMakeView.h"

#include "Classes/Bridge/Native.h"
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

namespace
{
constexpr Text kPlaceholder{"새로운 연맹의 이름", "New Union's Name"};
constexpr ke::Color3 kPlaceholderColour{255, 255, 0};
// Founding counts for the union achievement, one step.
constexpr int kUnionAchievement = 4;

constexpr int kCloseMenuZ = 10;
constexpr int kMenuZ = 1;
// Above the founding button and the name plate at 1, below the close button and the notice at 10.
constexpr int kEditBoxZ = 9;
constexpr int kNoticeZ = 10;
} // namespace

bool UnionMakeView::initWithLayer(UnionLayer* owner)
{
    if (!PopupView::init())
        return false;
    owner_ = owner;
    setTouchEnabled(true);
    return true;
}

void UnionMakeView::onEnter()
{
    PopupView::onEnter();
    // editBox_ is set in build and so marks the children as made; entering again keeps them and
    // the name typed so far.
    if (!editBox_)
        build();
}

void UnionMakeView::build()
{
    const bool korean = UserData::isKorean();
    const float cx = centre_.x;
    const float cy = centre_.y;
    AddDimLayer();
    AddPanel(kSmallPopupPanel);
    DropOnExit(kSmallPopupPanel);
    AddCloseButton(kSmallPanelCloseAt, kCloseMenuZ);

    // A plain picture in spite of its frame's name: the name is typed in the edit box laid over
    // it.
    auto plate = ke::Sprite::createWithFrame("btn_unionname.png");
    plate->setPosition(cx, cy + 116);
    plate->setScale(1.2f);
    addChild(std::move(plate), kMenuZ);

    auto box = ke::EditBox::create({198, 70}, ke::NineSlice::createWithFrame("btn_unionname_empty.png"));
    box->setPosition(cx, cy + 98);
    box->setFont(kGameFont, 18);
    box->setFontColor(ke::kWhite);
    box->setPlaceholder(kPlaceholder.get());
    box->setPlaceholderColor(kPlaceholderColour);
    // Limits what can be typed, but the name is still judged by CheckUnionName when the button is
    // tapped.
    box->setMaxLength(static_cast<int>(kUnionNameLongest));
    box->setInputFlag(ke::InputFlag::CapitalSentences);
    box->setReturnKey(ke::ReturnKey::Done);
    box->setDelegate(this);
    editBox_ = box.get();
    addChild(std::move(box), kEditBoxZ);

    // One frame serves for both states, so the button looks the same while pressed.
    const char* found = korean ? "btn_create_union_kr_normal.png" : "btn_create_union_en_normal.png";
    auto button = ke::MenuItemPicture::fromFrames(found, found, [this](ke::Node* item) { UnionMakeCallback(item); });
    button->setAnchorPoint(Anchor::Centre);
    button->setPosition(cx, cy + 31);
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(button), 0, kFoundButtonTag);
    addChild(std::move(menu), kMenuZ);

    // The price is read once, when the pop-up is built; a later change to guildprice does not
    // reach this text.
    auto notice = ke::Label::create(UnionFoundingNotice(UserData::getInstance().guildprice, korean), kGameFont, 24,
                                    {380, 360}, ke::HAlign::Left, ke::VAlign::Center);
    notice->setColor(ke::kWhite);
    notice->setPosition(cx, cy - 109);
    addChild(std::move(notice), kNoticeZ, kNoticeTag);
}

// Ignored while a dialog is open, so the pop-up does not close beneath it. A handler that closes a
// dialog must therefore clear dialogOpen_, or back stays blocked.
void UnionMakeView::onBack()
{
    if (dialogOpen_)
        return;
    PopupView::onBack();
}

void UnionMakeView::editingBegan(ke::EditBox&)
{
    ke::logInfo("EditBox");
}

// ---- Founding ---------------------------------------------------------------------------------------------------

void UnionMakeView::UnionMakeCallback(ke::Node* sender)
{
    if (sender && sender->tag() == kFoundButtonTag)
        ConfirmUnionMake();
}

void UnionMakeView::ConfirmUnionMake()
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    // Without an edit box the name is empty and goes through the same check as a typed one.
    const std::string name = editBox_ ? editBox_->string() : std::string();
    const UnionNameCheck check = CheckUnionName(name);
    const std::string text = UnionNameCheckText(check, name, UserData::isKorean());
    // Only a name that passes gets the handler that sends the request. OnMessageBoxOkButton serves
    // as its cancel, since all it does is close the dialog.
    if (check == UnionNameCheck::Ready)
        MessageDialogBoxWithCallback(text, &UnionMakeView::OnMessageBoxUnionMakeButton,
                                     &UnionMakeView::OnMessageBoxOkButton);
    else
        MessageDialogBoxWithCallback(text, &UnionMakeView::OnMessageBoxOkButton, nullptr);
}

void UnionMakeView::MessageDialogBoxWithCallback(const std::string& text, NodeHandler<UnionMakeView> ok,
                                                 NodeHandler<UnionMakeView> cancel)
{
    // The flag follows AddDialog's result: set without a dialog on screen, it would block back
    // with no button there to clear it.
    if (AddDialog(MessageDialog::create(text, this, ok, cancel)))
        dialogOpen_ = true;
}

void UnionMakeView::OnMessageBoxOkButton(ke::Node* dialog)
{
    PopupView::OnMessageBoxOkButton(dialog);
    dialogOpen_ = false;
}

void UnionMakeView::OnMessageBoxUnionMakeButton(ke::Node* dialog)
{
    PopupView::OnMessageBoxOkButton(dialog);
    dialogOpen_ = false;
    // The name is read from the box again, after the dialog has closed and the flag is cleared,
    // and not carried over from the check.
    RequestUnionMake(editBox_ ? editBox_->string() : std::string());
}

// Sends the name as it is given. The check is made in ConfirmUnionMake, so another caller has to
// check the name first.
void UnionMakeView::RequestUnionMake(const std::string& name)
{
    EnableLoadingOnTop();
    ServerCall(protocol::kPageGuildMake, "MakeUnion")
        .player()
        .guest()
        .field("name", name)
        .send(this, &UnionMakeView::OnMovUnionMakeCompleted);
}

void UnionMakeView::OnMovUnionMakeCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    if (!response.succeeded || response.body.empty())
        return;
    const Reply reply = Reply::decoded(response);
    if (!reply.answered())
        return;
    const UnionMakeAnswer answer = UnionMakeAnswerFor(reply["result"].toInt(), UserData::isKorean());
    // Handled before the isRunning test, because the union exists from now on even if the player
    // has left the pop-up.
    if (answer.kind == UnionMakeAnswer::Founded)
    {
        // Read before ReportChange, so that whoever reacts to the change finds the new data in
        // place.
        UserData::getInstance().ReadUserDocument(reply.root(), false);
        kelvadore::Native::saveAchievementGooglePlay(kUnionAchievement, 1);
        // The scene moves to the new union and its gold, the pop-up open or not.
        ReportChange();
    }
    // The pop-up has gone: its notices have nothing left to show on.
    if (!isRunning())
        return;
    switch (answer.kind)
    {
    case UnionMakeAnswer::Founded:
        // The notice would belong to the pop-up, which closes now: the new union on the scene says it instead.
        if (editBox_)
            editBox_->setString("");
        onBack();
        return;
    case UnionMakeAnswer::NoGold:
        reserveMessageBoxShop(answer.message);
        return;
    case UnionMakeAnswer::Refused:
        // The flag outlasts the notice it was set for. Without this reset, a refusal that follows
        // a lack of gold would open with the handler that leads to the shop.
        reservedShop_ = false;
        reserveMessageBox(answer.message);
        return;
    }
}

// The owner's request goes out before the callback fires; without an owner the callback still
// fires.
void UnionMakeView::OnUserInfoChanged()
{
    if (owner_)
        owner_->RequestUnionList(-1);
    FireChangedCallback();
}

// ---- Notices ----------------------------------------------------------------------------------------------------

void UnionMakeView::reserveMessageBoxShop(std::string text)
{
    // Set before the notice is reserved, because scheduledMessageBox reads it when it runs to
    // choose the handler.
    reservedShop_ = true;
    reserveMessageBox(std::move(text));
}

void UnionMakeView::scheduledMessageBox()
{
    if (reservedShop_)
        MessageDialogBoxWithCallback(reservedMessage(), &UnionMakeView::OnMessageBoxUnionMakeShop, nullptr);
    else
        MessageDialogBoxWithCallback(reservedMessage(), &UnionMakeView::OnMessageBoxOkButton, nullptr);
}

void UnionMakeView::OnMessageBoxUnionMakeShop(ke::Node* dialog)
{
    // The dialog and its flag are dealt with first, while this pop-up still exists; after the
    // close callback its members must not be touched.
    PopupView::OnMessageBoxOkButton(dialog);
    dialogOpen_ = false;
    // The close callback removes this pop-up: what comes after uses only the owner.
    UnionLayer* owner = owner_;
    FireCloseCallback();
    if (owner)
        owner->CoinShopCallback(nullptr);
}
