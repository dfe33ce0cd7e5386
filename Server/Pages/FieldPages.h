#pragma once

#include "Server/Pages/Pages.h"

#include <cstdint>

namespace kvs
{

// The weekly field war: the map's poll and the battle.
Reply fieldProcessPage(const Form& form, PageContext& context);
Reply fieldBattlePage(const Form& form, PageContext& context);

// The user document's field war, as it stands: the current field, the cooldown, the weekly score and the maps.
// For the login download, which leaves the war as it is; the field pages bring it up to date first.
void putFieldWar(JsonWriter& json, PageContext& context, int playerIdx, std::int64_t now);

// The player's weekly score and place on this week's board, 0 and 0 before a battle of this week.
struct WeeklyStanding
{
    int score = 0;
    int rank = 0;
};
WeeklyStanding weeklyStanding(PageContext& context, int playerIdx, std::int64_t now);

} // namespace kvs
