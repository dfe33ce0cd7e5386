#pragma once

#include "Classes/Kit/LiveInstance.h"
#include "Classes/Kit/PopupView.h"
#include "Engine/EditBox.h"

#include <string>

namespace ke
{
struct HttpResponse;
}

class UnionLayer;

// Founding a union: the player types its name, the length is checked, the founding confirmed, and the server's
// answer told half a second later. On success the pop-up closes and the scene shows the new union. While one of its
// dialogs is open, Back does nothing.
class UnionMakeView : public PopupView, public LiveInstance<UnionMakeView>, public ke::EditBoxDelegate
{
public:
    static constexpr int kFoundButtonTag = 101;
    static constexpr int kNoticeTag = 78;

    bool initWithLayer(UnionLayer* owner);
    void onEnter() override;
    void onBack() override;

    void UnionMakeCallback(ke::Node* sender);
    void ConfirmUnionMake();
    void OnMessageBoxUnionMakeButton(ke::Node* dialog);
    void RequestUnionMake(const std::string& name);
    void OnMovUnionMakeCompleted(const ke::HttpResponse& response);
    // The OK of every notice, and the question's cancel.
    void OnMessageBoxOkButton(ke::Node* dialog) override;
    // The OK of the not-enough-gold notice: closes the pop-up and opens the coin shop.
    void OnMessageBoxUnionMakeShop(ke::Node* dialog);
    // The scene re-reads its union as well.
    void OnUserInfoChanged() override;
    void reserveMessageBoxShop(std::string text);
    void MessageDialogBoxWithCallback(const std::string& text, NodeHandler<UnionMakeView> ok,
                                      NodeHandler<UnionMakeView> cancel);

    void editingBegan(ke::EditBox&) override;

    ke::EditBox* editBox() const { return editBox_; }

protected:
    void scheduledMessageBox() override;

private:
    void build();

    UnionLayer* owner_ = nullptr;
    ke::EditBox* editBox_ = nullptr;
    bool dialogOpen_ = false;
    // The reserved notice leads to the shop.
    bool reservedShop_ = false;
};
