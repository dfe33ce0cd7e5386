#include "Classes/HeroManage/MenuPopupRules.h"

#include "Classes/Support/AddComma.h"

#include <fmt/printf.h>

#include <algorithm>
#include <limits>

using protocol::JsonView;

void ReadSkillSteps(JsonView steps, SkillStep& step, bool next)
{
    for (const JsonView element : steps)
    {
        step.level = element["level"].toInt().value_or(0);
        step.type = element["type"].toInt().value_or(0);
        element.read("value", step.value);
        element.read("prob", step.prob);
        if (next)
            element.read("upprob", step.upprob);
        element.read("coin", step.coin);
        element.read("abp", step.abp);
        element.read("pup", step.pup);
        element.read("textkr", step.textkr);
        element.read("text", step.text);
    }
}

double SkillSuccessRate(int upprob, bool probUp)
{
    double rate = upprob / 100.0;
    if (probUp)
        rate += 10;
    return std::clamp(rate, 0.0, 100.0);
}

std::string SkillSuccessRateText(int upprob, bool probUp, bool korean)
{
    return fmt::sprintf(korean ? "성공확률 : %G%%" : "Success Rate : %G%%", SkillSuccessRate(upprob, probUp));
}

std::string SkillPriceText(int coin, bool korean)
{
    std::string amount = " G";
    AddComma(coin, amount);
    return fmt::sprintf(korean ? "강화 비용 : %s" : "Price : %s", amount);
}

ke::Vec2 GatePieceOffset(int i)
{
    const int column = i % kGatePieceColumns;
    const int row = i / kGatePieceColumns;
    return {-229.5f + static_cast<float>(column) * 91.8f, -299.0f + static_cast<float>(6 - row) * 73.8f + 30.0f};
}

double MissionFraction(int64_t open, int64_t max)
{
    if (max <= 0)
        return 0;
    return std::clamp(static_cast<double>(open) / static_cast<double>(max), 0.0, 1.0);
}

int MissionRate(int64_t open, int64_t max)
{
    if (max <= 0 || open <= 0)
        return 0;
    if (open >= max)
        return 100;
    // open < max here, so the quotient is below 100; only open * 100 could leave the 64-bit range.
    if (open <= std::numeric_limits<int64_t>::max() / 100)
        return static_cast<int>(open * 100 / max);
    return static_cast<int>(static_cast<long double>(open) * 100 / static_cast<long double>(max));
}

std::string MissionRateText(int64_t open, int64_t max, bool korean)
{
    return fmt::sprintf(korean ? "봉인 해제 비율 : %d%%" : "Unseal Rate : %d%%", MissionRate(open, max));
}

ke::Rect MissionCoverRect(ke::Rect picture, int64_t open, int64_t max)
{
    if (max <= 0)
        return picture;
    const double unsealed = picture.size.width * MissionFraction(open, max);
    picture.origin.x += static_cast<float>(unsealed);
    picture.size.width = std::max(0.0f, picture.size.width - static_cast<float>(unsealed));
    return picture;
}
