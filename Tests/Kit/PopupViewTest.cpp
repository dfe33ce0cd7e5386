/*
 * Checks how a pop-up talks to the layer that owns it: closing by button or Back, reporting a
 * change, and opening a reserved message box. Each test starts with a pop-up already added to an
 * owner in a running scene, and drives it by direct calls, taps, Back and frames. The owner
 * records the calls it gets, and the tests compare the counts after each step, which also shows a
 * call that came twice or too early.
 */
#include "Classes/Kit/PopupView.h"
#include "Tests/Kit/KitFixture.h"

using namespace kittest;

namespace
{
class TestPopup : public PopupView
{
public:
    void onEnter() override
    {
        PopupView::onEnter();
        AddDimLayer();
        AddPanel(kSmallPopupPanel, {0, -7});
        AddCloseButton(kSmallPanelCloseAt, 3);
    }
    using PopupView::FireChangedCallback;
    using PopupView::OutcomeShown;
    using PopupView::ReportChange;
};

class Owner : public ke::Layer
{
public:
    void CloseCallback(ke::Node* popup)
    {
        closed.push_back(popup);
        if (popup && popup->parent() == this)
            removeChild(popup, true);
    }
    void OtherClose(ke::Node*) { ++otherCloses; }
    void Changed(ke::Node* popup)
    {
        EXPECT_FALSE(closing) << "told of a change inside its own close callback";
        changed.push_back(popup);
    }
    // The flag is up only while the close runs, so Changed can tell a report made from inside the
    // close from one made on a later frame.
    void ClosingCallback(ke::Node* popup)
    {
        closing = true;
        CloseCallback(popup);
        closing = false;
    }

    std::vector<ke::Node*> closed;
    std::vector<ke::Node*> changed;
    int otherCloses = 0;
    bool closing = false;
};
} // namespace

// The shared pointers keep the owner and the pop-up alive after they leave the scene, so a test
// can use a closed pop-up and add it again.
class PopupViewTest : public KitTest
{
protected:
    PopupViewTest()
    {
        owner = ke::Node::make<Owner>();
        scene().addChild(owner);
        popup = ke::Node::make<TestPopup>();
        owner->addChild(popup, 8, 104);
    }

    // The button sits in a child of the pop-up, not directly under it, so the search goes one
    // level down.
    ke::MenuItem* closeButton() const
    {
        for (const auto& child : popup->children())
            if (auto* item = child->childByTag<ke::MenuItem>(kCloseButtonTag))
                return item;
        return nullptr;
    }

    std::shared_ptr<Owner> owner;
    std::shared_ptr<TestPopup> popup;
};

TEST_F(PopupViewTest, TheCloseButtonAndBackFireTheCloseCallbackWithThePopup)
{
    popup->SetCloseCallback(owner.get(), &Owner::CloseCallback);
    ASSERT_NE(closeButton(), nullptr);
    EXPECT_EQ(closeButton()->picture(), kCloseButtonNormal);
    tapNode(*closeButton());
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0], popup.get());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(owner->childByTag(104), nullptr);

    // Back, on a pop-up opened again.
    owner->addChild(popup, 8, 104);
    stage_->backPressed();
    EXPECT_EQ(owner->closed.size(), 2u);
    EXPECT_EQ(clicks(), 1) << "Back makes no sound";
}

TEST_F(PopupViewTest, SettingASlotAgainKeepsOnlyTheLastAndANullMemberEmptiesIt)
{
    popup->SetCloseCallback(owner.get(), &Owner::OtherClose);
    popup->SetCloseCallback(owner.get(), &Owner::CloseCallback);
    stage_->backPressed();
    EXPECT_EQ(owner->otherCloses, 0);
    EXPECT_EQ(owner->closed.size(), 1u);

    owner->addChild(popup, 8, 104);
    // nullptr gives the compiler nothing to deduce the member type from, so the class is written
    // out.
    popup->SetCloseCallback<Owner>(owner.get(), nullptr);
    tapNode(*closeButton());
    EXPECT_EQ(clicks(), 1) << "the click, and nothing more";
    EXPECT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->childByTag(104), popup.get());

    popup->SetChangedCallback(owner.get(), &Owner::Changed);
    popup->FireChangedCallback();
    ASSERT_EQ(owner->changed.size(), 1u);
    EXPECT_EQ(owner->changed[0], popup.get());
}

TEST_F(PopupViewTest, TwoReservedMessagesOpenOneBoxWithTheSecondText)
{
    popup->reserveMessageBox("first");
    run(0.3);
    popup->reserveMessageBox("second");
    run(0.5);
    auto* box = popup->childByTag<MessageDialog>(MessageDialogTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message(), "second");
    int boxes = 0;
    // childByTag returns a single match, so a second box would show only in this count.
    for (const auto& child : popup->children())
        boxes += child->tag() == MessageDialogTag;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(box->z(), kMessageDialogZ);
    EXPECT_EQ(box->position(), (ke::Vec2{640, 360}));

    tapNode(*box->buttons()->childByTag(MessageDialog::kOkButton));
    run(1.0 / 60);
    EXPECT_EQ(popup->childByTag(MessageDialogTag), nullptr);
}

TEST_F(PopupViewTest, AChangeReachesTheOwnerOnceWhileTheOwnerRunsWhateverBecameOfThePopup)
{
    popup->SetCloseCallback(owner.get(), &Owner::ClosingCallback);
    popup->SetChangedCallback(owner.get(), &Owner::Changed);

    // Open: at once, or once the outcome has played.
    popup->ReportChange();
    EXPECT_EQ(owner->changed.size(), 1u);
    popup->ReportChange(true);
    popup->OutcomeShown();
    EXPECT_EQ(owner->changed.size(), 2u);
    popup->OutcomeShown();
    EXPECT_EQ(owner->changed.size(), 2u) << "an outcome with no change held tells nothing";

    // Closed while the outcome plays: on the owner's next frame, out of its close callback.
    popup->ReportChange(true);
    // The change is still held when the close callback runs. It must wait for the next frame,
    // which takes the count from 2 to 3; the further half second shows that it is not sent again.
    stage_->backPressed();
    EXPECT_EQ(owner->changed.size(), 2u);
    run(1.0 / 60);
    EXPECT_EQ(owner->changed.size(), 3u);
    run(0.5);
    EXPECT_EQ(owner->changed.size(), 3u);

    // Gone already: at once, with or without an outcome, since none will play.
    popup->ReportChange(true);
    EXPECT_EQ(owner->changed.size(), 4u);

    // An owner whose scene has gone hears nothing.
    owner->addChild(popup, 8, 104);
    popup->ReportChange(true);
    // The fixture still holds the owner, so its silence comes from no longer running and not from
    // being destroyed.
    stage_->replaceScene(ke::Node::make<ke::Scene>());
    run(0.5);
    popup->ReportChange();
    EXPECT_EQ(owner->changed.size(), 4u);
}
