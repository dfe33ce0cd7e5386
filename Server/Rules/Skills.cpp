/*
 * Builds one level of a hero's skill from a price and chance table shared by all kinds plus a
 * formula for each kind, and puts it into words. skillStep() makes the step that stepText() and
 * trainingChance() read, so the numbers shown are the ones worked out here. Level 0 has no table
 * row and is handled apart in both skillStep() and stepText().
 */
#include "Server/Rules/Skills.h"

#include "Server/Rules/Reinforce.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kvs
{
namespace
{

// By level 1..10: training price, chance of success in hundredths of a percent, chances of firing in 200,001.
struct Level
{
    int price;
    int successRate;
    int prob;
};
constexpr std::array<Level, kTopSkillLevel> kLevels{{
    {500, 10000, 10000},
    {1500, 9000, 12000},
    {4000, 8000, 14000},
    {8000, 7000, 16000},
    {15000, 6000, 18000},
    {25000, 5000, 20000},
    {40000, 4000, 22000},
    {60000, 3000, 24000},
    {90000, 2000, 26000},
    {130000, 1000, 30000},
}};

struct Kind
{
    std::string_view message, messagekr;
};
// The order must follow SkillKind, from sword to heal, because skillNames() takes the entry at
// kind minus 1.
constexpr std::array<Kind, 5> kKinds{{
    {"Adds damage to one blow.", "한 번의 공격에 피해를 더합니다."},
    {"Adds damage to one blow and helps to dodge.", "한 번의 공격에 피해를 더하고 회피를 돕습니다."},
    {"Multiplies the attack of one blow.", "한 번의 공격력을 몇 배로 높입니다."},
    {"Looses six arrows and sharpens critical hits.", "화살 여섯 발을 쏘고 치명타를 돕습니다."},
    {"Heals the party by a share of its HP.", "파티의 HP를 일정 비율 회복합니다."},
}};

// The skill's name from "Sword skill: Power Strike": what follows the colon, or the whole text.
std::string afterColon(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return text;
    // When only spaces follow the colon, the whole text is given back, so the name does not come
    // out empty.
    const std::size_t start = text.find_first_not_of(' ', colon + 1);
    return start == std::string::npos ? text : text.substr(start);
}

// Chances in 200,001 as a percentage with one decimal, rounded.
std::string percent(int prob)
{
    constexpr long long kDraws = 200001;
    // Works in tenths of a percent; adding half the divisor rounds to the nearest. 10,000 chances
    // give 50, shown as "5.0%".
    const int tenths = static_cast<int>((static_cast<long long>(prob) * 2000 + kDraws) / (2 * kDraws));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string multiple(int value)
{
    // Each point above 100 counts as three hundredths: 110 gives 130, shown as "1.3", and 118
    // gives 154, shown as "1.5", since the last digit is dropped. Values below 110 are shown as
    // 110.
    const int hundredths = (std::max(value, 110) - 100) * 3 + 100;
    return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10);
}

} // namespace

SkillStep skillStep(int heroType, int level)
{
    SkillStep step;
    step.kind = skillKind(heroType);
    // A level out of range is pulled to the nearest end, so step.level may differ from the level
    // asked for.
    step.level = std::clamp(level, 0, kTopSkillLevel);
    // Leaves price, chances and effects at 0 with only the kind set, and keeps the index below
    // from going negative.
    if (step.level == 0)
        return step;
    const Level& l = kLevels.at(static_cast<std::size_t>(step.level - 1));
    step.price = l.price;
    step.successRate = l.successRate;
    step.prob = l.prob;
    const int n = step.level;
    switch (step.kind)
    {
    case kSkillSword:
        step.value = 10 * n;
        step.critical = 100 * n;
        break;
    case kSkillSpear:
        step.value = 8 * n;
        step.avoid = 30 * n;
        break;
    case kSkillAxe:
        // Runs from 110 at level 1 to 200 at level 10, which multiple() shows as 1.3 and 4.0.
        step.value = 110 + 10 * (n - 1);
        break;
    case kSkillArrow:
        step.value = 110 + 8 * (n - 1);
        step.critical = 200 * n;
        break;
    default:
        step.value = 5 + 3 * n;
        break;
    }
    return step;
}

std::string stepText(const SkillStep& step, bool korean)
{
    if (step.level == 0)
        return korean ? "아직 배우지 않았습니다." : "Not learned yet.";
    std::string effect;
    switch (step.kind)
    {
    case kSkillSword:
    case kSkillSpear:
        effect = (korean ? "피해 +" : "Damage +") + std::to_string(step.value);
        break;
    case kSkillAxe:
    case kSkillArrow:
        effect = (korean ? "공격력 x" : "Attack x") + multiple(step.value);
        break;
    default:
        effect = (korean ? "HP " : "Heals ") + std::to_string(step.value) + (korean ? "% 회복" : "% of HP");
        break;
    }
    return "Lv." + std::to_string(step.level) + "\n" + effect + "\n" + (korean ? "발동 " : "Chance ") +
           percent(step.prob);
}

std::string masteredText(bool korean)
{
    return korean ? "최고 레벨입니다." : "Mastered.";
}

SkillNames skillNames(const HeroKind* hero, int heroType)
{
    // The clamp keeps the index inside the five entries whatever the hero type.
    const Kind& kind = kKinds.at(static_cast<std::size_t>(std::clamp(skillKind(heroType), 1, 5) - 1));
    SkillNames names;
    // Each language falls back on its own when there is no hero or its text is empty.
    names.name = hero && !hero->extra.empty() ? afterColon(hero->extra) : "Skill";
    names.namekr = hero && !hero->extrakr.empty() ? afterColon(hero->extrakr) : "스킬";
    names.message = std::string(kind.message);
    names.messagekr = std::string(kind.messagekr);
    return names;
}

int trainingChance(const SkillStep& next, bool probUp)
{
    // A level 1 step already at 10,000 gains nothing from the bonus, while level 10 goes from
    // 1,000 to 2,000.
    return std::clamp(next.successRate + (probUp ? kProbUpBonus : 0), 0, 10000);
}

} // namespace kvs
