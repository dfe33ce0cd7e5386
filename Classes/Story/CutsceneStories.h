#pragma once

#include "Classes/State/Text.h"

#include <string>
#include <vector>

// Where a step puts its caption.
enum class CaptionPlace
{
    Centre,
    Low,    // (window width / 2, 80)
    Raised, // (window width / 2, 90)
    Kept,   // where the last step left it
};

// A picture that plays beside a caption: it fades in, holds, fades out, lingers, and is removed or stays hidden.
struct StoryPicture
{
    std::string name; // a packaged picture, or a sprite frame; empty for none
    bool isFrame = false;
    float startAt = 0; // seconds into the step
    float hold = 0;
    float linger = 0;
    bool removed = true;
    float scale = 1.64f;
    float rotation = 0;
    int z = 8;
    int tag = 980;
};

// One step of a story: its caption (fading in, holding, fading out, then a pause before the next step), the
// picture that plays with it, and the thunder that some steps sound partway through.
struct StoryStep
{
    std::string korean;
    std::string english;
    CaptionPlace place = CaptionPlace::Centre;
    bool fadeIn = true;
    float hold = 0;
    bool fadeOut = true;
    float pause = 0.3f;
    float thunderAt = -1; // seconds into the step; below 0 for none
    StoryPicture picture;
};

// The steps before each story's last one.
const std::vector<StoryStep>& OpeningSteps();
const std::vector<StoryStep>& GateEndingSteps();

// The last steps' captions, which wait for a touch. The opening has no English captions.
inline constexpr Text kOpeningTouchCaption{"화면을 터치하세요.", "화면을 터치하세요."};
inline constexpr Text kHowToUnseal{"봉인 해제 방법 :\n 경험치를 획득하여 100%를 달성",
                                   "How to Unseal :\n Achieve 100% Exp from battle."};
inline constexpr Text kTouchTheScreen{"화면을 터치하세요.", "Touch the screen."};
