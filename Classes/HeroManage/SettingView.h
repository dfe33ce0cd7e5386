#pragma once

#include "Classes/Kit/PopupView.h"

#include <memory>
#include <string>

namespace ke
{
struct HttpResponse;
}

// The switches of the options, by item tag.
enum SettingTag : int
{
    kSettingHelp = 101, // no button of the options carries it
    kSettingMusic = 201,
    kSettingEffects = 202,
    kSettingVibration = 203,
    kSettingPush = 204,
};

// The version the options show.
inline constexpr const char* kClientVersionText = "1.0.1";

// The options of the main menu: music, effects and vibration through the sound manager, which keeps them in
// "setting.dat"; push notices through the push server and the save; the version and the player's id.
class SettingView : public PopupView
{
public:
    bool initWithLayer(ke::Node* owner);
    // The help pop-up's opener; no owner gives one yet.
    template <typename T> void SetHelpViewCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        helpCallback_ = CallWithNode(target, handler);
    }

    void onEnter() override;

    // A switch was flipped.
    void SettingCallback(ke::Node* item);
    void RequestPushBlock(int enabled);
    void OnMovChangePushCompleted(const ke::HttpResponse& response);

    // The name change of the push server; no screen offers it.
    void RequestChangeName(const std::string& name);
    void OnMovChangeNameCompleted(const ke::HttpResponse& response);

private:
    std::weak_ptr<ke::Node> owner_;
    CallWithNode helpCallback_;
};
