/*
 * Plays a story as a chain of caption runs, each ending in a call that starts the next step, while
 * pictures fade in and out on runs of their own. After create(), startCutscene() asks the server
 * for the reward and starts the first step; the reply may come at any later moment and only fills
 * reward_. When the steps run out, endActions() sets ended_, and from then on a touch anywhere
 * leaves. All ways out go through leave(), which first shows a pending reward in a dialog and
 * calls the owner's close callback on the next pass. While that dialog is open, busy_ blocks
 * leaving.
 */
#include "Classes/Story/CutsceneView.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/CutsceneStories.h"
#include "Classes/Support/AddComma.h"
#include "Engine/Action.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using namespace ke;
using kelvadore::SoundManager;

namespace
{

constexpr float kCaptionSize = 40;
constexpr float kCaptionOutline = 2;
constexpr int kCaptionZ = 10;
constexpr int kSkipMenuZ = 20;
constexpr uint8_t kOpeningDim = 200;
constexpr uint8_t kEndingDim = 255;

// The server's number for each story; ids without a story are sent as they are.
constexpr int kRewardOfOpening = 0;
// Not the same as the view's own id: kCutsceneGateEnding is 1, but the server is sent 2.
constexpr int kRewardOfGateEnding = 2;

// The gate value that each story's end leaves behind.
constexpr int kGateSeenOpening = 1;
constexpr int kGateSeenEnding = 2;

constexpr const char* kMusic = "Sound/main_opening.ogg";
constexpr const char* kThunder = "Sound/Effects/opening.mp3";
constexpr int kThunderVibration = 10;
constexpr const char* kGateSheet = "Images/gate.plist";
constexpr const char* kGateFrame = "gate_all.png";
constexpr const char* kSkipPicture = "Images/Text/btn_skip_normal.png";

// The top-right corner where the skip button sits: a touch that begins there leaves at once.
constexpr float kSkipCornerX = 1130;
// Touch coordinates grow upwards, so the corner lies above this height. Both limits are fixed
// numbers, while the button is placed from the window size; move one and the other has to be
// checked.
constexpr float kSkipCornerY = 650;

constexpr Text kRewardMessage{"에피소드 클리어 보상으로 %sG를 받았습니다.", "You rewarded %s G for Episode Clear."};

// The blinking of a caption that waits for a touch.
ActionPtr blinkForever()
{
    // One round takes 5 seconds: 1 to appear, 2 in view, 1 to fade and 1 dark. It starts with a
    // fade-in, so the label should be transparent beforehand.
    return forever(sequence(fadeIn(1), wait(2), fadeOut(1), wait(1)));
}

} // namespace

CutsceneView::CutsceneView() : winSize_(stage().winSize()) {}

CutsceneView::~CutsceneView() = default;

std::shared_ptr<CutsceneView> CutsceneView::create()
{
    auto view = Node::make<CutsceneView>();
    return view->init() ? view : nullptr;
}

bool CutsceneView::init()
{
    busy_ = false;
    setColor(kBlack);
    setOpacity(kOpeningDim);
    setContentSize(winSize_);
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackEnabled(true);

    // A repeated init() keeps the existing menu instead of adding a second one.
    if (!skipMenu_)
    {
        auto menu = Menu::create();
        menu->setPosition(0, 0);
        // The view claims every touch at the dialogs' priority: its button is served before it, as a dialog's are.
        menu->setTouchPriority(kDialogButtonPriority);
        auto skip =
            MenuItemPicture::fromFiles(kSkipPicture, kSkipPicture, [this](Node* sender) { OnSkipButton(sender); });
        skip->setAnchorPoint({1, 1});
        skip->setPosition(winSize_.width - 10, winSize_.height - 10);
        skip->setScale(1.3f);
        menu->addItem(skip, 0, kCutsceneSkipButtonTag);
        skipMenu_ = menu.get();
        addChild(menu, kSkipMenuZ, kCutsceneSkipMenuTag);
    }
    skipMenu_->setEnabled(true);
    return true;
}

void CutsceneView::startCutscene(int id)
{
    reward_ = 0;
    cutsceneId_ = id;
    switch (id)
    {
    case kCutsceneOpening:
        RequestCutscene(kRewardOfOpening);
        steps_ = &OpeningSteps();
        break;
    case kCutsceneGateEnding:
        RequestCutscene(kRewardOfGateEnding);
        steps_ = &GateEndingSteps();
        setOpacity(kEndingDim);
        break;
    default:
        // An id without a story only sends the request. No caption or steps are set up, so
        // playStep() must not run; the player leaves by the skip button or the back key.
        RequestCutscene(id);
        return;
    }

    SoundManager::sharedManager().PlayBackgroundMusic(kMusic, true);
    // The gate's sheet belongs to the title and the main menu; a scene that has let it go gets it here.
    if (!stage().frames().find(kGateFrame) && stage().frames().addSheet(kGateSheet))
        loadedGateSheet_ = true;
    // Lines of a caption are centred on each other: their padding blanks were set for that.
    auto caption = Label::create("", kGameFont, kCaptionSize, {}, HAlign::Center, VAlign::Top);
    caption->setColor(kWhite);
    // The captions stand over the story's pictures, the gate's bright heart among them.
    caption->setOutline(kBlack, kCaptionOutline);
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setPosition(winSize_.width / 2, winSize_.height / 2);
    // Starts transparent because the first step opens with a fade-in.
    caption->setOpacity(0);
    caption_ = caption.get();
    addChild(caption, kCaptionZ, kCutsceneCaptionTag);
    playStep(0);
}

void CutsceneView::RequestCutscene(int id)
{
    ServerCall(protocol::kPageCutscene, "show Cutscene")
        .player()
        .guest()
        .field("cutscene", id)
        .send(this, &CutsceneView::OnCutsceneCompleted);
}

void CutsceneView::OnCutsceneCompleted(const HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    // Without an answer reward_ keeps its value, which startCutscene() set to 0, so leaving shows
    // no message.
    if (!reply.answered())
        return;
    reward_ = 0;
    if (reply.result() != kResultOk)
        return;
    reply.root().read("rcoin", reward_);
    // The game state takes the reward even when the view has been closed; only the message waits for a leave.
    UserData::getInstance().ReadUserDocument(reply.root(), false);
}

// ---- The stories -------------------------------------------------------------------------------------------

void CutsceneView::placeCaption(const StoryStep& step)
{
    switch (step.place)
    {
    case CaptionPlace::Centre:
        caption_->setPosition(winSize_.width / 2, winSize_.height / 2);
        break;
    case CaptionPlace::Low:
        caption_->setPosition(winSize_.width / 2, 80);
        break;
    case CaptionPlace::Raised:
        caption_->setPosition(winSize_.width / 2, 90);
        break;
    // Used by a step that continues the caption before it: after a Raised step the caption stays
    // at height 90.
    case CaptionPlace::Kept:
        break;
    }
}

void CutsceneView::showStepPicture(const StoryStep& step)
{
    const StoryPicture& p = step.picture;
    SpritePtr picture = p.isFrame ? Sprite::createWithFrame(p.name) : Sprite::create(p.name);
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(winSize_.width / 2, winSize_.height / 2);
    picture->setScale(p.scale);
    picture->setRotation(p.rotation);
    picture->setOpacity(0);
    std::vector<ActionPtr> actions;
    actions.push_back(fadeIn(1));
    actions.push_back(wait(p.hold));
    actions.push_back(fadeOut(1));
    // A linger of 0 adds no action. The whole run lasts 1 + hold + 1 + linger seconds, independent
    // of the caption's.
    if (p.linger > 0)
        actions.push_back(wait(p.linger));
    // Without the removal the picture stays a child of the view at opacity 0.
    if (p.removed)
        actions.push_back(removeSelf());
    picture->run(sequence(std::move(actions)));
    addChild(picture, p.z, p.tag);
}

// Builds one action list for the caption: fade-in, waits broken up by cues, fade-out, pause, and
// the call for the next index. In the opening's third step, fade-in ends at 1, the thunder is due
// at 2 and the hold ends at 6, which gives wait 1, thunder, wait 4. That step has no fade-out or
// pause, so the next begins at 6.
void CutsceneView::playStep(size_t index)
{
    if (index >= steps_->size())
    {
        // The lists are told apart by address, not by content; steps_ must point at the vector
        // that these functions return.
        if (steps_ == &OpeningSteps())
            endEffect_opening();
        else
            endEffect_gateEnding();
        return;
    }
    const StoryStep& step = (*steps_)[index];
    caption_->setString(UserData::isKorean() ? step.korean : step.english);
    placeCaption(step);

    // The caption's own run, with the cues that fall inside its hold.
    std::vector<ActionPtr> actions;
    // The second of the step that the actions listed so far reach. Cue times count from the step's
    // start, so each wait is only the difference.
    float at = 0;
    auto waitUntil = [&](float time)
    {
        // A time already passed adds no wait: a cue due at 0.5 in a step with a fade-in would run
        // at 1, right after it.
        if (time > at)
            actions.push_back(wait(time - at));
        at = std::max(at, time);
    };
    if (step.fadeIn)
    {
        actions.push_back(fadeIn(1));
        at = 1;
    }
    const float holdEnd = at + step.hold;
    const bool hasPicture = !step.picture.name.empty();
    // Shown directly, not as a cue, because cues run only after the caption's fade-in and the
    // picture should fade in along with it.
    if (hasPicture && step.picture.startAt <= 0)
        showStepPicture(step);
    struct Cue
    {
        float at;
        std::function<void()> run;
    };
    std::vector<Cue> cues;
    // The captured reference outlives this call, as the steps sit in static vectors.
    if (hasPicture && step.picture.startAt > 0)
        cues.push_back({step.picture.startAt, [this, &step] { showStepPicture(step); }});
    if (step.thunderAt >= 0)
        cues.push_back({step.thunderAt,
                        [] { SoundManager::sharedManager().PlayEffectVib(kThunder, false, true, kThunderVibration); }});
    // The waits only run forward, so the cues must be in order of time. With a thunder at 2 and a
    // picture at 3 listed the other way round, the thunder would sound at 3.
    std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    for (Cue& cue : cues)
    {
        waitUntil(cue.at);
        actions.push_back(call(std::move(cue.run)));
    }
    // A cue later than the end of the hold has already moved the time past it; no wait is added,
    // and the step grows longer.
    waitUntil(holdEnd);
    if (step.fadeOut)
        actions.push_back(fadeOut(1));
    if (step.pause > 0)
        actions.push_back(wait(step.pause));
    actions.push_back(call([this, index] { playStep(index + 1); }));
    caption_->run(sequence(std::move(actions)));
}

void CutsceneView::endEffect_opening()
{
    caption_->setString(kOpeningTouchCaption.get());
    caption_->setPosition(winSize_.width / 2, winSize_.height / 5);
    caption_->run(blinkForever());
    endActions(kGateSeenOpening);
}

void CutsceneView::endEffect_gateEnding()
{
    caption_->setString(kHowToUnseal.get());
    caption_->setPosition(winSize_.width / 2, winSize_.height / 2);
    // No fade-out follows, so the instructions stay up while the second label blinks below them.
    caption_->run(sequence(fadeIn(1), wait(5)));

    auto touch = Label::create(kTouchTheScreen.get(), kGameFont, kCaptionSize);
    touch->setColor(kWhite);
    touch->setOutline(kBlack, kCaptionOutline);
    touch->setAnchorPoint({0.5f, 0.5f});
    touch->setPosition(winSize_.width / 2, winSize_.height / 4);
    touch->setOpacity(0);
    touch->run(blinkForever());
    addChild(touch, kCaptionZ, kCutsceneCaptionTag);
    endActions(kGateSeenEnding);
}

// Reached only when the steps have run to their end; a story skipped earlier does not set these
// values here.
void CutsceneView::endActions(int gateValue)
{
    UserData& user = UserData::getInstance();
    user.is_seen_opening = true;
    user.SaveUserData(false);
    // Only a 0 is replaced: replaying the opening with a value of 2 leaves the 2 in place.
    if (user.gate_ending == 0)
        user.gate_ending = gateValue;
    ended_ = true;
}

void CutsceneView::onExit()
{
    ColorLayer::onExit();
    // The sheet is removed only if this view loaded it; otherwise another scene may still be
    // drawing from it. Clearing the flag keeps a second exit from removing it again.
    if (loadedGateSheet_)
        stage().frames().removeSheet(kGateSheet);
    loadedGateSheet_ = false;
}

// ---- Leaving -----------------------------------------------------------------------------------------------

bool CutsceneView::onTouchBegan(const Touch& touch)
{
    // The open message dialog gets the touches.
    if (busy_)
        return false;
    // The corner leaves at once even in mid-story; elsewhere a touch leaves only after the end,
    // but is claimed all the same.
    const bool inCorner = touch.location.x > kSkipCornerX && touch.location.y > kSkipCornerY;
    if (inCorner || ended_)
        leave();
    return true;
}

void CutsceneView::onBack()
{
    leave();
}

void CutsceneView::OnSkipButton(Node*)
{
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (!busy_)
        leave();
}

// With a reward this takes two passes. For 500, the first clears reward_, opens the dialog and
// returns; its OK button calls leave() again, which finds 0 and closes the view. If the server has
// not replied yet, reward_ is 0 and the view closes without a message.
void CutsceneView::leave()
{
    if (busy_)
        return;
    if (reward_ >= 1)
    {
        const std::string text = fmt::sprintf(kRewardMessage.get(), AddComma(reward_));
        // Cleared before the dialog opens, or the pass after OK would announce the same reward
        // again and never close.
        reward_ = 0;
        UpdateUserData();
        MessageDialogBox(text);
        return;
    }
    // The owner removes the view from inside the callback.
    auto self = shared_from_this();
    closeCallback_(this);
}

void CutsceneView::UpdateUserData()
{
    // Keeps the view alive until the callback has returned, even if the owner drops it there.
    auto self = shared_from_this();
    changedCallback_(this);
}

void CutsceneView::MessageDialogBox(const std::string& text)
{
    busy_ = true;
    skipMenu_->setEnabled(false);
    auto dialog = MessageDialog::create(text, this, &CutsceneView::OnMessageDialogOkButton, nullptr);
    if (!dialog)
        return;
    dialog->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(dialog, kMessageDialogZ, MessageDialogTag);
}

void CutsceneView::OnMessageDialogOkButton(Node* sender)
{
    removeChild(sender);
    // Must come before leave(), which does nothing while busy_ is set.
    busy_ = false;
    skipMenu_->setEnabled(true);
    leave();
}

void CutsceneView::QuestDialogBox(const std::string& text, int face)
{
    auto dialog = QuestDialog::create(text, face, this, &CutsceneView::OnQuestDialogButton);
    if (!dialog)
        return;
    dialog->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(dialog, kQuestDialogZ, QuestDialogTag);
}

void CutsceneView::OnQuestDialogButton(Node* sender)
{
    removeChild(sender);
    UpdateUserData();
    kelvadore::Native::hideAds();
    skipMenu_->setEnabled(true);
}

void CutsceneView::RemoveDialogFromTarget(Node* parent)
{
    if (parent)
        parent->removeChildByTag(MessageDialogTag);
}
