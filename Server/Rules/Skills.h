#pragma once

#include "Server/Data/BaseData.h"

#include <string>

namespace kvs
{

// Each hero has one skill, of its own kind: the sword's and the spear's add damage to a blow, the axe's and the
// bow's multiply the attack ("value" 110 is 1.3 times), the priestess's heals a share of the party's HP. Combat
// fires it with "prob" chances in 200,001 a blow; "avoid" and "critical" add to dodging and to critical hits.
enum SkillKind : int
{
    kSkillSword = 1,
    kSkillSpear = 2,
    kSkillAxe = 3,
    kSkillArrow = 4,
    kSkillHeal = 5,
};

inline constexpr int kTopSkillLevel = 10;
// Only the first of a hero's five skill slots holds a skill.
inline constexpr int kSkillSlots = 5;

inline int skillKind(int heroType)
{
    return heroType + 1;
}

// One level of a hero's skill. Level 0 is a skill not learned yet, which never fires.
struct SkillStep
{
    int level = 0;
    int kind = 0;
    int value = 0;
    int prob = 0;
    int avoid = 0;
    int critical = 0;
    int price = 0;       // gold that training to this level costs
    int successRate = 0; // chance that training to this level succeeds, in hundredths of a percent
};

// The step of a hero of `heroType` at `level` (0..kTopSkillLevel).
SkillStep skillStep(int heroType, int level);

// What the skill pop-up shows of a step, in English or Korean.
std::string stepText(const SkillStep& step, bool korean);
// What it shows in place of the next step once the skill is at its top.
std::string masteredText(bool korean);

struct SkillNames
{
    std::string name, namekr;       // the hero's "extra" text names its skill after the colon
    std::string message, messagekr; // what the skill does
};
SkillNames skillNames(const HeroKind* hero, int heroType);

// The chance of training to `next`, with the prob-up potion's ten points when it is used, as the pop-up shows it.
int trainingChance(const SkillStep& next, bool probUp);

} // namespace kvs
