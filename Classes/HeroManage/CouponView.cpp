/*
 * Carries a coupon number from the edit box to the server and the answer back to a dialog.
 * Pressing OK has the text judged by the coupon rules; only a number of acceptable length leads to
 * a question, and only agreeing to that sends the request. The reply first updates the player's
 * data and is then turned into a message. The busy flag is handed along these steps: each one that
 * opens something sets it, and the matching answer clears it.
 */
#include "Classes/HeroManage/CouponView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/CouponRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

namespace
{
constexpr const char* kSheet = "Images/setting.plist";

constexpr Text kPlaceholder{"쿠폰번호", "Coupon #"};
constexpr Text kInformation{
    "쿠폰번호 12~20자리를 정확하게 입력하세요.\n \n사용기간이 정해진 쿠폰은 기간내에만 사용할 수 있습니다.\n "
    "\n쿠폰으로 받은 "
    "Gold/아이템은 우편에서 확인 할 수 있습니다.",
    "Type the coupon number exactly,\n12 to 20 characters.\n \nA coupon with a period of use can be used only within "
    "that period.\n \nThe gold or items a coupon grants arrive in the mail."};

constexpr int kCloseMenuZ = 10;
constexpr int kMenuZ = 1;
constexpr int kEditBoxZ = 9;
constexpr int kInfoZ = 10;
} // namespace

void CouponView::onEnter()
{
    // Entering can happen more than once for the same pop-up. The edit box pointer doubles as the
    // mark that the contents exist, so they are built only the first time.
    PopupView::onEnter();
    if (!editBox_)
        build();
}

void CouponView::build()
{
    const bool korean = UserData::isKorean();
    const float cx = centre_.x;
    const float cy = centre_.y;
    // Loaded before anything else, because pieces further down are created by frame name.
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kSmallPopupPanel);
    DropOnExit(kSmallPopupPanel);
    AddCloseButton(kSmallPanelCloseAt, kCloseMenuZ);

    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    auto field = ke::Sprite::createWithFrame("Setting/btn_input.png");
    field->setPosition(cx, cy + 111);
    addChild(std::move(field), kMenuZ);

    auto box = ke::EditBox::create({300, 70}, ke::NineSlice::createWithFrame("Setting/btn_input_empty.png"));
    box->setPosition(cx, cy + 111);
    box->setFont(kGameFont, 18);
    box->setPlaceholder(kPlaceholder.get());
    // The box shares its limit with the coupon rules, but the length is judged again in bytes on
    // confirming, where a short number or one with Korean characters can still be refused.
    box->setMaxLength(static_cast<int>(kCouponLongest));
    box->setReturnKey(ke::ReturnKey::Done);
    box->setDelegate(this);
    // Borrowed pointer, taken before the view becomes the owner; later steps read and clear the
    // text through it.
    editBox_ = box.get();
    addChild(std::move(box), kEditBoxZ);

    auto ok = ke::MenuItemPicture::fromFrames(korean ? "btn_ok_main_normal.png" : "btn_recvpost_en_normal.png",
                                              korean ? "btn_ok_main_selected.png" : "btn_recvpost_en_selected.png",
                                              [this](ke::Node* item) { CouponCallback(item); });
    ok->setAnchorPoint({0.5f, 0.5f});
    ok->setPosition(cx, cy + 51);
    menu->addItem(std::move(ok), 0, kOkButtonTag);
    addChild(std::move(menu), kMenuZ);

    auto info =
        ke::Label::create(kInformation.get(), kGameFont, 24, {380, 360}, ke::HAlign::Center, ke::VAlign::Center);
    info->setColor(ke::kWhite);
    info->setPosition(cx, cy - 109);
    addChild(std::move(info), kInfoZ, kInfoTag);
}

void CouponView::onBack()
{
    if (busy_)
        return;
    PopupView::onBack();
}

void CouponView::editingBegan(ke::EditBox&)
{
    ke::logInfo("EditBox");
}

// ---- Confirming -------------------------------------------------------------------------------------------------

void CouponView::CouponCallback(ke::Node*)
{
    ConfirmCouponInput();
}

void CouponView::ConfirmCouponInput()
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    const std::string text = editBox_ ? editBox_->string() : std::string();
    const CouponInput judged = JudgeCouponInput(text);
    // Only here does a dialog get the handler that sends the coupon, with a cancel beside it. A
    // refused input gets the plain OK handler and no cancel handler.
    if (judged == CouponInput::Ready)
        MessageDialogBoxWithCallback(CouponInputText(judged, text), &CouponView::OnMessageBoxUseCouponButton,
                                     &CouponView::OnMessageBoxOkButton);
    else
        MessageDialogBoxWithCallback(CouponInputText(judged, text), &CouponView::OnMessageBoxOkButton, nullptr);
}

void CouponView::MessageDialogBoxWithCallback(const std::string& text, NodeHandler<CouponView> ok,
                                              NodeHandler<CouponView> cancel)
{
    // Busy only if the dialog was really added. Otherwise no button would exist to clear the flag,
    // and Back would stay blocked.
    if (AddDialog(MessageDialog::create(text, this, ok, cancel)))
        busy_ = true;
}

void CouponView::OnMessageBoxOkButton(ke::Node* dialog)
{
    PopupView::OnMessageBoxOkButton(dialog);
    busy_ = false;
}

void CouponView::OnMessageBoxUseCouponButton(ke::Node* dialog)
{
    // Lets the base class deal with the dialog first, as the plain OK does, and then sends. The
    // flag is cleared here and set again at once by RequestUseCoupon.
    PopupView::OnMessageBoxOkButton(dialog);
    busy_ = false;
    // The number is read from the box again, not carried over from the dialog's text.
    RequestUseCoupon(editBox_ ? editBox_->string() : std::string());
}

// ---- Redeeming --------------------------------------------------------------------------------------------------

void CouponView::RequestUseCoupon(const std::string& text)
{
    EnableLoadingOnTop();
    // Holds Back off until OnMovUseCouponCompleted, which also takes the loading display down.
    busy_ = true;
    // The number goes percent-encoded, so that whatever was typed stays one field.
    ServerCall(protocol::kPageCoupon, "usecoupon")
        .player()
        .guest()
        .field("coupon", text)
        .send(this, &CouponView::OnMovUseCouponCompleted);
}

void CouponView::OnMovUseCouponCompleted(const ke::HttpResponse& response)
{
    // Both are undone before any of the early returns, so a request that got no answer does not
    // leave the pop-up blocked.
    DisableLoadingOnTop();
    busy_ = false;
    const Reply reply = Reply::decoded(response);
    if (!reply.answered())
        return;
    const std::optional<int> result = reply["result"].toInt();
    // Zeroed so that it reads as an empty name when the result is not a success or the name is not
    // filled in.
    char event[256]{};
    // A missing result compares unequal to any code, so it skips this block and ends as the
    // general failure message.
    if (result == kResultOk)
    {
        reply.root().read("event", event);
        UserData::getInstance().ReadUserDocument(reply.root(), false);
    }
    // The pop-up has gone: the state has the coupon's gift, and nothing is left to tell it on.
    if (!isRunning())
        return;
    const CouponAnswer answer = CouponAnswerFor(result, event, UserData::isKorean());
    if (answer.clearsInput && editBox_)
        editBox_->setString("");
    reserveMessageBox(answer.message);
}

void CouponView::reserveMessageBox(std::string text)
{
    // Set already while the message is only reserved, so Back cannot close the pop-up before it
    // appears; the OK of that dialog clears it.
    busy_ = true;
    PopupView::reserveMessageBox(std::move(text));
}
