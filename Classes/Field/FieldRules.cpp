/*
 * Works out the texts, decisions and looks of the field war from its arguments alone. The
 * functions keep no state and touch no node: the caller passes in the clock, gold, owner or
 * language and acts on the value it gets back.
 */
#include "Classes/Field/FieldRules.h"

#include <fmt/printf.h>

#include <algorithm>

namespace
{
const char* pick(const Text& text, bool korean)
{
    return korean ? text.korean : text.english;
}

// Both languages of a text must take the same arguments in the same order, since one call fills
// whichever is picked. The prefixes end in a line break, which puts the time on the second line.
constexpr Text kCounterattackPrefix{"반격까지\n", "Attack after\n"};
constexpr Text kRecoveryPrefix{"회복까지\n", "Recover after\n"};
constexpr Text kDays{"%s %d일 %d시간 ", "%s %ddays %dh"};
constexpr Text kCountSeconds{"%s %d초 ", "%s %d seconds"};
constexpr Text kCooldownMinutes{"전투 가능 : %d:%02d ", "Battle : %d:%02d"};
constexpr Text kCooldownSeconds{"전투 가능 : %d 초 ", "Battle : %d s"};
constexpr Text kInstantPrice{"즉시 전투 : Gold %d G", "InstanceBattle : %d Golds"};
constexpr Text kNotYetSeconds{
    "아직 전투 할 수 없습니다.\n전투까지 %d초 남았습니다.\n즉시 전투에는 Gold %d가 필요합니다. 소지Gold가 부족합니다.",
    "Cannot battle yet.\n%dseconds left to Battle.\nYou need more money for Instant Attack (%d Golds)"};
constexpr Text kNotYetMinutes{
    "아직 전투 할 수 없습니다.\n전투까지 %d분 남았습니다.\n즉시 전투에는 Gold %d가 필요합니다. 소지Gold가 부족합니다.",
    "Cannot battle yet.\n%dminutes left to Battle.\nYou need more money for Instant Attack (%d Golds)"};
constexpr Text kWeekScore{"주간 점수 : %d 점 ", "Week Score : %d "};

constexpr int kDay = 86400;
constexpr int kHour = 3600;
constexpr int kMinute = 60;
constexpr int kTouchHalf = 50;
} // namespace

std::string TerritoryCountdownText(int mode, int seconds, bool korean)
{
    if (seconds < 0)
        return " ";
    const char* prefix = pick(mode == kCountdownRecovery ? kRecoveryPrefix : kCounterattackPrefix, korean);
    // The limits are exclusive, so an exact limit stays in the smaller unit: 86400 reads 24:00:00,
    // 3600 reads 60:00 and 60 reads as seconds. 90000 gives 1 day and 1 hour.
    if (seconds > kDay)
        return fmt::sprintf(pick(kDays, korean), prefix, seconds / kDay, seconds % kDay / kHour);
    if (seconds > kHour)
        return fmt::sprintf("%s %02d:%02d:%02d", prefix, seconds / kHour, seconds % kHour / kMinute, seconds % kMinute);
    if (seconds > kMinute)
        return fmt::sprintf("%s %02d:%02d", prefix, seconds / kMinute, seconds % kMinute);
    return fmt::sprintf(pick(kCountSeconds, korean), prefix, seconds);
}

std::string BattleCooldownText(int seconds, bool korean)
{
    if (seconds <= 0)
        return {};
    // 61 seconds read 1:01, while 60 still read as plain seconds.
    if (seconds > kMinute)
        return fmt::sprintf(pick(kCooldownMinutes, korean), seconds / kMinute, seconds % kMinute);
    return fmt::sprintf(pick(kCooldownSeconds, korean), seconds);
}

std::string InstantPriceText(int price, bool korean)
{
    return fmt::sprintf(pick(kInstantPrice, korean), price);
}

std::string CannotBattleText(int seconds, int price, bool korean)
{
    // Minutes are rounded down, so 119 seconds are told as 1 minute.
    if (seconds > kMinute)
        return fmt::sprintf(pick(kNotYetMinutes, korean), seconds / kMinute, price);
    return fmt::sprintf(pick(kNotYetSeconds, korean), seconds, price);
}

std::string WeekScoreText(int score, bool korean)
{
    return fmt::sprintf(pick(kWeekScore, korean), score);
}

PollStep DecidePoll(int due, int now, bool forced, bool arranged)
{
    PollStep step;
    // A due time of 0 or less counts as not due unless the poll is forced. Forcing does not bring
    // forward a poll that is still ahead: with due 100 and now 90 this branch is taken either way.
    if (due > now || (due <= 0 && !forced))
    {
        // Not due: only a map that changed since its last arrangement asks the server at once.
        if (!arranged)
        {
            // setNext stays false, so this extra request leaves the scheduled poll where it was.
            step.send = true;
            step.arrange = true;
            step.clock = now;
        }
        return step;
    }
    if (!arranged)
    {
        // The map is arranged as at the due time, not the present: with due 100 and now 130 the
        // clock is 100.
        step.arrange = true;
        step.clock = due;
    }
    step.setNext = true;
    step.send = true;
    return step;
}

// Meant to be called twice for a paid battle. With cooldown 40, price 50 and gold 60 the first
// touch gives Confirm, and the confirmed call gives Battle with force 1. If the gold has dropped
// to 30 in between, the second call gives NotEnoughGold. Once the cooldown is over, price and gold
// no longer matter.
AttackDecision DecideAttack(int cooldown, int price, int gold, bool confirmed)
{
    if (cooldown <= 0)
        return {AttackStep::Battle, confirmed ? 1 : 0};
    const bool affordable = gold >= price;
    if (confirmed)
        return affordable ? AttackDecision{AttackStep::Battle, 1} : AttackDecision{AttackStep::NotEnoughGold};
    return {affordable ? AttackStep::Confirm : AttackStep::CannotBattle};
}

// Where squares overlap the lowest index wins. The result is an index into the span, so it is a
// page slot only if the spots are passed in slot order.
int TouchedSlot(std::span<const TerritorySpot> spots, ke::Vec2 at)
{
    for (size_t slot = 0; slot < spots.size(); ++slot)
    {
        const TerritorySpot& spot = spots[slot];
        if (spot.x - kTouchHalf < at.x && at.x < spot.x + kTouchHalf && spot.y - kTouchHalf < at.y &&
            at.y < spot.y + kTouchHalf)
            return static_cast<int>(slot);
    }
    return -1;
}

int InitialFocusType(int icon, int owner)
{
    // The icon is tested before the owner, so 99 gives this type whoever holds the territory.
    if (icon == 99)
        return kFocusOwn;
    if (owner > 0)
        return kFocusStronghold;
    return owner == 0 ? kFocusFront : kFocusQuiet;
}

int ArrangedFocusType(int icon, int owner, bool hasBorder)
{
    // The border counts only for territories that are not the player's own; the icon counts only
    // for those that are.
    if (owner > 0)
        return icon >= 90 ? kFocusStronghold : kFocusOwn;
    return hasBorder ? kFocusFront : kFocusQuiet;
}

FocusLook FocusLookOf(int type)
{
    switch (type)
    {
    case kFocusOwn:
    // Both own types look the same; they differ only in the type number that the page stores.
    case kFocusStronghold:
        return {"cell_blue.png", true, true};
    case kFocusFront:
        return {"cell_red.png", true, true};
    case kFocusQuiet:
        return {"cell_empty.png", false, true};
    // An unknown type, such as the -1 of an unfilled slot, shows neither plate nor outline.
    default:
        return {"cell_empty.png", false, false};
    }
}

float GaugeFillWidth(float fullWidth, double percent)
{
    // A width of 80 gives 40 at 50 percent, and 1 instead of 0.8 at 1 percent. There is no upper
    // limit here; ChangeGage turns away 100 and above beforehand.
    return std::max(1.0f, static_cast<float>(fullWidth * percent / 100.0));
}

ke::Color3 NoticeColour(int type)
{
    switch (type)
    {
    case 99:
        return {251, 232, 135};
    case 98:
        return {255, 100, 100};
    case 97:
        return {255, 0, 0};
    default:
        return ke::kWhite;
    }
}
