#pragma once

#include "Classes/Kit/PopupView.h"
#include "Engine/EditBox.h"

#include <string>

namespace ke
{
struct HttpResponse;
}

// Redeeming a coupon: the player types its number, confirms it, and the server's answer is told half a second
// later. What a coupon grants arrives in the mail. While a dialog, the request or a reserved message is pending the
// pop-up is busy and does not close on Back.
class CouponView : public PopupView, public ke::EditBoxDelegate
{
public:
    static constexpr int kOkButtonTag = 101;
    static constexpr int kInfoTag = 78;

    void onEnter() override;
    void onBack() override;
    // The help pop-up's opener; no owner gives one yet.
    template <typename T> void SetHelpViewCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        helpCallback_ = CallWithNode(target, handler);
    }

    void CouponCallback(ke::Node* item);
    void ConfirmCouponInput();
    void OnMessageBoxUseCouponButton(ke::Node* dialog);
    // The OK of every other dialog, and the question's cancel.
    void OnMessageBoxOkButton(ke::Node* dialog) override;
    void RequestUseCoupon(const std::string& text);
    void OnMovUseCouponCompleted(const ke::HttpResponse& response);
    void reserveMessageBox(std::string text);
    void MessageDialogBoxWithCallback(const std::string& text, NodeHandler<CouponView> ok,
                                      NodeHandler<CouponView> cancel);

    void editingBegan(ke::EditBox&) override;

    bool isBusy() const { return busy_; }
    ke::EditBox* editBox() const { return editBox_; }

private:
    void build();

    ke::EditBox* editBox_ = nullptr;
    bool busy_ = false;
    CallWithNode helpCallback_;
};
