#pragma once

#include <string_view>

namespace protocol
{

// The paths of the game server's pages, as the client posts to them and the server routes them.

// Logging in. The server list lives on the login host, under one path for each language of build.
inline constexpr std::string_view kPageServerList = "/kelvdorlogin/getServList_r.php";
inline constexpr std::string_view kPageServerListEnglish = "/kelvdorlogin_mol/getServList_r.php";
inline constexpr std::string_view kPageLogin = "/userinfo_v2.php";
inline constexpr std::string_view kPageBaseInfo = "/baseinfo.php";
inline constexpr std::string_view kPageUserNotice = "/notice_user.php";

// The story.
inline constexpr std::string_view kPageCutscene = "/show_cutscene.php";
inline constexpr std::string_view kPageSetFlag = "/setflag.php";

// The settings. The push key goes to the push server, whose pages lie under kPushRealm.
inline constexpr std::string_view kPageSaveName = "/option_save_name.php";
inline constexpr std::string_view kPageSavePushKey = "/option_save_pushkey.php";
inline constexpr std::string_view kPushRealm = "/kelvdor_test";
inline constexpr std::string_view kPagePushServerSavePushKey = "/kelvdor_test/option_save_pushkey.php";
static_assert(kPagePushServerSavePushKey.starts_with(kPushRealm) &&
              kPagePushServerSavePushKey.substr(kPushRealm.size()) == kPageSavePushKey);

// The main menu.
inline constexpr std::string_view kPageUpgrade = "/item_upgrade.php";
inline constexpr std::string_view kPageEnchant = "/item_enchant.php";
inline constexpr std::string_view kPageHeroPurchase = "/hero_buy.php";
inline constexpr std::string_view kPageChargeHp = "/charge_hp.php";
inline constexpr std::string_view kPageRankingSimple = "/ranking_simple.php";
inline constexpr std::string_view kPageRanking = "/ranking.php";
inline constexpr std::string_view kPageWeeklyNotice = "/notice_week.php";
inline constexpr std::string_view kPageSkillList = "/skill_list_v2.php";
inline constexpr std::string_view kPageSkillTraining = "/skill_lvup_v2.php";
inline constexpr std::string_view kPagePocketPurchase = "/rticketbuy.php";
inline constexpr std::string_view kPageRoulette = "/roulette_v2.php";
inline constexpr std::string_view kPageCoupon = "/use_coupon.php";
inline constexpr std::string_view kPageMailList = "/post_list.php";
inline constexpr std::string_view kPageMailReceipt = "/post_receive_item.php";

// The dungeons.
inline constexpr std::string_view kPageDungeonList = "/dungeon.php";
inline constexpr std::string_view kPageDungeonWalk = "/dungeon_explorer.php";
inline constexpr std::string_view kPageBattleReport = "/battle_v2.php";
inline constexpr std::string_view kPageDungeonBattle = "/dungeon_battle.php";

// The field war.
inline constexpr std::string_view kPageFieldProcess = "/field_process.php";
inline constexpr std::string_view kPageFieldBattle = "/field_battle.php";

// The unions.
inline constexpr std::string_view kPageGuildList = "/guild_list.php";
inline constexpr std::string_view kPageGuildMember = "/guild_member.php";
inline constexpr std::string_view kPageGuildManage = "/guild_manage.php";
inline constexpr std::string_view kPageGuildMake = "/guild_make.php";

// The receipt pages: one for each store, as the client type chooses it.
inline constexpr std::string_view kPageReceipt = "/charge_coin_v2.php";
inline constexpr std::string_view kPageReceiptNaver = "/charge_coin_naver_v2.php";
inline constexpr std::string_view kPageReceiptOneStore = "/charge_coin_sktstore_v2.php";
inline constexpr std::string_view kPageReceiptLgUplus = "/charge_coin_lguplus.php";
inline constexpr std::string_view kPageReceiptGlobal = "/charge_coin_global.php";
inline constexpr std::string_view kPageReceiptApple = "/charge_coin_apple.php";
inline constexpr std::string_view kPageReceiptGooglePaid = "/charge_coin_gpaid_v2.php";
inline constexpr std::string_view kPageReceiptTest = "/charge_coin_test_v2.php";

} // namespace protocol
