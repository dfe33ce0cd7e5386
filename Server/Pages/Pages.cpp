#include "Server/Pages/Pages.h"

#include "Server/Pages/DungeonPages.h"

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
        PageRoute{"/dungeon_explorer.php", &dungeonWalkPage},
        PageRoute{"/battle_v2.php", &battleReportPage},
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

} // namespace kvs
