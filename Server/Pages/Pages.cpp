#include "Server/Pages/Pages.h"

#include "Server/Pages/DungeonPages.h"
#include "Server/Pages/FieldPages.h"
#include "Server/Pages/ServicePages.h"
#include "Server/Pages/UnionPages.h"
#include "Server/Store/HeroStore.h"

#include <array>

namespace kvs
{

std::span<const PageRoute> pageRoutes()
{
    // The server list lives on the login host under two paths, one for each login flavour; this server is both.
    static constexpr std::array kRoutes{
        PageRoute{"/kelvdorlogin/getServList_r.php", &serverListPage},
        PageRoute{"/kelvdorlogin_mol/getServList_r.php", &serverListPage},
        PageRoute{"/userinfo_v2.php", &loginPage},
        PageRoute{"/baseinfo.php", &baseInfoPage},
        PageRoute{"/notice_user.php", &userNoticePage},
        PageRoute{"/show_cutscene.php", &cutscenePage},
        PageRoute{"/setflag.php", &setFlagPage},
        PageRoute{"/option_save_name.php", &saveNamePage},
        PageRoute{"/item_upgrade.php", &upgradePage},
        PageRoute{"/item_enchant.php", &enchantPage},
        PageRoute{"/hero_buy.php", &heroPurchasePage},
        PageRoute{"/charge_hp.php", &chargeHpPage},
        PageRoute{"/ranking_simple.php", &rankingPage},
        PageRoute{"/skill_list_v2.php", &skillListPage},
        PageRoute{"/skill_lvup_v2.php", &skillTrainingPage},
        PageRoute{"/dungeon.php", &dungeonListPage},
        PageRoute{"/guild_list.php", &unionListPage},
        PageRoute{"/guild_member.php", &unionMemberPage},
        PageRoute{"/guild_manage.php", &unionManagePage},
        PageRoute{"/guild_make.php", &unionMakePage},
        PageRoute{"/dungeon_explorer.php", &dungeonWalkPage},
        PageRoute{"/battle_v2.php", &battleReportPage},
        PageRoute{"/field_process.php", &fieldProcessPage},
        PageRoute{"/field_battle.php", &fieldBattlePage},
        // One receipt page for each store, as the client type chooses it; they all check the same way.
        PageRoute{"/charge_coin_v2.php", &receiptPage},
        PageRoute{"/charge_coin_naver_v2.php", &receiptPage},
        PageRoute{"/charge_coin_sktstore_v2.php", &receiptPage},
        PageRoute{"/charge_coin_lguplus.php", &receiptPage},
        PageRoute{"/charge_coin_global.php", &receiptPage},
        PageRoute{"/charge_coin_apple.php", &receiptPage},
        PageRoute{"/charge_coin_gpaid_v2.php", &receiptPage},
        PageRoute{"/charge_coin_test_v2.php", &receiptPage},
        PageRoute{"/rticketbuy.php", &pocketPurchasePage},
        PageRoute{"/roulette_v2.php", &roulettePage},
        PageRoute{"/ranking.php", &leaderBoardPage},
        PageRoute{"/notice_week.php", &weeklyNoticePage},
        PageRoute{"/use_coupon.php", &couponPage},
        PageRoute{"/post_list.php", &mailListPage},
        PageRoute{"/post_receive_item.php", &mailReceiptPage},
        // The push option goes to the push server, whose pages lie under /kelvdor_test; this server is that too.
        PageRoute{"/kelvdor_test/option_save_pushkey.php", &pushKeyPage},
        PageRoute{"/option_save_pushkey.php", &pushKeyPage},
    };
    return kRoutes;
}

Caller findCaller(PageContext& context, int useridx, const std::string& guestKey)
{
    Caller caller;
    caller.player = context.store.player(useridx);
    if (!caller.player)
        caller.refusal = kResultUnknown;
    else if (caller.player->guestKey != guestKey)
        caller.refusal = kResultWrongKey;
    if (caller.refusal != kResultOk)
        caller.player.reset();
    return caller;
}

Standing refreshStanding(PlayerState& state, PageContext& context)
{
    const Standing standing = kvs::standing(state, context.base);
    if (standing.power != state.player.power || standing.grade != state.player.grade)
    {
        state.player.power = standing.power;
        state.player.grade = standing.grade;
        HeroStore(context.store.database()).saveStanding(state.player);
    }
    return standing;
}

} // namespace kvs
