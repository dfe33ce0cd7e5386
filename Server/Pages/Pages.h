#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Data/Coupons.h"
#include "Server/Data/Scripts.h"
#include "Server/Pages/Form.h"
#include "Server/Pages/Reply.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Standing.h"
#include "Server/Store/PlayerStore.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kvs
{

// What a page works with. It runs inside the request's transaction, which is committed only when the page
// answers 100: a refusal changes nothing.
struct PageContext
{
    PlayerStore& store;
    const BaseData& base;
    const Scripts& scripts;
    Clock& clock;
    Random& random;
    std::uint8_t scrambleByte;
    std::string ownAddress;       // host:port at which this request reached the server
    std::string_view scrambleKey; // the battle tokens'
    const CouponBook& coupons;
};

using Page = Reply (*)(const Form& form, PageContext& context);

struct PageRoute
{
    std::string_view path;
    Page page;
};

// Every page the server answers, by path.
std::span<const PageRoute> pageRoutes();

Reply serverListPage(const Form& form, PageContext& context);
Reply loginPage(const Form& form, PageContext& context);
Reply baseInfoPage(const Form& form, PageContext& context);
Reply userNoticePage(const Form& form, PageContext& context);
Reply cutscenePage(const Form& form, PageContext& context);
Reply setFlagPage(const Form& form, PageContext& context);
Reply saveNamePage(const Form& form, PageContext& context);
Reply upgradePage(const Form& form, PageContext& context);
Reply enchantPage(const Form& form, PageContext& context);
Reply heroPurchasePage(const Form& form, PageContext& context);
Reply chargeHpPage(const Form& form, PageContext& context);
Reply rankingPage(const Form& form, PageContext& context);
Reply skillListPage(const Form& form, PageContext& context);
Reply skillTrainingPage(const Form& form, PageContext& context);

// The player named by "useridx" whose guest key is `guestKey`; otherwise the refusal.
struct Caller
{
    std::optional<PlayerRecord> player;
    int refusal = kResultOk;
};
Caller findCaller(PageContext& context, int useridx, const std::string& guestKey);

// The player's standing, with the power and grade stored for the leader boards brought up to date: asking for a
// rank also ranks a player who only ever logged in.
Standing refreshStanding(PlayerState& state, PageContext& context);

} // namespace kvs
