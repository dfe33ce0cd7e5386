#include "Classes/Dungeon/RunRules.h"

#include "Classes/Dungeon/CombatRules.h"
#include "Classes/State/Text.h"
#include "Classes/Support/AddComma.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>

namespace combat
{
namespace
{

const char* Pick(const Text& text, bool korean)
{
    return korean ? text.korean : text.english;
}

std::string Comma(int64_t value)
{
    std::string out;
    return AddCommaC(std::to_string(value), out);
}

constexpr Text kHealQuestion{"Gold %s로 \nHP를 %d 회복하시겠습니까?", "Gold : %s \nDo you want charge HP %d?"};
constexpr Text kAntiBreakLine{"깨짐방지포션 %s개 ", "Anti-break Potion %s ea"};
constexpr Text kProbUpLine{"강화확률포션 %s개 ", "Prob-up Potion %s ea"};
constexpr Text kTicketLine{"룰렛티켓 %s장 ", "RouletteTicket %s ea"};
constexpr Text kGatePieceLine{"Gate조각 #%d", "Gate Piece - #%d"};

struct RankAchievement
{
    int above;
    int id;
};

constexpr RankAchievement kRankAchievements[] = {
    {1, 10}, {9, 11}, {49, 12}, {99, 13}, {199, 14}, {499, 15}, {899, 16},
};

struct ResultRowKind
{
    const char* korean;
    const char* english;
    const char* format;
};

constexpr ResultRowKind kGoldRow{"result_item_gold_kr.png", "result_item_gold_en.png", "%d G"};
constexpr ResultRowKind kExpRow{"result_item_exp_kr.png", "result_item_exp_en.png", "%d"};
constexpr ResultRowKind kAntiBreakRow{"result_item_ab_kr.png", "result_item_ab_en.png", "+%d"};
constexpr ResultRowKind kProbUpRow{"result_item_pu_kr.png", "result_item_pu_en.png", "+%d"};
constexpr ResultRowKind kGateRow{"result_item_gate_kr.png", "result_item_gate_en.png", "# %d"};

constexpr float kResultRowCentre = -30;
constexpr float kResultRowStep = 80;

} // namespace

// ---- HP ---------------------------------------------------------------------------------------------------------

Regeneration RegenerateHp(int nowHP, int hpChangedTime, int64_t maxHP, int now)
{
    if (nowHP >= maxHP || now <= hpChangedTime)
        return {nowHP, hpChangedTime, 0, false};
    const int64_t gain = std::min<int64_t>(int64_t{now} - hpChangedTime, maxHP - nowHP);
    return {static_cast<int>(std::min<int64_t>(nowHP + gain, INT_MAX)), now,
            static_cast<int>(std::min<int64_t>(gain, INT_MAX)), true};
}

HealQuote QuoteHeal(int64_t nowHP, int64_t maxHP, int64_t coin)
{
    HealQuote quote;
    quote.missing = Sub(maxHP, nowHP);
    quote.price = Mul(quote.missing, kGoldPerHp);
    if (quote.missing < kLeastHeal)
        quote.offer = HealOffer::NotNeeded;
    else if (coin < quote.price)
        quote.offer = HealOffer::NotEnoughGold;
    else
        quote.offer = HealOffer::Offer;
    return quote;
}

std::string HealPriceText(int64_t price)
{
    std::string out = " G";
    return AddCommaC(std::to_string(price), out);
}

std::string HealQuestion(const HealQuote& quote, bool korean)
{
    return fmt::sprintf(Pick(kHealQuestion, korean), HealPriceText(quote.price), quote.missing);
}

AfterBlow DecideAfterBlow(bool autoHeal, int64_t nowHP, int64_t maxHP, int64_t coin, int autoHealsLeft)
{
    const bool affordable = coin >= Mul(Sub(maxHP, nowHP), kGoldPerHp);
    if (autoHeal && nowHP < maxHP / 3 && affordable && autoHealsLeft > 0)
        return AfterBlow::AutoHeal;
    if (nowHP >= 3)
        return AfterBlow::Nothing;
    return autoHeal && affordable && autoHealsLeft >= 1 ? AfterBlow::AutoHeal : AfterBlow::Defeat;
}

// ---- Banners, achievements and the result dialog -----------------------------------------------------------------

std::string RewardLine(int stepResult, int stepValue, bool korean)
{
    if (stepValue <= 0)
        return {};
    const std::string amount = Comma(stepValue);
    switch (stepResult)
    {
    case kStepGold:
        return fmt::sprintf("Gold %sG", amount);
    case kStepHpRecovery:
        return fmt::sprintf("HP +%s", amount);
    case kStepAntiBreak:
        return fmt::sprintf(Pick(kAntiBreakLine, korean), amount);
    case kStepProbUp:
        return fmt::sprintf(Pick(kProbUpLine, korean), amount);
    case kStepTicket:
        return fmt::sprintf(Pick(kTicketLine, korean), amount);
    case kStepGatePiece:
        return fmt::sprintf(Pick(kGatePieceLine, korean), stepValue);
    default:
        return " ";
    }
}

std::string ExperienceLine(int64_t exp)
{
    return "EXP " + Comma(exp);
}

std::string LevelUpGoldLine(int64_t gold)
{
    return fmt::sprintf("Gold +%sG", Comma(gold));
}

std::vector<int> RankAchievements(int level)
{
    std::vector<int> ids;
    for (const RankAchievement& row : kRankAchievements)
        if (level > row.above)
            ids.push_back(row.id);
    return ids;
}

bool EarnsEpisodeTwoAchievement(int dungeonIndex, int length)
{
    return dungeonIndex >= 200 && (length == 1 || (dungeonIndex >= 474 && dungeonIndex <= 477));
}

std::vector<ResultRow> ResultRows(const RunRewards& rewards, bool korean)
{
    std::vector<ResultRow> rows;
    const auto add = [&](const ResultRowKind& kind, int amount)
    {
        if (amount > 0)
            rows.push_back({korean ? kind.korean : kind.english, fmt::sprintf(kind.format, amount), 0});
    };
    add(kGoldRow, rewards.gold);
    add(kExpRow, rewards.exp);
    add(kAntiBreakRow, rewards.antiBreak);
    add(kProbUpRow, rewards.probUp);
    add(kGateRow, rewards.gate);
    float y = kResultRowCentre + kResultRowStep / 2 * static_cast<float>(rows.empty() ? 0 : rows.size() - 1);
    for (ResultRow& row : rows)
    {
        row.y = y;
        y -= kResultRowStep;
    }
    return rows;
}

} // namespace combat
