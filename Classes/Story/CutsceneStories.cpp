/*
 * Holds the scripts of two stories, the opening and the gate ending, as lists of steps that are
 * played in order. Small helpers fill in the common values of a picture or a step, and the two
 * builders then adjust steps.back() where a step differs. Each list is built once, on first use,
 * and handed out read-only. The durations depend on each other across steps: a picture runs on its
 * own clock beside the caption, so changing one hold can pull a picture's fade apart from the
 * caption it ends with.
 */
#include "Classes/Story/CutsceneStories.h"

namespace
{

// The wide blank of Korean typesetting; the captions pad their lines with it.
std::string wide(int count)
{
    // Appended piece by piece because U+3000 takes several bytes in UTF-8, so the fill constructor
    // that blanks() uses cannot make it.
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\u3000";
    return out;
}

std::string blanks(int count)
{
    // The count must not be negative: the cast would turn it into a huge length.
    return std::string(static_cast<size_t>(count), ' ');
}

StoryPicture picture(std::string name, float hold, bool removed = true)
{
    StoryPicture p;
    p.name = std::move(name);
    p.hold = hold;
    p.removed = removed;
    return p;
}

StoryPicture sword(float hold)
{
    StoryPicture p = picture("Images/Text/ep2_sword_back.png", hold);
    p.rotation = 90;
    p.scale = 1.2f;
    return p;
}

// The gate, shown whole at the centre of the window.
StoryPicture gate(float startAt, float hold, int z, int tag)
{
    StoryPicture p;
    p.name = "gate_all.png";
    // The name is a frame of a sprite sheet, not a file, so the sheet has to be loaded before the
    // step that shows it.
    p.isFrame = true;
    p.startAt = startAt;
    p.hold = hold;
    // Keeps the faded-out gate for one more second before it is removed.
    p.linger = 1;
    p.scale = 1;
    p.z = z;
    p.tag = tag;
    return p;
}

StoryStep step(std::string korean, std::string english, CaptionPlace place, float hold)
{
    StoryStep s;
    s.korean = std::move(korean);
    s.english = std::move(english);
    s.place = place;
    s.hold = hold;
    return s;
}

StoryStep korean(std::string text, CaptionPlace place, float hold)
{
    // Copied before the text is moved away; the same words then show in both language settings.
    std::string english = text;
    return step(std::move(text), std::move(english), place, hold);
}

std::vector<StoryStep> makeOpening()
{
    const std::string heroes = "수 세기동안 많은 영웅들이 악에 대항해 보지만..." + wide(10) + "\n";
    std::vector<StoryStep> steps;

    steps.push_back(korean("기원전 17세기 평화로운 카이스왕국의 어느 날...", CaptionPlace::Centre, 4));

    steps.push_back(korean("악은 카이스왕국을 침공하고, 세계를 지배하게 되는데...", CaptionPlace::Low, 5));
    // Not removed after its fade: it stays in the view, invisible, until the view itself goes.
    steps.back().picture = picture("Images/opening/a.png", 5, false);

    // The caption stays up into the next step, which finishes its last line.
    steps.push_back(korean(heroes + wide(1) + " \n" + wide(1) + " ", CaptionPlace::Raised, 5));
    steps.back().fadeOut = false;
    steps.back().pause = 0;
    steps.back().thunderAt = 2;
    // Spans two steps. The caption needs 1 + 5 seconds here and holds 4 more in the next step, so
    // it starts to fade at 10, just when the picture has done its 1 + 9.
    steps.back().picture = picture("Images/opening/b.png", 9);

    // Three lines, like the step before, whose last two were only blanks: the label keeps its
    // height, and the first line stays where it was.
    steps.push_back(
        korean(heroes + wide(1) + "  \n" + wide(19) + "결과는 언제나 악의 편이었다.", CaptionPlace::Kept, 4));
    steps.back().fadeIn = false;

    steps.push_back(korean("지금, 새로운 영웅이 등장하게 되는데...", CaptionPlace::Centre, 4));

    steps.push_back(korean("그 영웅은 바로", CaptionPlace::Centre, 3));
    steps.back().fadeOut = false;
    steps.back().pause = 0;

    steps.push_back(korean("그 영웅은 바로 당신!", CaptionPlace::Centre, 3));
    steps.back().fadeIn = false;

    steps.push_back(korean("악에 의해 36조각으로 흩어져버린\n" + wide(1) +
                               " \n악을 흡수하는 게이트 조각을 다시 모아서\n" + wide(1) + " \n악을 물리쳐라.",
                           CaptionPlace::Centre, 8));
    steps.back().pause = 1;
    // Starts at 3, fades in until 4, holds until 9, is dark at 10 and lingers until 11. The
    // caption takes 1 + 8 + 1 seconds and a pause of 1, so both end at 11.
    steps.back().picture = gate(3, 5, 8, 980);
    return steps;
}

std::vector<StoryStep> makeGateEnding()
{
    const std::string tail = wide(1) + "\n" + wide(1) + " \n" + wide(1) + " ";
    const std::string temple = "악의 신전 제단에서, 제카라소드를 다시 찾아오는데는 성공했으나... " + tail;
    const std::string altar = "From spite temple altar, Hero win back the Vadode Sword. but..." + tail;
    std::vector<StoryStep> steps;

    steps.push_back(step("드디어, 36개의 조각이 모두 모였다.", "Finally, 36 pieces have been gathered all.",
                         CaptionPlace::Centre, 4));
    // Covers this step and the next: the first lasts 1 + 4 + 1 + 0.3 = 6.3 seconds, and the second
    // caption fades out 5 seconds later, at 11.3, as the gate does after 1 + 10.3.
    steps.back().picture = gate(0, 10.3f, 0, -1);

    steps.push_back(step("흩어진 조각들이 모두 합쳐지자,\n \n게이트가 빛을 발했다.",
                         "As soon as scattered pieces were combined all,\n \nThe gate emitted the light.",
                         CaptionPlace::Centre, 4));

    steps.push_back(step("궁지에 몰린 악은 최후의 수단을 준비하는데...",
                         "The evil in the corner prepared the last means...", CaptionPlace::Low, 5));
    steps.back().picture = picture("Images/opening/e.png", 5);

    steps.push_back(step("그것은 세상을 지키는 신성한 제카라 소드를 봉인하는 것이었다.",
                         "It was to the seal of the Vadode Sword.", CaptionPlace::Low, 5));
    steps.back().picture = sword(5);

    // The caption stays up into the next step, which finishes its last line.
    steps.push_back(step(temple, altar, CaptionPlace::Low, 5));
    steps.back().fadeOut = false;
    // Makes up for the skipped fade-out of 1 second plus the usual 0.3, so the picture, which
    // takes 7 seconds, is gone before the sword appears at 7.3.
    steps.back().pause = 1.3f;
    steps.back().picture = picture("Images/opening/b.png", 5);

    steps.push_back(step(temple + wide(8) + blanks(31) + "이미 봉인이 된 후였다.",
                         altar + wide(12) + blanks(28) + "It already sealed.", CaptionPlace::Low, 5));
    steps.back().fadeIn = false;
    // Stays through the last caption: this step takes 5 + 1 + 0.3 = 6.3 seconds, and the next one
    // fades out 6 seconds later, at 12.3, as the sword does after 1 + 11.3.
    steps.back().picture = sword(11.3f);

    steps.push_back(step("제카라 소드의 봉인을 해제하기 위한 위대한 모험은 계속 되는데...",
                         "great adventure to unseal the Vadode Sword are continuing...", CaptionPlace::Low, 5));
    return steps;
}

} // namespace

const std::vector<StoryStep>& OpeningSteps()
{
    // The address must stay the same on every call: CutsceneView compares it to tell the stories
    // apart and keeps references to the steps in delayed actions.
    static const std::vector<StoryStep> steps = makeOpening();
    return steps;
}

const std::vector<StoryStep>& GateEndingSteps()
{
    static const std::vector<StoryStep> steps = makeGateEnding();
    return steps;
}
