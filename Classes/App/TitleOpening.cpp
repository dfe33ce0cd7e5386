// The opening: captions and pictures that fade in and out one after another, then the invitation to touch.

#include "Classes/App/TitleLayer.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/State/Text.h"
#include "Engine/Action.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"

using kelvadore::SoundManager;

namespace
{
constexpr const char* kOpeningMusic = "Sound/main_opening.ogg";
constexpr const char* kOpeningEffect = "Sound/Effects/opening.mp3";
constexpr float kStoryOutline = 2;

constexpr Text kOpeningStart{"기원전 17세기 평화로운 카이스왕국의 어느 날...",
                             "One day of peaceful Zari kingdom in B.C. 17th century..."};
constexpr Text kOpening1{"악은 카이스왕국을 침공하고, 세계를 지배하게 되는데...",
                         "The evil invaded Zari kingom and dominated the world."};
// The wide blanks are part of the texts: they hold the lines where the next step's text lands.
constexpr Text kOpening2{"수 세기동안 많은 영웅들이 악에 대항해 보지만..."
                         "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\n\u3000 \n\u3000 ",
                         "Although many heroes resisted the evil for a number of centuries,\n\u3000 \n\u3000 "};
// The first line and the count of three lines are the same as in kOpening2. The label is centred
// on its position, so a different number of lines would move the first line when endEffect_op3()
// swaps the texts.
constexpr Text kOpening3{
    "수 세기동안 많은 영웅들이 악에 대항해 보지만..."
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\n\u3000  \n"
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
    "\u3000\u3000\u3000결과는 언제나 악의 편이었다.",
    "Although many heroes resisted the evil for a number of centuries,\n\u3000 \n"
    "                                \u3000 The results were always the evil's victory."};
constexpr Text kOpening4{"지금, 새로운 영웅이 등장하게 되는데...", "Now, a new hero comes on."};
constexpr Text kOpening5{"그 영웅은 바로", "The hero is ..."};
constexpr Text kOpening6{"그 영웅은 바로 당신!", "The hero is right you!"};
constexpr Text kOpening7{
    "악에 의해 36조각으로 흩어져버린\n\u3000 \n악을 흡수하는 게이트 조각을 다시 모아서\n\u3000 \n악을 물리쳐라.",
    "Put together evil-absorbing gate pieces\nthat were scattered in 36 pieces by the evil\nand "
    "repel the evil. "};
// There is no text numbered 8, because endEffect_op8() shows the gate picture and leaves the
// caption of step 7 standing.
constexpr Text kOpening9{"화면을 터치하세요.", "Touch the screen. "};
} // namespace

// Leaves the opacity as it is. After a fade-out the caller has to start with a fade-in, while
// endEffect_op6() relies on the caption still being visible and replaces its words at once.
void TitleLayer::showStoryText(const char* text, ke::Vec2 at)
{
    story_->setString(text);
    story_->setPosition(at);
}

// The picture starts fully transparent, so the actions have to begin with a fade-in for it to be
// seen. They run on the sprite and not on the caption, which is why each caller has to match their
// lengths to the caption's own sequence. Depth 8 puts it below the gate at 9, the caption at 10
// and the menu at 20.
void TitleLayer::showStoryPicture(const char* picture, std::unique_ptr<ke::Action> actions)
{
    auto sprite = ke::Sprite::create(picture);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(winSize_.width / 2, winSize_.height / 2);
    sprite->setScale(1.64f);
    sprite->setOpacity(0);
    addChild(sprite, 8, kStoryPictureTag);
    sprite->run(std::move(actions));
}

void TitleLayer::showOpening()
{
    // The layer is emptied before anything is built, and menu_ is reset too, so that it does not
    // go on holding the menu just removed.
    removeAllChildren(true);
    menu_.reset();
    SoundManager::sharedManager().PlayBackgroundMusic(kOpeningMusic, true);

    menu_ = ke::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, 20, kMenuTag);
    auto skip = ke::MenuItemPicture::fromFiles("Images/Text/btn_skip_normal.png", "Images/Text/btn_skip_normal.png",
                                               [this](ke::Node* item) { MenuCallback(item); });
    // Anchored by its corner, so the margin of 10 is measured to the edge of the button and not to
    // its middle.
    skip->setAnchorPoint({1, 1});
    skip->setPosition(winSize_.width - 10, winSize_.height - 10);
    skip->setScale(1.3f);
    menu_->addItem(skip, 0, kSkipButtonTag);

    // Lines of a caption are centred on each other.
    story_ = ke::Label::create(kOpeningStart.get(), kGameFont, 40, {}, ke::HAlign::Center, ke::VAlign::Top);
    story_->setColor(ke::kWhite);
    // The captions stand over the story's pictures, the gate's bright heart among them.
    story_->setOutline(ke::kBlack, kStoryOutline);
    story_->setAnchorPoint({0.5f, 0.5f});
    story_->setPosition(winSize_.width / 2, winSize_.height / 2);
    story_->setOpacity(0);
    addChild(story_, 10, kStoryTextTag);
    // Each step ends its sequence with a call that starts the next one. This first caption takes 1
    // + 4 + 1 + 0.3 = 6.3 seconds before endEffect_op1() runs.
    story_->run(ke::sequence(ke::fadeIn(1), ke::wait(4), ke::fadeOut(1), ke::wait(0.3f),
                             ke::call([this] { endEffect_op1(); })));
}

void TitleLayer::endEffect_op1()
{
    showStoryText(kOpening1.get(), {winSize_.width / 2, 80});
    story_->run(ke::sequence(ke::fadeIn(1), ke::wait(5), ke::fadeOut(1), ke::wait(0.3f),
                             ke::call([this] { endEffect_op2(); })));
    // The picture takes 1 + 5 + 1 = 7 seconds and so fades in step with the caption. The caption's
    // last 0.3 seconds are a pause with both of them dark.
    showStoryPicture("Images/opening/a.png", ke::sequence(ke::fadeIn(1), ke::wait(5), ke::fadeOut(1)));
}

void TitleLayer::endEffect_op2()
{
    showStoryText(kOpening2.get(), {winSize_.width / 2, 90});
    // endEffect_op2b() is called 2 seconds in, in the middle of this sequence, so it must not
    // start another action on story_. endEffect_op3() follows at 6 seconds without a fade-out,
    // since the caption has to stay visible for it.
    story_->run(ke::sequence(ke::fadeIn(1), ke::wait(1), ke::call([this] { endEffect_op2b(); }), ke::wait(4),
                             ke::call([this] { endEffect_op3(); })));
    // Lasts through two captions: it starts to fade at 1 + 9 = 10 seconds, the moment when the
    // caption, handed to endEffect_op3() at 6 seconds, has waited its 4 more. Changing a wait in
    // either step means changing this one as well.
    showStoryPicture("Images/opening/b.png",
                     ke::sequence(ke::fadeIn(1), ke::wait(9), ke::fadeOut(1),
                                  ke::callN([this](ke::Node* node) { endEffect_remove(node); })));
}

void TitleLayer::endEffect_op2b()
{
    SoundManager::sharedManager().PlayEffectVib(kOpeningEffect, false, true, 10);
}

void TitleLayer::endEffect_op3()
{
    // Only the string changes. Position and opacity carry over from endEffect_op2(), so the second
    // sentence appears under the first without a flicker.
    story_->setString(kOpening3.get());
    story_->run(ke::sequence(ke::wait(4), ke::fadeOut(1), ke::wait(0.3f), ke::call([this] { endEffect_op4(); })));
}

void TitleLayer::endEffect_op4()
{
    showStoryText(kOpening4.get(), {winSize_.width / 2, winSize_.height / 2});
    story_->run(ke::sequence(ke::fadeIn(1), ke::wait(4), ke::fadeOut(1), ke::wait(0.3f),
                             ke::call([this] { endEffect_op5(); })));
}

void TitleLayer::endEffect_op5()
{
    showStoryText(kOpening5.get(), {winSize_.width / 2, winSize_.height / 2});
    // No fade-out here: endEffect_op6() completes the sentence while it is still on the screen.
    story_->run(ke::sequence(ke::fadeIn(1), ke::wait(3), ke::call([this] { endEffect_op6(); })));
}

void TitleLayer::endEffect_op6()
{
    showStoryText(kOpening6.get(), {winSize_.width / 2, winSize_.height / 2});
    story_->run(ke::sequence(ke::wait(3), ke::fadeOut(1), ke::wait(0.3f), ke::call([this] { endEffect_op7(); })));
}

void TitleLayer::endEffect_op7()
{
    showStoryText(kOpening7.get(), {winSize_.width / 2, winSize_.height / 2});
    // The gate joins 3 seconds in. The caption fades from second 9 to 10, and endEffect_op9()
    // follows at 11.
    story_->run(ke::sequence(ke::fadeIn(1), ke::wait(2), ke::call([this] { endEffect_op8(); }), ke::wait(6),
                             ke::fadeOut(1), ke::wait(1), ke::call([this] { endEffect_op9(); })));
}

void TitleLayer::endEffect_op8()
{
    // The gate stands in the middle of the window, behind the caption that tells of it.
    auto gate = ke::Sprite::createWithFrame("gate_all.png");
    gate->setAnchorPoint({0.5f, 0.5f});
    gate->setPosition(winSize_.width / 2, winSize_.height / 2);
    gate->setOpacity(0);
    addChild(gate, 9);
    // Counted from the caption's third second: visible at 4, fading from 9 to 10 together with the
    // caption, and removed at 11, just as the last step begins.
    gate->run(ke::sequence(ke::fadeIn(1), ke::wait(5), ke::fadeOut(1), ke::wait(1),
                           ke::callN([this](ke::Node* node) { endEffect_remove(node); })));
}

void TitleLayer::endEffect_op9()
{
    showStoryText(kOpening9.get(), {winSize_.width / 2, winSize_.height / 5});
    // Ends the chain: the invitation blinks in a cycle of 5 seconds and calls no further step.
    story_->run(ke::forever(ke::sequence(ke::fadeIn(1), ke::wait(2), ke::fadeOut(1), ke::wait(1))));
    if (ke::Node* skip = menu_ ? menu_->childByTag(kSkipButtonTag) : nullptr)
        skip->setVisible(false);
    MarkOpeningSeen();
}

// Called as the last action of a picture's own sequence. A null node, or one that has already left
// its parent, is ignored.
void TitleLayer::endEffect_remove(ke::Node* node)
{
    if (node && node->parent())
        node->removeFromParent(true);
}
