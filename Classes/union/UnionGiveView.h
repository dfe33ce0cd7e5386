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

// Donating gold to the own union: the amount starts from what the player holds and steps with plus and minus; a
// confirmed amount goes to the server as typed, and the pop-up stays open for the next donation. Back always
// closes it, an open dialog with it.
class UnionGiveView : public PopupView, public LiveInstance<UnionGiveView>, public ke::EditBoxDelegate
{
public:
    static constexpr int kDonateButtonTag = 101;
    static constexpr int kMinusButtonTag = 102;
    static constexpr int kPlusButtonTag = 103;
    static constexpr int kNoticeTag = 78;

    bool initWithLayer(UnionLayer* owner);
    void onEnter() override;

    void UnionGiveCallback(ke::Node* sender);
    void OnMessageBoxUnionGiveButton(ke::Node* dialog);
    void RequestUnionGive(const std::string& gcoin, const std::string& gabp, const std::string& gpup);
    void OnMovUnionGiveCompleted(const ke::HttpResponse& response);
    // The scene re-reads its union as well.
    void OnUserInfoChanged() override;
    void MessageDialogBoxWithCallback(const std::string& text, NodeHandler<UnionGiveView> ok,
                                      NodeHandler<UnionGiveView> cancel);

    void editingBegan(ke::EditBox&) override;

    ke::EditBox* editBox() const { return editBox_; }

private:
    void build();

    UnionLayer* owner_ = nullptr;
    ke::EditBox* editBox_ = nullptr;
};
