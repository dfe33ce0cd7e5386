/*
 * Pairs request paths with the functions that answer them, and holds two steps for pages to share.
 * A route is just a path and a function pointer, so what a page needs reaches it through the form
 * and the PageContext. findCaller turns a player number and a guest key into a player or a
 * refusal, and pages call it once their fields have passed. refreshStanding works on a loaded
 * PlayerState and writes through the context's own database, so its update belongs to the
 * request's transaction.
 */
#include "Server/Pages/Pages.h"

#include "Protocol/Pages.h"
#include "Server/Pages/DungeonPages.h"
#include "Server/Pages/FieldPages.h"
#include "Server/Pages/ServicePages.h"
#include "Server/Pages/UnionPages.h"
#include "Server/Store/HeroStore.h"

#include <array>

namespace kvs
{

// The span points at the table without copying it, so the table must stay static: an ordinary
// local array would be gone once the function returned.
std::span<const PageRoute> pageRoutes()
{
    // The server list lives on the login host under two paths, one for each login flavour; this server is both.
    static constexpr std::array kRoutes{
        PageRoute{protocol::kPageServerList, &serverListPage},
        PageRoute{protocol::kPageServerListEnglish, &serverListPage},
        PageRoute{protocol::kPageLogin, &loginPage},
        PageRoute{protocol::kPageBaseInfo, &baseInfoPage},
        PageRoute{protocol::kPageUserNotice, &userNoticePage},
        PageRoute{protocol::kPageCutscene, &cutscenePage},
        PageRoute{protocol::kPageSetFlag, &setFlagPage},
        PageRoute{protocol::kPageSaveName, &saveNamePage},
        PageRoute{protocol::kPageUpgrade, &upgradePage},
        PageRoute{protocol::kPageEnchant, &enchantPage},
        PageRoute{protocol::kPageHeroPurchase, &heroPurchasePage},
        PageRoute{protocol::kPageChargeHp, &chargeHpPage},
        PageRoute{protocol::kPageRankingSimple, &rankingPage},
        PageRoute{protocol::kPageSkillList, &skillListPage},
        PageRoute{protocol::kPageSkillTraining, &skillTrainingPage},
        PageRoute{protocol::kPageDungeonList, &dungeonListPage},
        PageRoute{protocol::kPageGuildList, &unionListPage},
        PageRoute{protocol::kPageGuildMember, &unionMemberPage},
        PageRoute{protocol::kPageGuildManage, &unionManagePage},
        PageRoute{protocol::kPageGuildMake, &unionMakePage},
        PageRoute{protocol::kPageDungeonWalk, &dungeonWalkPage},
        PageRoute{protocol::kPageBattleReport, &battleReportPage},
        PageRoute{protocol::kPageFieldProcess, &fieldProcessPage},
        PageRoute{protocol::kPageFieldBattle, &fieldBattlePage},
        // One receipt page for each store, as the client type chooses it; they all check the same way.
        PageRoute{protocol::kPageReceipt, &receiptPage},
        PageRoute{protocol::kPageReceiptNaver, &receiptPage},
        PageRoute{protocol::kPageReceiptOneStore, &receiptPage},
        PageRoute{protocol::kPageReceiptLgUplus, &receiptPage},
        PageRoute{protocol::kPageReceiptGlobal, &receiptPage},
        PageRoute{protocol::kPageReceiptApple, &receiptPage},
        PageRoute{protocol::kPageReceiptGooglePaid, &receiptPage},
        PageRoute{protocol::kPageReceiptTest, &receiptPage},
        PageRoute{protocol::kPagePocketPurchase, &pocketPurchasePage},
        PageRoute{protocol::kPageRoulette, &roulettePage},
        PageRoute{protocol::kPageRanking, &leaderBoardPage},
        PageRoute{protocol::kPageWeeklyNotice, &weeklyNoticePage},
        PageRoute{protocol::kPageCoupon, &couponPage},
        PageRoute{protocol::kPageMailList, &mailListPage},
        PageRoute{protocol::kPageMailReceipt, &mailReceiptPage},
        // The push option goes to the push server, whose pages lie under /kelvdor_test; this server is that too.
        PageRoute{protocol::kPagePushServerSavePushKey, &pushKeyPage},
        PageRoute{protocol::kPageSavePushKey, &pushKeyPage},
    };
    return kRoutes;
}

// An unknown number gives kResultUnknown and a differing guest key kResultWrongKey. On success the
// refusal stays kResultOk.
Caller findCaller(PageContext& context, int useridx, const std::string& guestKey)
{
    Caller caller;
    caller.player = context.store.player(useridx);
    if (!caller.player)
        caller.refusal = kResultUnknown;
    else if (caller.player->guestKey != guestKey)
        caller.refusal = kResultWrongKey;
    // A player whose key did not match is dropped here, so a result holds either a player or a
    // refusal, never both. That is why pages need only test caller.player.
    if (caller.refusal != kResultOk)
        caller.player.reset();
    return caller;
}

Standing refreshStanding(PlayerState& state, PageContext& context)
{
    // The kvs:: is needed: the new variable already hides the function of the same name inside its
    // own initializer.
    const Standing standing = kvs::standing(state, context.base);
    // The store is written only when power or grade has moved, so repeated calls on an unchanged
    // player cost no write.
    if (standing.power != state.player.power || standing.grade != state.player.grade)
    {
        // The state is updated before the save because saveStanding is handed state.player itself.
        state.player.power = standing.power;
        state.player.grade = standing.grade;
        HeroStore(context.store.database()).saveStanding(state.player);
    }
    return standing;
}

} // namespace kvs
