#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Engine/Layer.h"
#include "Engine/Menu.h"

#include <memory>
#include <string>
#include <string_view>

// Where every screen puts its message box, and how it tells that one is open.
inline constexpr int MessageDialogTag = 43123;
inline constexpr int kMessageDialogZ = 20;
// Modal dialogs swallow every touch; their buttons are served just before them.
inline constexpr int kDialogTouchPriority = -177;
inline constexpr int kDialogButtonPriority = -178;

inline constexpr const char* kButtonClickSound = "Sound/Effects/button_click.wav";

// A dialog text that may come as a null pointer, which reads as empty.
struct DialogText
{
    DialogText(const char* text) : text(text ? text : "") {}
    DialogText(std::string_view text) : text(text) {}
    DialogText(const std::string& text) : text(text) {}
    std::string text;
};

// The modal message box of the whole game: a dimmed screen, a panel with a text, and OK and Cancel buttons for the
// handlers given. It reports with itself as the node; the caller removes it.
class MessageDialog : public ke::Layer
{
public:
    enum ButtonTag
    {
        kCancelButton = 0,
        kOkButton = 1,
    };

    MessageDialog();

    template <typename T>
    static std::shared_ptr<MessageDialog> create(DialogText text, T* target, std::type_identity_t<NodeHandler<T>> ok,
                                                 std::type_identity_t<NodeHandler<T>> cancel)
    {
        auto dialog = make<MessageDialog>();
        if (!dialog->InitWithTarget(std::move(text), CallWithNode(target, ok), CallWithNode(target, cancel)))
            return nullptr;
        return dialog;
    }

    // A coloured upper text over the message.
    template <typename T>
    static std::shared_ptr<MessageDialog> create(DialogText text, DialogText secondText, T* target,
                                                 std::type_identity_t<NodeHandler<T>> ok,
                                                 std::type_identity_t<NodeHandler<T>> cancel)
    {
        auto dialog = make<MessageDialog>();
        if (!dialog->InitWithTarget(std::move(text), std::move(secondText), CallWithNode(target, ok),
                                    CallWithNode(target, cancel)))
            return nullptr;
        return dialog;
    }

    template <typename T>
    static std::shared_ptr<MessageDialog> create(int fontSize, DialogText text, T* target,
                                                 std::type_identity_t<NodeHandler<T>> ok,
                                                 std::type_identity_t<NodeHandler<T>> cancel)
    {
        auto dialog = make<MessageDialog>();
        if (!dialog->InitWithTarget(fontSize, std::move(text), CallWithNode(target, ok), CallWithNode(target, cancel)))
            return nullptr;
        return dialog;
    }

    bool InitWithTarget(DialogText text, DialogText secondText, CallWithNode ok, CallWithNode cancel);
    bool InitWithTarget(DialogText text, CallWithNode ok, CallWithNode cancel);
    bool InitWithTarget(int fontSize, DialogText text, CallWithNode ok, CallWithNode cancel);

    // Other button pictures than OK and Cancel in the dialog's language; set before the dialog is added.
    void SetButtonPictures(std::string okNormal, std::string okPressed, std::string cancelNormal,
                           std::string cancelPressed);

    void RemoveDialogFromTarget(ke::Node* parent);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onBack() override;

    const std::string& message() const { return text_; }
    int fontSize() const { return fontSize_; }
    ke::Menu* buttons() const { return menu_.get(); }

protected:
    void registerTouch() override;

private:
    void build();
    void OnButton(ke::Node* item);

    ke::Size winSize_;
    std::string text_;
    std::string secondText_;
    std::string okNormal_;
    std::string okPressed_;
    std::string cancelNormal_;
    std::string cancelPressed_;
    CallWithNode ok_;
    CallWithNode cancel_;
    int fontSize_ = 25;
    std::shared_ptr<ke::Menu> menu_;
    bool built_ = false;
};
