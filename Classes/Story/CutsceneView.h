#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Engine/Label.h"
#include "Engine/Layer.h"
#include "Engine/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace ke
{
struct HttpResponse;
}

// The stories a cut-scene plays.
enum CutsceneId
{
    kCutsceneOpening = 0,
    kCutsceneGateEnding = 1,
};

inline constexpr int kCutsceneSkipMenuTag = 20;
inline constexpr int kCutsceneSkipButtonTag = 10510;
inline constexpr int kCutsceneCaptionTag = 990;
inline constexpr int kCutscenePictureTag = 980;

struct StoryStep;

// A full-screen story over a dark layer, with music, that asks the server for its reward while it plays. The
// reward is announced when the player leaves; then the owner's close callback removes the view.
class CutsceneView : public ke::ColorLayer
{
public:
    CutsceneView();
    ~CutsceneView() override;
    static std::shared_ptr<CutsceneView> create();
    bool init() override;

    template <typename T> void SetChangedCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        changedCallback_ = CallWithNode(target, handler);
    }
    template <typename T> void SetCloseCallback(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        closeCallback_ = CallWithNode(target, handler);
    }

    void startCutscene(int id);
    void UpdateUserData();
    void MessageDialogBox(const std::string& text);
    void QuestDialogBox(const std::string& text, int face);
    void RemoveDialogFromTarget(ke::Node* parent);

    void OnCutsceneCompleted(const ke::HttpResponse& response);

    void onExit() override;
    bool onTouchBegan(const ke::Touch& touch) override;
    void onBack() override;

    bool isBusy() const { return busy_; }
    bool hasEnded() const { return ended_; }
    int reward() const { return reward_; }
    int cutsceneId() const { return cutsceneId_; }

private:
    void RequestCutscene(int id);
    void leave();
    void OnSkipButton(ke::Node* sender);
    void OnMessageDialogOkButton(ke::Node* sender);
    void OnQuestDialogButton(ke::Node* sender);

    // The stories: a run of steps, each a caption with its own picture, then a last step that waits for a touch.
    void playStep(size_t index);
    void showStepPicture(const StoryStep& step);
    void endEffect_opening();
    void endEffect_gateEnding();
    void endActions(int gateValue);
    void placeCaption(const StoryStep& step);

    CallWithNode changedCallback_;
    CallWithNode closeCallback_;
    bool busy_ = false;
    ke::Size winSize_;
    bool ended_ = false;
    int reward_ = 0;
    int cutsceneId_ = -1;
    ke::Menu* skipMenu_ = nullptr;

    ke::Label* caption_ = nullptr;
    const std::vector<StoryStep>* steps_ = nullptr;
    bool loadedGateSheet_ = false;
};
