// The fight's pictures: slashes, criticals, the skills, damage numbers flying off the monster and the monster's
// blows. They only draw; the blows themselves are decided in DungeonCombat.cpp.

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"
#include "Engine/Layer.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using kelvadore::SoundManager;
using namespace combat;

namespace
{
constexpr const char* kSwordSound = "Sound/Effects/sword.wav";
constexpr const char* kArrowSound = "Sound/Effects/failure.wav";
constexpr const char* kHealSound = "Sound/Effects/heal.wav";
// Damage dealt and HP regained; ';' draws '+'.
constexpr const char* kEnemyDigits = "Images/Text/enhpnum.png";
// Damage taken and the heal skill; ':' draws '-' and ';' '+'.
constexpr const char* kHeroDigits = "Images/Text/myhpnum.png";
constexpr int kDigitWidth = 36;
constexpr int kDigitHeight = 52;

constexpr float kFrameSeconds = 0.1f;
constexpr float kSlashScale = 0.7f;
constexpr float kSlashRestSeconds = 0.5f;
constexpr float kSkillScale = 1.8f;
// The skill's name takes 0.5 seconds to slide in and 0.5 to slide out, so a skill starting after
// one second begins just as the banner leaves.
constexpr float kSkillStart = 1;
// Sword, spear and axe strike half a second into their animation; the others as it starts.
constexpr float kBladeStrike = 1.5f;
constexpr float kOtherStrike = 1;
constexpr int kArrows = 6;
constexpr float kArrowGap = 0.2f;

// Separate tags let one movement be looked up or stopped without touching the others.
constexpr int kShakeAction = 7101;
constexpr int kLungeAction = 7102;
constexpr int kBackgroundShakeAction = 7103;

// The monster's resting size. The shake and the lunge both finish on it, so a new movement should
// too, or the monster would stay swollen or shrunken.
constexpr float kMonsterScale = 1.5f;

// The background's shake under a blow that lands.
constexpr ke::Vec2 kShakeOffsets[] = {{8, 0}, {-8, 4}, {6, -8}, {-4, 8}, {8, -4}, {-8, -8}, {4, 6}, {-6, -2}};

ke::Size Win()
{
    return ke::stage().winSize();
}

ke::Vec2 Centre()
{
    return {Win().width / 2, Win().height / 2};
}

// Fills each number into the pattern in the order given, so {1, 2, 1, 2} makes a two-picture
// flicker. The pattern is in printf style and needs one %d.
std::vector<ke::FramePtr> Frames(const char* pattern, std::initializer_list<int> numbers)
{
    std::vector<std::string> files;
    for (const int n : numbers)
        files.push_back(fmt::sprintf(pattern, n));
    return FramesFromFiles(files);
}

ke::NodePtr AvoidPicture()
{
    return ke::Sprite::createWithFrame(UserData::isKorean() ? "battle_avoid_kr.png" : "battle_avoid_en.png");
}

// The atlas starts at '0', and ':' and ';' directly follow '9' in ASCII. That is how the signs can
// sit behind the ten digits in the same picture strip.
ke::NodePtr Digits(const std::string& text, const char* atlas)
{
    return ke::DigitLabel::create(text, atlas, kDigitWidth, kDigitHeight, '0');
}
} // namespace

namespace
{
// Where the monster stands, or where it would.
ke::Vec2 MonsterAt(const ke::Sprite* enemy)
{
    return enemy ? enemy->position() : ke::Vec2{Win().width / 2, Win().height * 9 / 20};
}
} // namespace

// ---- The monster ------------------------------------------------------------------------------------------------

void DungeonLayer::playEffect_vib_enemy(float delay)
{
    // A shake already under way is left to finish, so fast taps do not pile up. The wait is part
    // of the tagged sequence, so a shake still waiting for a skill to strike also keeps others
    // out.
    if (!enemySprite || enemySprite->actionByTag(kShakeAction))
        return;
    // Measured from the resting 1.5, the monster shrinks to 0.98 of its size, swells to 1.15 and
    // settles, all within 0.05 seconds.
    auto shake = ke::sequence(ke::wait(delay), ke::scaleTo(0.01f, 1.47f), ke::scaleTo(0.02f, 1.725f),
                              ke::scaleTo(0.02f, kMonsterScale));
    shake->setTag(kShakeAction);
    enemySprite->run(std::move(shake));
}

// A negative cell means a blow with no place on the grid, such as a skill; its number starts 150
// higher.
void DungeonLayer::playEffect_dmg_enemy(float delay, float scale, int64_t damage, int cell)
{
    const ke::Vec2 raised = cell < 0 ? ke::Vec2{0, 150} : ke::Vec2{0, 0};
    playEffect_dmg_enemyWithPos(MonsterAt(enemySprite) + raised, damage, scale, delay, true);
}

void DungeonLayer::playEffect_dmg_enemyWithPos(ke::Vec2 at, int64_t damage, float scale, float delay, bool last)
{
    if (dungeonIndex < 1 || listMode)
        return;
    // Zero damage draws the avoid picture instead of a number, and it flies the same way.
    ke::NodePtr number = damage > 0 ? Digits(fmt::format("{}", damage), kEnemyDigits) : AvoidPicture();
    number->setPosition(at);
    number->setScale(scale * 0.8f);
    number->setVisible(false);
    std::vector<ke::ActionPtr> steps;
    steps.push_back(ke::wait(delay));
    steps.push_back(ke::show());
    // Only the last number of a volley refreshes the monster's bar, so six arrows move it once.
    if (last)
        steps.push_back(ke::call([this] { changeEffect_mobhp(nullptr); }));
    // The number leaps at least 500 to the right with some random spread, so numbers from quick
    // blows do not cover each other. Two small hops in place and a short rest follow, two seconds
    // in all before it is removed.
    const float away = static_cast<float>(500 + RandomInt(0, 100));
    steps.push_back(ke::jumpBy(1.5f, {away, 0}, Win().height / 3, 1));
    steps.push_back(ke::jumpBy(0.2f, {0, 0}, 20, 1));
    steps.push_back(ke::jumpBy(0.1f, {0, 0}, 10, 1));
    steps.push_back(ke::wait(0.2f));
    steps.push_back(ke::removeSelf());
    number->run(ke::sequence(std::move(steps)));
    addChild(number, 12);
}

// ---- Slashes and criticals --------------------------------------------------------------------------------------

void DungeonLayer::playEffect_normalatk_v2(float delay, int cell)
{
    if (dungeonIndex < 1 || listMode)
        return;
    // The nine cells form a 3 by 3 grid, 100 apart, around the monster's usual place. Cell 5 gives
    // column 1 and row 2: no shift sideways and 100 up. A negative cell picks a random square.
    const int column = cell < 0 ? RandomInt(0, 2) : cell / 3;
    const int row = cell < 0 ? RandomInt(0, 2) : cell % 3;
    auto slash = ke::Sprite::create("Images/effect/battle_e.png");
    slash->setPosition(Win().width / 2 - 100 + static_cast<float>(column) * 100,
                       Win().height * 9 / 20 - 100 + static_cast<float>(row) * 100);
    slash->setScale(kSlashScale);
    // Five frames take 0.5 seconds and the hidden rest another 0.5, so a second after the delay
    // endEffect_battle() checks whether the monster is down. The slash thus takes part in closing
    // the fight and is not mere decoration.
    slash->run(ke::sequence(
        ke::wait(delay), ke::animate(Frames("Images/effect/battle_%d.png", {1, 2, 3, 4, 5}), kFrameSeconds), ke::hide(),
        ke::wait(kSlashRestSeconds), ke::callN([this](ke::Node* node) { endEffect_battle(node); })));
    addChild(slash, 11);
}

// The slash of a critical: placed in the middle without a grid cell, but ending in
// endEffect_battle() like the ordinary one.
void DungeonLayer::playEffect_normalatk2_v2(float delay)
{
    if (dungeonIndex < 1 || listMode)
        return;
    auto slash = ke::Sprite::create("Images/effect/battle2_e.png");
    slash->setPosition(Win().width / 2, Win().height * 9 / 20);
    slash->setScale(kSlashScale);
    slash->run(ke::sequence(
        ke::wait(delay), ke::animate(Frames("Images/effect/battle2_%d.png", {1, 2, 3, 4, 5}), kFrameSeconds),
        ke::hide(), ke::wait(kSlashRestSeconds), ke::callN([this](ke::Node* node) { endEffect_battle(node); })));
    addChild(slash, 11);
}

void DungeonLayer::playEffect_critical(float delay)
{
    if (dungeonIndex < 1 || listMode)
        return;
    const ke::Vec2 at = MonsterAt(enemySprite);
    auto burst = ke::Sprite::create("Images/effect/success2_e.png");
    burst->setPosition(at);
    // Two pictures alternate four times, 0.8 seconds in all. The burst removes itself and leaves
    // the check for a fallen monster to the slash or skill drawn along with it.
    burst->run(ke::sequence(
        ke::wait(delay), ke::animate(Frames("Images/effect/success2_%d.png", {1, 2, 1, 2, 1, 2, 1, 2}), kFrameSeconds),
        ke::removeSelf()));
    addChild(burst, 12);

    auto caption = ke::Sprite::create("Images/Text/critical.png");
    caption->setPosition(at + ke::Vec2{0, 150});
    caption->setVisible(false);
    caption->run(ke::sequence(ke::wait(delay), ke::show(), ke::wait(1), ke::removeSelf()));
    addChild(caption, 13);
}

// ---- Skills -----------------------------------------------------------------------------------------------------

void DungeonLayer::playEffect_skill(int type)
{
    if (dungeonIndex < 1 || listMode)
        return;
    // The banner starts at once; the skill's own pictures follow after kSkillStart.
    playEffect_skill_name(0);
    // The moment the blow is seen to land. The shake, the number and a critical burst all wait for
    // it, so a skill with another rhythm has to set it.
    float strike = kBladeStrike;
    switch (type)
    {
    case kSkillSword:
        playEffect_skill_sword(kSkillStart);
        break;
    case kSkillSpear:
        playEffect_skill_spear(kSkillStart);
        break;
    case kSkillArrow:
        playEffect_skill_arrow(kSkillStart);
        strike = kOtherStrike;
        break;
    case kSkillHeal:
        playEffect_skill_heal(kSkillStart);
        strike = kOtherStrike;
        break;
    default:
        // The rules strike with every other kind as with the axe.
        playEffect_skill_axe(kSkillStart);
        break;
    }
    playEffect_vib_enemy(strike);
    // Arrows are left out because each one draws its own share of the damage as it lands.
    if (type != kSkillArrow)
        playEffect_dmg_enemy(strike, 1.5f, lastDamage, -1);
    // Reads the kind stored by doAttackByTouch(), which must therefore be set before this runs.
    if (attackKind == kAttackCritical)
        playEffect_critical(strike);
}

// Slides the name from the right edge to the middle and out to the left, in the player's language.
// The slide and the bar behind it both end at delay + 1, and bannerShowing is true until then.
void DungeonLayer::playEffect_skill_name(float delay)
{
    bannerShowing = true;
    const ke::Size win = Win();
    auto bar = ke::Sprite::create("Images/fieldbg/fieldbar.png");
    bar->setPosition(Centre());
    bar->run(ke::sequence(ke::wait(delay + 1), ke::removeSelf()));
    addChild(bar, 15);

    auto name = ke::Label::create(UserData::isKorean() ? lastSkillNameKr : lastSkillName, kGameFont, 80);
    name->setPosition(win.width, win.height / 2);
    name->run(ke::sequence(ke::wait(delay), ke::easeOut(ke::moveTo(0.5f, Centre()), 2),
                           ke::easeIn(ke::moveTo(0.5f, {0, win.height / 2}), 2),
                           ke::call([this] { bannerShowing = false; }), ke::removeSelf()));
    addChild(name, 16, kTitleBannerTag);
}

void DungeonLayer::showTitle(const std::string& text)
{
    bannerShowing = true;
    auto bar = ke::Sprite::create("Images/Dungeonbg/Dungeonbar.png");
    bar->setPosition(Centre());
    auto caption = ke::Label::create(text, kGameFont, 48);
    const ke::Size size = bar->contentSize();
    caption->setPosition(size.width / 2, size.height / 2);
    // The caption has a fade of its own, timed like the bar's, so both vanish together after 1.5
    // seconds. The flag drops at the same moment, before the bar is removed.
    caption->run(ke::sequence(ke::wait(1), ke::fadeOut(0.5f)));
    bar->addChild(caption);
    bar->run(
        ke::sequence(ke::wait(1), ke::fadeOut(0.5f), ke::call([this] { bannerShowing = false; }), ke::removeSelf()));
    addChild(bar, 16, kTitleBannerTag);
}

namespace
{
// Four frames over the monster, scaled up, with the sword sound as they start.
void PlayBlade(DungeonLayer& layer, const ke::Sprite* enemy, const char* blank, const char* frames, float delay)
{
    // The monster's position is read once, when the effect is made, so the blade stays there even
    // if the sprite goes before the delay is over. The callbacks hold a reference to the layer,
    // which has to outlive them; the blade being its child keeps the two together.
    auto blade = ke::Sprite::create(blank);
    blade->setPosition(MonsterAt(enemy));
    blade->setScale(kSkillScale);
    blade->run(ke::sequence(ke::wait(delay),
                            ke::callN([&layer](ke::Node* node) { layer.playEffect_skill_sound(node); }),
                            ke::animate(Frames(frames, {1, 2, 3, 4}), kFrameSeconds),
                            ke::callN([&layer](ke::Node* node) { layer.endEffect_battle(node); })));
    layer.addChild(blade, 11);
}
} // namespace

void DungeonLayer::playEffect_skill_sword(float delay)
{
    PlayBlade(*this, enemySprite, "Images/skill/sword_effect_e.png", "Images/skill/sword_effect_%d.png", delay);
}

void DungeonLayer::playEffect_skill_spear(float delay)
{
    PlayBlade(*this, enemySprite, "Images/skill/spear_effect_e.png", "Images/skill/spear_effect_%d.png", delay);
}

void DungeonLayer::playEffect_skill_axe(float delay)
{
    PlayBlade(*this, enemySprite, "Images/skill/axe_effect_e.png", "Images/skill/axe_effect_%d.png", delay);
}

// With a delay of 1 the six arrows start at 1.0, 1.2 and so on up to 2.0. The first five scatter
// around the monster and the last one hits its exact position.
void DungeonLayer::playEffect_skill_arrow(float delay)
{
    const ke::Vec2 at = MonsterAt(enemySprite);
    for (int k = 0; k < kArrows; ++k)
    {
        const bool last = k == kArrows - 1;
        const ke::Vec2 hit =
            last ? at : at + ke::Vec2{static_cast<float>(RandomInt(-120, 120)), static_cast<float>(RandomInt(-80, 80))};
        playEffect_skill_arrowsub(delay + kArrowGap * static_cast<float>(k), hit, last);
    }
}

void DungeonLayer::playEffect_skill_arrowsub(float delay, ke::Vec2 at, bool last)
{
    auto arrow = ke::Sprite::create("Images/skill/arrow_e.png");
    arrow->setPosition(at);
    arrow->run(ke::sequence(ke::wait(delay), ke::callN([this](ke::Node* node) { playEffect_arrow_sound(node); }),
                            ke::animate(Frames("Images/skill/arrow_%d.png", {1, 2, 3, 4}), kFrameSeconds),
                            ke::callN(
                                [this, at, last](ke::Node* node)
                                {
                                    // Whole division: 100 damage shows as 16 on each of the six
                                    // arrows. The bar does not depend on these parts, as it is
                                    // refreshed from the monster's stored HP.
                                    playEffect_dmg_enemyWithPos(at, lastDamage / kArrows, 1, 0, last);
                                    // Only the last arrow asks whether the monster is down;
                                    // otherwise one volley could send six reports.
                                    if (last)
                                        endEffect_battle(node);
                                    else
                                        endEffect_none(node);
                                })));
    addChild(arrow, 11);
}

void DungeonLayer::playEffect_skill_heal(float delay)
{
    bannerShowing = true;
    const ke::Size win = Win();
    auto ring = ke::Sprite::create("Images/skill/heal_1.png");
    ring->setPosition(Centre());
    ring->setScale(0);
    // The ring grows from nothing to double size in half a second and fades in another half, then
    // ends the blow like the other skills, since a report may still be due.
    ring->run(ke::sequence(ke::wait(delay), ke::callN([this](ke::Node* node) { playEffect_heal_sound(node); }),
                           ke::scaleTo(0.5f, 2), ke::fadeOut(0.5f),
                           ke::callN([this](ke::Node* node) { endEffect_battle(node); })));
    addChild(ring, 12);

    auto flash = ke::ColorLayer::create({255, 255, 255, 160}, win);
    flash->setVisible(false);
    flash->run(ke::sequence(ke::wait(delay), ke::show(), ke::fadeOut(0.3f), ke::removeSelf()));
    addChild(flash, 13);

    // The leading ';' is the plus sign of this atlas. skillAmount must already hold this skill's
    // value, as the text is made now and only shown after the delay.
    ke::NodePtr amount = Digits(fmt::format(";{}", skillAmount), kHeroDigits);
    amount->setColor({0, 255, 120});
    amount->setScale(2);
    amount->setPosition(Centre());
    amount->setVisible(false);
    amount->run(
        ke::sequence(ke::wait(delay), ke::show(), ke::moveTo(4, {win.width / 2, win.height}), ke::removeSelf()));
    addChild(amount, 14);
}

void DungeonLayer::playEffect_skill_sound(ke::Node*)
{
    SoundManager::sharedManager().PlayEffect(kSwordSound, false);
}

void DungeonLayer::playEffect_arrow_sound(ke::Node*)
{
    SoundManager::sharedManager().PlayEffect(kArrowSound, false);
}

void DungeonLayer::playEffect_heal_sound(ke::Node*)
{
    SoundManager::sharedManager().PlayEffect(kHealSound, false);
}

// ---- The monster's blow -----------------------------------------------------------------------------------------

void DungeonLayer::playEffect_hit(int64_t damage)
{
    if (dungeonIndex < 1 || listMode)
        return;
    const ke::Size win = Win();
    if (enemySprite)
    {
        // Unlike the shake, a lunge in progress is cut short and begun anew, so each of the
        // monster's blows is seen.
        enemySprite->stopActionByTag(kLungeAction);
        auto lunge = ke::sequence(ke::scaleTo(0.1f, 3), ke::scaleTo(0.02f, kMonsterScale));
        lunge->setTag(kLungeAction);
        enemySprite->run(std::move(lunge));
    }
    if (damage > 0 && background)
    {
        // A shake cut off midway would leave the background shifted, so it is put back to its
        // origin first. The offsets are absolute places around (0, 0), not steps, so they cannot
        // add up; eight of them and the way back take 0.9 seconds.
        background->stopActionByTag(kBackgroundShakeAction);
        background->setPosition(0, 0);
        std::vector<ke::ActionPtr> shake;
        for (const ke::Vec2 offset : kShakeOffsets)
            shake.push_back(ke::moveTo(0.1f, offset));
        shake.push_back(ke::moveTo(0.1f, {0, 0}));
        auto action = ke::sequence(std::move(shake));
        action->setTag(kBackgroundShakeAction);
        background->run(std::move(action));
    }

    ke::NodePtr number = damage > 0 ? Digits(fmt::format(":{}", damage), kHeroDigits) : AvoidPicture();
    number->setPosition(win.width / 5, win.height / 3);
    // The drift upwards is timed for 4 seconds, but the sequence beside it refreshes the hero's
    // bar after 0.5, fades by 1.2 and calls endEffect_hit() at 1.4.
    number->run(ke::parallel(ke::moveTo(4, {win.width / 5, win.height * 5 / 6}),
                             ke::sequence(ke::wait(0.5f), ke::call([this] { updatePlayerHPbar(heroHpPercent); }),
                                          ke::fadeOut(0.7f), ke::wait(0.2f),
                                          ke::callN([this](ke::Node* node) { endEffect_hit(node); }))));
    addChild(number, 10, kEncounterLabelTag);
}

// ---- Replays that no screen plays -------------------------------------------------------------------------------

void DungeonLayer::playEffect_attack(int kind)
{
    playEffect_vib_enemy(0);
    if (lastDamage > 0)
        playEffect_dmg_enemy(0, 1, lastDamage, 0);
    if (kind == kAttackCritical)
    {
        playEffect_critical(0);
        playEffect_normalatk2(0);
    }
    else
        playEffect_normalatk(0);
}

void DungeonLayer::playEffect_heal(float delay)
{
    playEffect_skill_heal(delay);
    playEffect_dmg_enemy(delay, 1, lastDamage, -1);
}

void DungeonLayer::playEffect_normalatk(float delay)
{
    if (dungeonIndex < 1 || listMode)
        return;
    auto slash = ke::Sprite::create("Images/effect/battle_e.png");
    slash->setPosition(MonsterAt(enemySprite));
    // Unlike the _v2 slashes, this one stands on the monster's own position and removes itself
    // without endEffect_battle(), so playing it never sends a report.
    slash->run(ke::sequence(ke::wait(delay),
                            ke::animate(Frames("Images/effect/battle_%d.png", {1, 2, 3, 4, 5}), kFrameSeconds),
                            ke::removeSelf()));
    addChild(slash, 11);
}

void DungeonLayer::playEffect_normalatk2(float delay)
{
    if (dungeonIndex < 1 || listMode)
        return;
    auto slash = ke::Sprite::create("Images/effect/battle2_e.png");
    slash->setPosition(MonsterAt(enemySprite));
    slash->run(ke::sequence(ke::wait(delay),
                            ke::animate(Frames("Images/effect/battle2_%d.png", {1, 2, 3, 4, 5}), kFrameSeconds),
                            ke::removeSelf()));
    addChild(slash, 11);
}
