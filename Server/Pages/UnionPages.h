#pragma once

#include "Server/Pages/Pages.h"
#include "Server/Rules/Unions.h"

#include <optional>

namespace kvs
{

Reply unionListPage(const Form& form, PageContext& context);
Reply unionMemberPage(const Form& form, PageContext& context);
Reply unionManagePage(const Form& form, PageContext& context);
Reply unionMakePage(const Form& form, PageContext& context);

// What every user document tells of unions besides the player's union index: that unions are open, their prices,
// and what the union's running buffs add to the party.
void putUnionFeatures(JsonWriter& json, const UnionBonus& bonus);
// The bonus of the player's union now, none without one.
UnionBonus playerUnionBonus(PageContext& context, int player, std::int64_t now);

} // namespace kvs
