#pragma once

#include "Classes/Kit/MessageDialog.h"

// Where every screen puts its speech box (and the scripted scene its story dialog).
inline constexpr int QuestDialogTag = 43142;
inline constexpr int kQuestDialogZ = 19;
// The only face that shows a picture beside the speech box.
inline constexpr int kRouletteKeeperFace = 91041;

// The speech box in the lower part of the screen with one next button. Its one callback fires on the button, on a
// tap anywhere and on the Back key; the caller removes the box.
class QuestDialog : public ke::Layer
{
public:
    static constexpr int kNextButton = 1;

    QuestDialog();

    template <typename T>
    static std::shared_ptr<QuestDialog> create(DialogText text, int face, T* target,
                                               std::type_identity_t<NodeHandler<T>> handler)
    {
        return create(25, std::move(text), face, target, handler);
    }

    template <typename T>
    static std::shared_ptr<QuestDialog> create(int fontSize, DialogText text, int face, T* target,
                                               std::type_identity_t<NodeHandler<T>> handler)
    {
        auto dialog = make<QuestDialog>();
        if (!dialog->InitWithTarget(fontSize, std::move(text), face, CallWithNode(target, handler)))
            return nullptr;
        return dialog;
    }

    bool InitWithTarget(int fontSize, DialogText text, int face, CallWithNode callback);
    bool InitWithTarget(DialogText text, int face, CallWithNode callback);

    void RemoveDialogFromTarget(ke::Node* parent);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch&) override;
    // A touch that the system takes away (the app went to the background) is no tap.
    void onTouchCancelled(const ke::Touch&) override {}
    void onBack() override;

    const std::string& message() const { return text_; }
    int face() const { return face_; }

protected:
    void registerTouch() override;

private:
    void build();
    void OnButton(ke::Node* item);
    void fire();

    ke::Size winSize_;
    std::string text_;
    CallWithNode callback_;
    int fontSize_ = 25;
    int face_ = -1;
    bool built_ = false;
};

// The story dialog of the scripted scenes: a portrait on one side, the speaker's name, the line, and the buttons
// Next, OK, Cancel and Skip. The close callback follows every button.
class QuestMessageDialog : public ke::Layer
{
public:
    enum ButtonTag
    {
        kNextButton = 1,
        kOkButton = 2,
        kCancelButton = 3,
        kSkipButton = 10,
    };
    // 1: portrait on the left and buttons on the right; 0: portrait on the right and buttons on the left; other
    // values: both on the right.
    static constexpr int kPortraitLeft = 1;
    static constexpr int kPortraitRight = 0;

    QuestMessageDialog();

    template <typename T>
    static std::shared_ptr<QuestMessageDialog>
    create(int fontSize, DialogText name, DialogText text, int portrait, int side, T* target,
           std::type_identity_t<NodeHandler<T>> ok, std::type_identity_t<NodeHandler<T>> cancel,
           std::type_identity_t<NodeHandler<T>> close, std::type_identity_t<NodeHandler<T>> skip)
    {
        auto dialog = make<QuestMessageDialog>();
        if (!dialog->InitWithTarget(fontSize, std::move(name), std::move(text), portrait, side,
                                    CallWithNode(target, ok), CallWithNode(target, cancel), CallWithNode(target, close),
                                    CallWithNode(target, skip)))
            return nullptr;
        return dialog;
    }

    template <typename T>
    static std::shared_ptr<QuestMessageDialog> create(int fontSize, DialogText name, DialogText text, int portrait,
                                                      int side, T* target, std::type_identity_t<NodeHandler<T>> close)
    {
        auto dialog = make<QuestMessageDialog>();
        if (!dialog->InitWithTarget(fontSize, std::move(name), std::move(text), portrait, side,
                                    CallWithNode(target, close)))
            return nullptr;
        return dialog;
    }

    template <typename T>
    static std::shared_ptr<QuestMessageDialog> create(int fontSize, DialogText text, int portrait, T* target,
                                                      std::type_identity_t<NodeHandler<T>> close)
    {
        auto dialog = make<QuestMessageDialog>();
        if (!dialog->InitWithTarget(fontSize, std::move(text), portrait, CallWithNode(target, close)))
            return nullptr;
        return dialog;
    }

    template <typename T>
    static std::shared_ptr<QuestMessageDialog> create(DialogText text, int portrait, T* target,
                                                      std::type_identity_t<NodeHandler<T>> close)
    {
        auto dialog = make<QuestMessageDialog>();
        if (!dialog->InitWithTarget(std::move(text), portrait, CallWithNode(target, close)))
            return nullptr;
        return dialog;
    }

    bool InitWithTarget(int fontSize, DialogText name, DialogText text, int portrait, int side, CallWithNode ok,
                        CallWithNode cancel, CallWithNode close, CallWithNode skip);
    // The shorter forms: font size 25, side 0, only a close callback; the last two without a name.
    bool InitWithTarget(int fontSize, DialogText name, DialogText text, int portrait, int side, CallWithNode close);
    bool InitWithTarget(int fontSize, DialogText text, int portrait, CallWithNode close);
    bool InitWithTarget(DialogText text, int portrait, CallWithNode close);

    // Next larger and lower; no scripted scene asks for it yet.
    void setAlternateNextPlacement(bool on) { alternateNext_ = on; }

    void RemoveDialogFromTarget(ke::Node* parent);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch&) override;
    // A touch that the system takes away (the app went to the background) is no tap.
    void onTouchCancelled(const ke::Touch&) override {}
    void onBack() override;

    const std::string& name() const { return name_; }
    const std::string& message() const { return text_; }
    int fontSize() const { return fontSize_; }
    int portrait() const { return portrait_; }
    int side() const { return side_; }

protected:
    void registerTouch() override;

private:
    void build();
    void OnButton(ke::Node* item);

    bool alternateNext_ = false;
    ke::Size winSize_;
    std::string name_;
    std::string text_;
    CallWithNode close_;
    CallWithNode ok_;
    CallWithNode cancel_;
    CallWithNode skip_;
    int fontSize_ = 25;
    int portrait_ = -1;
    int side_ = 0;
    bool built_ = false;
};
