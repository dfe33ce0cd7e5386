// Every request of the game, each answered with a reply that a broken network or a broken server could give. After
// each the screen must settle: no assertion line, no loading overlay left, the scene not busy, and a button that
// still answers a tap.

#include "Classes/App/TitleLayer.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonListView.h"
#include "Classes/Field/FieldLayer.h"
#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroSkillView.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/HeroManage/SettingView.h"
#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/Kit/SceneSkeleton.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/union/UnionLayer.h"
#include "Engine/Log.h"
#include "Tests/Field/FieldFixture.h"
#include "Tests/HeroManage/HeroFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The test casts a plain integer to this type, so the order here must match kBadNames entry for
// entry, and the values must keep counting up from zero without gaps.
enum class Bad
{
    // This and the next two come back with succeeded false. The kinds from EmptyBody on come back
    // as a success with status 200, so only their body can tell the game that something is wrong.
    NoConnection,
    TimedOut,
    ServerError,
    EmptyBody,
    Html,
    BadPercentEscape,
    CutOffJson,
    TopLevelArray,
    DeepNesting,
    WrongTypes,
    HugeNumbers,
    NegativeNumbers,
    // The last two kinds differ from the others in when they are delivered: the test swaps the
    // scene before it hands the reply over. One is accepted and carries a coin count, the other is
    // refused and carries no user data.
    AfterScreenGone,
    RefusedAfterScreenGone,
};

// The suite takes its range of kinds from the size of this array, so an enumerator without a name
// here would not be run. The names also end up in the test names, where GoogleTest takes only
// letters, digits and underscores.
constexpr const char* kBadNames[] = {"NoConnection",
                                     "TimedOut",
                                     "ServerError",
                                     "EmptyBody",
                                     "Html",
                                     "BadPercentEscape",
                                     "CutOffJson",
                                     "TopLevelArray",
                                     "DeepNesting",
                                     "WrongTypes",
                                     "HugeNumbers",
                                     "NegativeNumbers",
                                     "AfterScreenGone",
                                     "RefusedAfterScreenGone"};

// Every member name that some reply of the game is read for.
constexpr const char* kMembers[] = {
    "Dungeon",
    "DungeonEnemy",
    "Fields",
    "GuildDamage",
    "Heroes",
    "Items",
    "PostList",
    "Script",
    "ShopItem",
    "Stages",
    "Territory",
    "UserData",
    "aadelay",
    "abp",
    "abpotion",
    "address",
    "atk",
    "atkAdded",
    "atkdelay",
    "battleCount",
    "bresult",
    "cacheGrade",
    "cacheName",
    "cleared",
    "coin",
    "colorB",
    "colorG",
    "colorR",
    "command",
    "count",
    "dabpotion",
    "damage",
    "dclosed",
    "dcoin",
    "def",
    "defAdded",
    "dexp",
    "dgate",
    "dheroticket",
    "dhppotion",
    "dhprecover",
    "dpupotion",
    "dresult",
    "drouletteticket",
    "dvalue",
    "enchant",
    "enemyIndex",
    "event",
    "exp",
    "extra",
    "extrakr",
    "gabpotion",
    "gcoin",
    "gpupotion",
    "grade",
    "gticket",
    "guestid",
    "guild",
    "guildidx",
    "hp",
    "hpAdded",
    "hpChangedTime",
    "icon",
    "id",
    "index",
    "installed",
    "instprice",
    "item_count",
    "item_type",
    "item_used0",
    "item_used1",
    "item_used2",
    "level",
    "limitTime",
    "line",
    "locked",
    "luk",
    "lukAdded",
    "lvupcoin",
    "maxHP",
    "message",
    "messagekr",
    "msg",
    "msgkr",
    "mttime",
    "myguild_level",
    "myguild_name",
    "myrank_level",
    "myrank_power",
    "myrank_total",
    "myrank_weekly",
    "myscore_guild",
    "myscore_level",
    "myscore_power",
    "myscore_weekly",
    "nABPotion",
    "nABPotionAdded",
    "nCount",
    "name",
    "nameColorB",
    "nameColorG",
    "nameColorR",
    "namekr",
    "next",
    "notice",
    "notice1",
    "now",
    "nowHP",
    "nowtime",
    "owner",
    "place",
    "placekr",
    "play_enabled",
    "play_enabled_reason",
    "play_enabled_value",
    "power",
    "price",
    "prob",
    "progress",
    "pup",
    "pupotion",
    "rank",
    "ranking",
    "rcoin",
    "readScript",
    "remaintime",
    "resultItem",
    "return_idx",
    "reward_receive",
    "roulette",
    "rresult",
    "rticket",
    "score",
    "sender",
    "server",
    "serverId",
    "setid",
    "show_enabled",
    "sp_count",
    "sp_type",
    "sp_value",
    "spd",
    "spdAdded",
    "special_count",
    "special_type",
    "special_value",
    "stat",
    "status",
    "subicon",
    "success",
    "szCount",
    "text",
    "textkr",
    "ticket",
    "type",
    "unidx",
    "unname",
    "unreadMessage",
    "unsub",
    "unsubname",
    "untime",
    "untype",
    "unvalue",
    "upprob",
    "usercount",
    "userid",
    "useridx",
    "userindex",
    "username",
    "value",
    "verb",
    "verm",
    "vern",
    "version",
    "weekly",
    "weeknotice",
    "wnadr",
    "wnidx",
    "gold",
    "heroCount",
    "mexp",
    "tutorial_mode",
    "rouletteticket",
    "battletime",
    "battletimefield",
    "fieldidx",
    "field_id",
    "dungeonidx",
};

// Decides for both body builders which members get an object or array and which a plain value.
// Only names that also stand in kMembers have an effect, since both builders loop over that list.
// The match is exact and case-sensitive: "Dungeon" is a container, "dungeonidx" is not.
bool isContainer(std::string_view name)
{
    constexpr std::string_view kContainers[] = {
        "Dungeon",    "DungeonEnemy", "Fields",    "GuildDamage", "Heroes",  "Items",   "PostList",   "Script",
        "ShopItem",   "Stages",       "Territory", "UserData",    "enchant", "ranking", "resultItem", "roulette",
        "weeknotice", "guild",        "installed", "power",       "server",  "weekly",  "level"};
    return std::find(std::begin(kContainers), std::end(kContainers), name) != std::end(kContainers);
}

// An object with every member the game reads: containers as `inner` (an object, or two of them in an array, so
// that either reading finds one), everything else as the number.
std::string everyMember(const std::string& number, int depth)
{
    // The number is written without quotes, so it must be a valid JSON number as it stands.
    std::ostringstream out;
    out << R"({"result":100)";
    // Built once per level and then pasted into each container. The twelve capitalised containers
    // take two copies and the eleven others one, so a level holds 35 copies of the level below:
    // depth 2 holds 35 objects of depth 1 and 1225 of depth 0. One more level would make the body
    // about 35 times as long.
    const std::string inner = depth > 0 ? everyMember(number, depth - 1) : number;
    for (const char* name : kMembers)
    {
        // In ASCII the capitals come before 'a', so the first letter picks the shape: "guild"
        // becomes a single object, "Heroes" an array of two. At depth 0 there is no object left to
        // nest, and every container becomes an array of two bare numbers.
        out << ",\"" << name << "\":";
        if (!isContainer(name))
            out << number;
        else if (depth > 0 && std::string_view(name).front() >= 'a')
            out << inner;
        else
            out << '[' << inner << ',' << inner << ']';
    }
    out << '}';
    return out.str();
}

// Turns each type round: a container arrives as the string "x" and a plain value as an array
// holding an object. The text is still valid JSON and the result is still 100, so the reply gets
// past the parser and the result check, and the trouble starts where the members are read.
std::string wrongTypes()
{
    std::ostringstream out;
    out << R"({"result":100)";
    for (const char* name : kMembers)
        out << ",\"" << name << "\":" << (isContainer(name) ? R"("x")" : R"([{"a":true}])");
    out << '}';
    return out.str();
}

// Builds the reply for one kind, carrying the tag of the request that it answers. It starts from a
// success with status 200 and an empty body; most kinds then change only the body, while the
// failed ones replace the whole response.
ke::HttpResponse badReply(Bad bad, const std::string& tag)
{
    ke::HttpResponse response;
    response.tag = tag;
    response.succeeded = true;
    response.status = 200;
    switch (bad)
    {
    case Bad::NoConnection:
        // The fields are, in order, the tag, whether it succeeded, the status, the body and the
        // error text. Status 0 means that no HTTP answer came at all.
        response = {tag, false, 0, "", "Couldn't connect to server"};
        break;
    case Bad::TimedOut:
        response = {tag, false, 0, "", "Timeout was reached"};
        break;
    case Bad::ServerError:
        // Unlike the two failures above, this one has a real status and a body, so code that looks
        // at the body before the success flag would find HTML there.
        response = {tag, false, 500, "<html><body>Internal Server Error</body></html>", "HTTP 500"};
        break;
    case Bad::EmptyBody:
        // Nothing to change: the success set up above already has an empty body.
        break;
    case Bad::Html:
        // An error page delivered with status 200, as a proxy may do, so it reaches the JSON
        // reader as if it were data.
        response.body = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body></body></html>";
        break;
    case Bad::BadPercentEscape:
        // A percent-encoded object in which %ZZ is not a pair of hex digits and %E0%A4 is only the
        // first two bytes of a three-byte UTF-8 character. Both the unescaping and the text
        // handling after it meet broken input.
        response.body = R"(%7B%22result%22%3A100%2C%22name%22%3A%22%ZZ%E0%A4%22%7D)";
        break;
    case Bad::CutOffJson:
        // Stops after a colon with two objects still open. The result and the coin count before
        // the cut are readable, so a reader that kept what it had parsed so far would take over
        // half a document.
        response.body = R"({"result":100,"UserData":{"coin":12345,"level":)";
        break;
    case Bad::TopLevelArray:
        // Valid JSON, but the root has no members to look up. The result of 100 is there only
        // inside the first element.
        response.body = R"([{"result":100},100,"UserData"])";
        break;
    case Bad::DeepNesting:
        // The brackets balance, so only the depth of 100000 is unusual. A parser that recurses
        // once per level without a limit would run out of stack here.
        response.body = R"({"result":100,"UserData":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
        break;
    case Bad::WrongTypes:
        response.body = wrongTypes();
        break;
    case Bad::HugeNumbers:
        // The largest 32-bit signed integer: adding one to it, or multiplying it, overflows an
        // int. As a count or an index it is far beyond any list in the reply.
        response.body = everyMember("2147483647", 2);
        break;
    case Bad::NegativeNumbers:
        // The smallest 32-bit signed integer. Its negation does not fit in an int either, so
        // taking the absolute value or flipping the sign overflows as well.
        response.body = everyMember("-2147483648", 2);
        break;
    case Bad::AfterScreenGone:
        // The coin count must stay the same as the one that the test looks for in the game state
        // after the screen has gone.
        response.body = R"({"result":100,"UserData":{"coin":4321}})";
        break;
    case Bad::RefusedAfterScreenGone:
        response.body = R"({"result":800})";
        break;
    }
    return response;
}

// One row of the table below. The rows are filled by position, so the order of the fields matters,
// above all that of the three flags at the end, which a row can set only by also giving the ones
// before.
struct Request
{
    // Used in the test's name and looked up in kTakesUserDocument, so renaming a row in one place
    // only drops its coin check without any failure.
    const char* name;
    // Compared with the end of the request's URL. The leading slash makes it match a whole file
    // name: "/battle_v2.php" would not match a URL that ends in "/dungeon_battle_v2.php".
    const char* page;
    int sceneTarget;
    // Fills the game state before the scene is built, so that the scene finds its player already
    // there on entering.
    std::function<void(UserData&)> seat;
    // Makes the screen send the request, once its scene runs.
    std::function<void(ke::Node& mainLayer)> send;
    // Sent in a dungeon fight, which holds the scene by itself until it ends.
    bool inFight = false;
    // Sent by the dungeon's walk, which goes on by itself after each step that it is given.
    bool walksOn = false;
    // Sent by a story over the scene, which waits for the player's touches to its end.
    bool story = false;
};

HeroLayer& menuOf(ke::Node& layer)
{
    // The cast to a reference throws if the running layer is of another type, and GoogleTest
    // reports that as a failed test. A wrong scene target in a row therefore shows at once.
    return dynamic_cast<HeroLayer&>(layer);
}

// Finds a pop-up that the row has just opened, by its tag among the layer's direct children. It
// throws instead of asserting because GoogleTest's fatal assertions work only in functions that
// return void, and this one returns a reference.
template <typename View> View& popupOf(ke::Node& layer, int tag)
{
    auto* view = layer.childByTag<View>(tag);
    if (!view)
        throw std::runtime_error("the pop-up did not open");
    return *view;
}

// Adds to the seated player one dungeon and one monster, both under key 1, the number that
// dungeonIn opens. The values are from the middle of a run: 7 of 10 steps walked, and 61 of 88 hit
// points left.
void seatDungeon(UserData& u)
{
    herotest::SeatPlayer(u);
    u.tutorial_mode = 5;
    _DungeonBaseInfo& d = u.dungeons[1];
    d.show_enabled = 1;
    d.play_enabled = 1;
    d.status = 1;
    d.length = 10;
    d.progress = 7;
    d.nameColorR = d.nameColorG = d.nameColorB = -1;
    _DungeonMobState& rat = u.dungeonMobs[1];
    rat.enemyIndex = 1;
    rat.maxHP = 88;
    rat.nowHP = 61;
    rat.atkdelay = 3;
}

// Opens dungeon 1 on the layer, so the game state must have been filled by seatDungeon first. The
// rows that only list dungeons or show a story use the layer without it.
DungeonLayer& dungeonIn(ke::Node& layer)
{
    auto& dungeon = dynamic_cast<DungeonLayer&>(layer);
    dungeon.openDungeon(1);
    return dungeon;
}

// A monster met: the fight runs.
DungeonLayer& fightIn(ke::Node& layer)
{
    auto& dungeon = dungeonIn(layer);
    dungeon.CreateEnemy();
    // A single long step rather than frames. The request that a row sends next needs the fight to
    // be under way, not just the enemy created.
    ke::stage().step(1.2f);
    return dungeon;
}

// Not scene targets: the title and the union scene are built as the application builds them.
constexpr int kTitle = -1;
// Both numbers are negative to stay apart from the scene targets, and neither has a factory
// registered in the fixture. The test has to check for them before it uses the loading scene.
constexpr int kUnion = -2;

void seatUnion(UserData& u)
{
    herotest::SeatPlayer(u);
    u.guild = 3;
}

UnionLayer& unionOf(ke::Node& layer)
{
    return dynamic_cast<UnionLayer&>(layer);
}

using kittest::findUnder;

// Each row's place is its test parameter. Several rows share a page, such as "/charge_hp.php" in
// the menu and in a fight, because each screen handles the reply with its own code.
const Request kRequests[] = {
    {"UnionList", "/guild_list.php", kUnion, seatUnion, [](ke::Node& layer) { unionOf(layer).RequestUnionList(3); }},
    {"UnionMember", "/guild_member.php", kUnion, seatUnion,
     [](ke::Node& layer) { unionOf(layer).RequestUnionMember(1, 0); }},
    {"UnionMyIntroduce", "/guild_member.php", kUnion, seatUnion,
     [](ke::Node& layer) { unionOf(layer).RequestUnionMyIntroduce("Hello"); }},
    {"UnionManage", "/guild_manage.php", kUnion, seatUnion,
     [](ke::Node& layer) { unionOf(layer).RequestUnionManage(1); }},
    {"ServerList", "/getServList_r.php", kTitle, [](UserData&) {},
     [](ke::Node& layer) { dynamic_cast<TitleLayer&>(layer).RequestServerList(); }},
    {"PushKey", "/option_save_pushkey.php", kTitle, [](UserData& u) { u.serverAddress = "127.0.0.1:8080"; },
     [](ke::Node& layer) { dynamic_cast<TitleLayer&>(layer).RequestSendPushKey(); }},
    {"Login", "/userinfo_v2.php", kTitle, [](UserData& u) { u.serverAddress = "127.0.0.1:8080"; },
     [](ke::Node& layer)
     {
         // The request comes from the game state and not from the title layer, so the title has to
         // be put into its pending state by hand first.
         dynamic_cast<TitleLayer&>(layer).SetLoginPending();
         UserData::getInstance().RequestDownloadSave();
     }},
    {"BuyHero", "/hero_buy.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer) { menuOf(layer).RequestBuyHero(0); }},
    {"ChargeHp", "/charge_hp.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer) { menuOf(layer).RequestChargeHP(); }},
    {"RankTicker", "/ranking_simple.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer) { menuOf(layer).RequestRanking(); }},
    {"Upgrade", "/item_upgrade.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         menuOf(layer).selectWeapon(0);
         menuOf(layer).RequestUpgrade(herotest::kFirstItem);
     }},
    {"Enchant", "/item_enchant.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         menuOf(layer).selectWeapon(0);
         menuOf(layer).RequestEnchant(herotest::kFirstItem);
     }},
    {"HeroSkills", "/skill_list_v2.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer) { menuOf(layer).HeroSkillBox(); }},
    {"Coupon", "/use_coupon.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         // The view must be open before the request: popupOf finds it under the main menu's pop-up
         // tag and throws if it is not there. The request is then called directly, without typing
         // into the view.
         menuOf(layer).CouponCallback(nullptr);
         popupOf<CouponView>(layer, kMainMenuPopupSlotTag).RequestUseCoupon("KELVA2026WELCOME");
     }},
    {"Boards", "/ranking.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer) { menuOf(layer).RankingCallback(kTabPower); }},
    {"WeeklyNotice", "/notice_week.php", kSceneField, fieldtest::SeatField,
     [](ke::Node& layer) { dynamic_cast<FieldLayer&>(layer).NoticeCallback(); }},
    {"PushSwitch", "/option_save_pushkey.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         menuOf(layer).SettingCallback(nullptr);
         popupOf<SettingView>(layer, kMainMenuPopupSlotTag).RequestPushBlock(0);
     }},
    {"Rename", "/option_save_name.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         menuOf(layer).SettingCallback(nullptr);
         popupOf<SettingView>(layer, kMainMenuPopupSlotTag).RequestChangeName("Aria");
     }},
    {"RouletteTickets", "/rticketbuy.php", kSceneMainMenu,
     [](UserData& u)
     {
         // The base seat goes first, so that the coins set after it are what the screen finds.
         herotest::SeatPlayer(u);
         u.coin = 1'000'000;
     },
     [](ke::Node& layer)
     {
         menuOf(layer).RouletteBox();
         popupOf<RouletteView>(layer, kRouletteTag).RequestTicketBuy(3, 300);
     }},
    {"RouletteSpin", "/roulette_v2.php", kSceneMainMenu,
     [](UserData& u)
     {
         herotest::SeatPlayer(u);
         u.rouletteticket = 3;
     },
     [](ke::Node& layer)
     {
         menuOf(layer).RouletteBox();
         popupOf<RouletteView>(layer, kRouletteTag).RequestRoulette(1);
     }},
    {"ShopReceipt", "/charge_coin_v2.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         menuOf(layer).CoinShopCallback(nullptr);
         auto* shop = dynamic_cast<ShopView*>(menuOf(layer).popupInSlot(kPopupShop));
         if (!shop)
             throw std::runtime_error("the shop did not open");
         // The purchase has to be started and completed before there is a receipt to send. Both
         // calls name 1100, so the completion belongs to the purchase that was started.
         shop->StartDirectPurchase(100, 1100);
         shop->onPurchaseComplete(1100, "txid-0001", "signature");
         shop->RequestChargeCoin();
     }},
    {"MailList", "/post_list.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer) { menuOf(layer).PostBox(); }},
    {"MailReceiveAll", "/post_receive_item.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         // Opening the mail box already asks for "/post_list.php", as the MailList row shows. That
         // request stays held while the mail is filled in by hand, and the test later picks out
         // the receiving request by its page. The list itself gets its quiet answer towards the
         // end of the test.
         menuOf(layer).PostBox();
         auto& mail = popupOf<PostView>(layer, kHeroPopupTag);
         mail.readPostList(R"({"PostList":[{"id":1,"sender":"GM","msg":"Hi","item_type":1,"item_count":5000}]})");
         mail.SendReadPostItem();
     }},
    {"MailReceiveOne", "/post_receive_item.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         menuOf(layer).PostBox();
         auto& mail = popupOf<PostView>(layer, kHeroPopupTag);
         mail.readPostList(R"({"PostList":[{"id":1,"sender":"GM","msg":"Hi","item_type":1,"item_count":5000}]})");
         // Gives the table time to build its rows from the new list. The search below looks for a
         // row's node, not for the data behind it.
         ke::stage().step(0.1f);
         auto* cell = findUnder<PostViewCell>(mail);
         if (!cell)
             throw std::runtime_error("no mail row");
         cell->SendReadPostItem();
     }},
    {"SkillLevelUp", "/skill_lvup_v2.php", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         // Opening the box asks for the skill list, which is still unanswered when the level-up is
         // sent. The two go to different pages, so the test can tell them apart.
         menuOf(layer).HeroSkillBox();
         popupOf<HeroSkillView>(layer, kHeroPopupTag).RequestHeroSkillUp();
     }},
    {"DungeonList", "/dungeon.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { layer.childByTag<DungeonListView>(kDungeonListTag)->RequestDungeonList(); }},
    {"DungeonWalk", "/dungeon_explorer.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { dungeonIn(layer).RequestDungeonWalk(true); }, false, true},
    {"DungeonFightReport", "/battle_v2.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { fightIn(layer).RequestDungeonBattleDmg(); }, true},
    {"DungeonFight", "/dungeon_battle.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { fightIn(layer).RequestDungeonBattle(); }, true},
    {"DungeonHeal", "/charge_hp.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { fightIn(layer).RequestDungeonHeal(); }, true},
    {"DungeonCutscene", "/show_cutscene.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { dynamic_cast<DungeonLayer&>(layer).CutsceneBox(1); }, false, false, true},
    {"DungeonScript", "/show_cutscene.php", kSceneDungeon, seatDungeon,
     [](ke::Node& layer) { dynamic_cast<DungeonLayer&>(layer).showTutorial(9999); }, false, false, true},
    {"UserNotice", "/notice_user.php", kSceneField, fieldtest::SeatField,
     [](ke::Node&) { UserData::getInstance().RequestUserNotice(); }},
    {"FieldProcess", "/field_process.php", kSceneField, fieldtest::SeatField,
     [](ke::Node& layer) { dynamic_cast<FieldLayer&>(layer).RequestProcess(); }},
    {"FieldBattle", "/field_battle.php", kSceneField, fieldtest::SeatField,
     [](ke::Node& layer) { dynamic_cast<FieldLayer&>(layer).RequestBattle(1, fieldtest::kVillage, 0); }},
    {"FieldBoards", "/ranking.php", kSceneField, fieldtest::SeatField,
     [](ke::Node& layer) { dynamic_cast<FieldLayer&>(layer).RankingCallback(); }},
};

// The requests whose success carries the user document, which the game state takes wherever the player is by then.
constexpr std::string_view kTakesUserDocument[] = {
    "BuyHero",     "ChargeHp",     "Upgrade",     "Enchant",   "SkillLevelUp", "Coupon",       "DungeonHeal",
    "DungeonWalk", "FieldProcess", "FieldBattle", "UnionList", "UnionManage",  "DungeonFight", "DungeonFightReport"};

// Every visible, enabled menu item under the node, in drawing order.
void visibleItems(ke::Node& node, std::vector<ke::MenuItem*>& found)
{
    // A hidden node hides everything under it, so the whole branch is left out.
    if (!node.isVisible())
        return;
    if (auto* item = dynamic_cast<ke::MenuItem*>(&node); item && item->isEnabled())
    {
        // An item inside a disabled menu cannot be pressed, even if it is enabled itself. An item
        // whose parent is not a menu counts on its own state alone.
        const auto* menu = dynamic_cast<const ke::Menu*>(item->parent());
        if (!menu || menu->isEnabled())
            found.push_back(item);
    }
    // Children come after their parent and in drawing order, so the last item found is the one
    // drawn on top. The callers rely on this when they take the back of the list or search it from
    // the end.
    for (ke::Node* child : node.drawOrder())
        visibleItems(*child, found);
}

// Adds up the running actions of the node and of all its descendants, hidden ones included. It
// needs no running scene, so it also works on a layer that has left the stage.
std::size_t actionsUnder(const ke::Node& node)
{
    std::size_t count = node.runningActionCount();
    for (const auto& child : node.children())
        count += actionsUnder(*child);
    return count;
}

// Looks for the tag at any depth and stops at the first hit. Visibility is not asked for, so an
// overlay that was only hidden and not removed still counts as left over.
bool hasOverlay(ke::Node& node)
{
    if (node.tag() == LoadingOverlayTag)
        return true;
    for (ke::Node* child : node.drawOrder())
        if (hasOverlay(*child))
            return true;
    return false;
}

// The dialog in front, if any: a message box, a speech box or a run's result anywhere under the node.
ke::Node* frontDialog(ke::Node& node)
{
    ke::Node* found = nullptr;
    // Each later hit replaces the earlier one, so the dialog drawn last wins: with a message box
    // below and a speech box above, the speech box is returned.
    for (ke::Node* child : node.drawOrder())
        if (ke::Node* inner = frontDialog(*child))
            found = inner;
    // The node itself counts only when nothing was found inside it. A message box within a run's
    // result is therefore returned before the result, as it must be closed first.
    if (!found && (node.tag() == MessageDialogTag || node.tag() == QuestDialogTag || node.tag() == kDungeonResultTag))
        found = &node;
    return found;
}

} // namespace

// The parameter is a pair: the row in kRequests and the kind of bad reply. The fixture's transport
// holds each request until the test answers it, which lets the test choose both the reply and the
// moment it arrives.
class BadRepliesTest : public kittest::KitTest, public ::testing::WithParamInterface<std::tuple<int, int>>
{
protected:
    BadRepliesTest()
    {
        // The loading scene is given only a number, so each target has to have a factory here
        // before a test can enter it.
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<HeroLayer>(); });
        RegisterSceneTarget(kSceneDungeon, [] { return ke::Node::make<DungeonLayer>(); });
        RegisterSceneTarget(kSceneField, [] { return ke::Node::make<FieldLayer>(); });
    }

    UserData& user() { return UserData::getInstance(); }
    ke::Node* mainLayer()
    {
        // Looked up afresh on each call, because the scene may have been replaced since the last
        // one. It gives null when no scene runs or the scene has no layer with that tag.
        return stage_->runningScene() ? stage_->runningScene()->childByTag(MainLayerTag) : nullptr;
    }

    // Answers what the scene asked for by itself on entering, as a server that has nothing to say.
    void answerAllQuietly()
    {
        // An answer may make the scene ask again, so this goes on for up to four rounds. The limit
        // ends it for a scene that sends a new request after each answer, such as the dungeon's
        // walk.
        for (int round = 0; round < 4 && !transport_->held.empty(); ++round)
        {
            // The list is taken out before the callbacks run, because a callback may send a
            // request and so add to the held list while it is being looped over.
            auto held = std::exchange(transport_->held, {});
            for (auto& h : held)
                h.done(ke::HttpResponse{h.request.tag, true, 200, R"({"result":100})", ""});
            run(0.5);
        }
    }

    // Taps through the dialogs that the failure put up, as a player who reads and closes them.
    void closeDialogs()
    {
        for (int i = 0; i < 6; ++i)
        {
            // The wait comes before the look: a dialog may still be opening, and the one tapped in
            // the last turn needs time to close. A call therefore takes at least one second of
            // game time.
            run(1);
            ke::Node* dialog = frontDialog(*stage_->runningScene());
            if (!dialog)
                return;
            std::vector<ke::MenuItem*> items;
            visibleItems(*dialog, items);
            // A dialog without buttons is tapped on itself, and the function ends there. If more
            // dialogs follow, it takes another call to close them.
            if (items.empty())
                return tapNode(*dialog);
            // OK is preferred where there is a choice, so a question is answered with yes. Without
            // an OK button the item drawn last is taken.
            auto ok = std::find_if(items.begin(), items.end(),
                                   [](auto* item) { return item->tag() == MessageDialog::kOkButton; });
            tapNode(ok != items.end() ? **ok : *items.back());
        }
    }
};

TEST_P(BadRepliesTest, TheScreenSettlesAndStillAnswers)
{
    const auto [row, badIndex] = GetParam();
    const Request& request = kRequests[row];
    const Bad bad = static_cast<Bad>(badIndex);

    request.seat(user());
    // Counted before the scene is built, so an assertion line logged while entering the screen
    // fails the test too.
    const int assertionsBefore = ke::assertionCount();
    if (request.sceneTarget == kTitle || request.sceneTarget == kUnion)
    {
        auto scene = ke::Node::make<ke::Scene>();
        std::shared_ptr<ke::Layer> main;
        if (request.sceneTarget == kTitle)
            main = ke::Node::make<TitleLayer>();
        else
            main = ke::Node::make<UnionLayer>();
        // These layers do not come through the loading scene, so the steps are done by hand:
        // initialise, add under the tag that mainLayer looks for, then run.
        main->init();
        scene->addChild(std::move(main), 0, MainLayerTag);
        stage_->runWithScene(std::move(scene));
    }
    else
        stage_->runWithScene(LoadingScene::sceneWithTargetScene(request.sceneTarget));
    // The loading scene needs a moment to hand over to its target, and the check below makes sure
    // that it has.
    run(2.0 / 60);
    ASSERT_NE(mainLayer(), nullptr);
    // Clears away what the scene asked for on entering. Otherwise a request to the same page, sent
    // by the scene itself, would come first in the list and be taken for the row's own.
    answerAllQuietly();

    request.send(*mainLayer());
    run(1.0 / 60);
    auto& held = transport_->held;
    auto found = std::find_if(held.begin(), held.end(),
                              [&](const auto& h) { return std::string_view(h.request.url).ends_with(request.page); });
    ASSERT_NE(found, held.end()) << "nothing sent to " << request.page;
    // The callback and the tag are taken out before the erase, which makes the iterator invalid.
    // The callback runs only later, when it may add new requests to the list.
    auto done = std::exchange(found->done, nullptr);
    const std::string tag = found->request.tag;
    held.erase(found);

    if (bad == Bad::AfterScreenGone || bad == Bad::RefusedAfterScreenGone)
    {
        // The game state still takes what the server did, but nothing of it shows, sounds or moves: neither on
        // the screen now running nor on the one that has gone.
        const std::shared_ptr<ke::Node> gone = mainLayer()->shared_from_this();
        // The pointer to the old layer taken above keeps it alive after the swap, so its actions
        // can still be counted. The new scene is empty, which makes anything that the reply adds
        // to it stand out.
        auto next = ke::Node::make<ke::Scene>();
        const ke::Node* nextScene = next.get();
        stage_->replaceScene(std::move(next));
        // Lets the old screen leave before the counts are taken, so that sounds and actions from
        // the change of scene are not blamed on the reply.
        run(0.5);
        const std::size_t effects = audio_->effects.size();
        const std::string music = audio_->music;
        const std::size_t actions = actionsUnder(*gone);
        hostCalls();
        done(badReply(bad, tag));
        run(1);
        EXPECT_EQ(ke::assertionCount(), assertionsBefore);
        EXPECT_EQ(stage_->runningScene(), nextScene) << "the reply changed the scene";
        EXPECT_TRUE(nextScene->children().empty()) << "the reply put something on the screen now running";
        // The message is put together only on failure, so the last effect is not asked for when
        // the list is unchanged and perhaps empty.
        EXPECT_EQ(audio_->effects.size(), effects) << "the reply played " << audio_->effects.back();
        EXPECT_EQ(audio_->music, music) << "the reply changed the music";
        const auto methods = hostMethods();
        EXPECT_EQ(std::count_if(methods.begin(), methods.end(),
                                [](const std::string& m) { return m.starts_with("Vibrate"); }),
                  0)
            << "the reply vibrated";
        // At most, not equal: actions that were already running may end during the second that
        // follows the reply.
        EXPECT_LE(actionsUnder(*gone), actions) << "the reply started actions on the screen that has gone";
        // Only the accepted reply carries a user document, and only the listed requests hand it to
        // the game state, so the coin check is limited to those.
        if (bad == Bad::AfterScreenGone && std::find(std::begin(kTakesUserDocument), std::end(kTakesUserDocument),
                                                     request.name) != std::end(kTakesUserDocument))
        {
            EXPECT_EQ(user().coin, 4321) << "the game state lost what the server did";
        }
        // The remaining checks tap on the request's own screen, which is no longer there.
        return;
    }

    done(badReply(bad, tag));
    // Long enough for a dialog or a follow-up request to come up before anything is looked at.
    run(3);
    if (request.sceneTarget == kTitle)
    {
        // The title's failures end in a dialog whose one button leaves the game, or in nothing, where Back leaves.
        EXPECT_EQ(ke::assertionCount(), assertionsBefore);
        EXPECT_FALSE(hasOverlay(*stage_->runningScene())) << "the loading overlay stayed";
        hostCalls();
        if (ke::Node* dialog = frontDialog(*stage_->runningScene()))
        {
            std::vector<ke::MenuItem*> items;
            visibleItems(*dialog, items);
            ASSERT_FALSE(items.empty());
            // Sent through a real tap, so this also fails if something invisible covers the
            // button.
            tapNode(*items.back());
        }
        else
            stage_->backPressed();
        run(0.5);
        const auto methods = hostMethods();
        EXPECT_TRUE(std::any_of(methods.begin(), methods.end(),
                                [](const std::string& m) { return m == "Terminate" || m.starts_with("ExitGame"); }))
            << "the title left no way out";
        return;
    }
    closeDialogs();
    // A story ends only after the player's touches. Each turn taps once and clears any dialog, and
    // the loop stops as soon as the story's node is gone. The limit of 120 turns keeps a story
    // that hangs from holding up the run.
    for (int i = 0; i < 120 && request.story && mainLayer()->childByTag(kDungeonStoryTag); ++i)
    {
        tap({640, 360});
        run(0.5);
        closeDialogs();
    }
    // Answers what is still held, such as the mail list behind an open mail box, and what closing
    // the dialogs has sent. These answers may bring up dialogs of their own, hence the second
    // closing.
    answerAllQuietly();
    closeDialogs();

    EXPECT_EQ(ke::assertionCount(), assertionsBefore);
    EXPECT_FALSE(hasOverlay(*stage_->runningScene())) << "the loading overlay stayed";
    // The busy state and the pop-up slot belong to this base class, so the checks below are the
    // same for the menu, the dungeon, the field and the union.
    auto* skeleton = dynamic_cast<SceneSkeleton*>(mainLayer());
    ASSERT_NE(skeleton, nullptr);

    std::vector<ke::MenuItem*> shown;
    visibleItems(*stage_->runningScene(), shown);
    // Searched from the end, because the item drawn last is the one that a tap would reach.
    auto pause = std::find_if(shown.rbegin(), shown.rend(), [](auto* item) { return item->tag() == kDungeonPause; });
    // If the failure has ended the fight there is no pause button, and the scene must then pass
    // the ordinary checks below like any other.
    if (request.inFight && pause != shown.rend())
    {
        // The fight goes on, and its pause button still pauses it.
        tapNode(**pause);
        run(0.2);
        EXPECT_TRUE(dynamic_cast<DungeonLayer&>(*skeleton).isPaused()) << "a tap on the pause button did nothing";
        return;
    }

    // A pop-up that the failure leaves open is the player's to close, with Back as with its close button.
    for (int i = 0; i < 3 && skeleton->isBusy() && !frontDialog(*stage_->runningScene()); ++i)
    {
        // Back is pressed only while the scene is busy and no dialog is in front, up to three
        // times for pop-ups that lie on one another. The wait lets each finish closing.
        stage_->backPressed();
        run(1);
    }
    // After its quiet answers the walk may be waiting for the next step, and being busy is then
    // correct. It must show a held request to the same page, or the scene is simply stuck.
    if (request.walksOn && skeleton->isBusy())
    {
        // The step was taken as one: the walk goes on to the next.
        EXPECT_TRUE(std::any_of(transport_->held.begin(), transport_->held.end(),
                                [&](const auto& h) { return h.request.url.ends_with(request.page); }))
            << "busy without walking on";
        return;
    }
    EXPECT_FALSE(skeleton->isBusy()) << "the scene stayed busy";
    EXPECT_EQ(frontDialog(*stage_->runningScene()), nullptr) << "a dialog stayed";

    // The scene's shop button still opens the shop.
    const int shopTag = request.sceneTarget == kSceneMainMenu  ? static_cast<int>(MenuTag::Shop)
                        : request.sceneTarget == kSceneDungeon ? int{kDungeonShop}
                        : request.sceneTarget == kUnion        ? int{kUnionShop}
                                                               : int{kFieldShop};
    // Collected anew, because the first list holds plain pointers, and pop-ups closed since then
    // may have taken their items with them.
    std::vector<ke::MenuItem*> items;
    visibleItems(*stage_->runningScene(), items);
    auto shop = std::find_if(items.rbegin(), items.rend(), [&](auto* item) { return item->tag() == shopTag; });
    ASSERT_NE(shop, items.rend()) << "no shop button to tap";
    tapNode(**shop);
    // The pop-up slot is read only after half a second, so the shop has time to open.
    run(0.5);
    EXPECT_NE(skeleton->popupInSlot(), nullptr) << "a tap on the shop button did nothing";
}

// Runs every request against every kind: 36 rows by 14 kinds make 504 tests. A new row or a new
// kind is picked up from the array sizes without a change here.
INSTANTIATE_TEST_SUITE_P(EveryRequest, BadRepliesTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kRequests))),
                                            ::testing::Range(0, static_cast<int>(std::size(kBadNames)))),
                         [](const auto& info) {
                             // Puts both names together, so row 0 with kind 0 is called
                             // UnionListNoConnection. The names must be unique as GoogleTest
                             // refuses duplicates, so two rows may not share one.
                             return std::string(kRequests[std::get<0>(info.param)].name) +
                                    kBadNames[std::get<1>(info.param)];
                         });
