// One table opens every screen of the game in both languages, off screen with real drawing, and fails on any
// assertion line (a missing picture or frame writes one). With KELVADORE_SCREEN_SHOTS naming a folder, each screen
// is also written there as a PNG to look at.

#include "Classes/App/TitleLayer.h"
#include "Classes/Bridge/Native.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Dungeon/DungeonListView.h"
#include "Classes/Dungeon/DungeonResult.h"
#include "Classes/Field/FieldLayer.h"
#include "Classes/HeroManage/CouponView.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/PostView.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/ReserveView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/ServListCell.h"
#include "Classes/Kit/SoundLayer.h"
#include "Classes/Kit/StatBar.h"
#include "Classes/Shop/ShopView.h"
#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"
#include "Classes/Story/CutsceneView.h"
#include "Classes/union/UnionBuffView.h"
#include "Classes/union/UnionGiveView.h"
#include "Classes/union/UnionLayer.h"
#include "Classes/union/UnionLevelView.h"
#include "Classes/union/UnionListView.h"
#include "Classes/union/UnionMakeView.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Hosts/Headless/Harness.h"
#include "Hosts/Headless/RecordingHost.h"
#include "Tests/Field/FieldFixture.h"
#include "Tests/HeroManage/HeroFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace
{
// One row of the table. The test calls seat before any scene exists, so the scene is built from
// that state, and calls open later with the running scene's main layer. Each row is run with a
// fresh UserData, so no row may count on what another one left behind.
struct Screen
{
    // Goes into the PNG's file name as it stands and into the test's name with the dashes taken
    // out. GoogleTest wants unique names of letters, digits and underscores there, so two rows
    // must differ in more than their dashes.
    const char* name;
    // One of the scene targets that the test body registers before it runs the scene. A row for a
    // further scene needs its own RegisterSceneTarget call there.
    int sceneTarget;
    // Makes the game state that the screen shows.
    std::function<void(UserData&)> seat;
    // Opens what the screen is, once its scene runs; nothing for the scene itself.
    std::function<void(ke::Node& mainLayer)> open;
};

// A player further on: three heroes, items of several tiers with their real names, gold and a cooldown.
void seatPlayerFurtherOn(UserData& u)
{
    // The fixture's player comes first, and the lines below overwrite parts of it. Called later,
    // it could undo them.
    herotest::SeatPlayer(u);
    u.coin = 1'284'500;
    u.cacheGrade = 9;
    u.guildenable = true;
    u.rouletteenable = true;
    u.gate_ending = 0;
    // Set from the clock at this moment and not as a fixed number, so the cooldown is still
    // running when the scene opens, on whatever day the test is run.
    u.battletime = UserData::deviceTime() + 75;
    // One level for each equip slot, read by slot number in the loop. With a seventh slot the loop
    // would read past the end, so the list has to grow along with kEquipSlots.
    const int levels[] = {12, 9, 4, 21, 5, 14};
    for (int d = 0; d < kEquipSlots; ++d)
    {
        _ItemData& item = u.items[d];
        item.level = levels[d];
        // The lookup uses the level just set, so name and icon belong to the new tier. When there
        // is no entry for that type and level, the item keeps the fixture's name and icon under
        // its new level.
        if (const _ItemBaseInfo* base = u.GetItemBaseInfo(item.type, item.level))
        {
            protocol::copyFixedText(item.name, base->name);
            protocol::copyFixedText(item.namekr, base->namekr);
            item.icon = base->icon;
        }
    }
    u.items[0].atkAdded = 24;
    u.items[3].lukAdded = 3;
    u.items[1].defAdded = 9;
    u.items[4].subicon = 2;
    // Starts at 1 because hero 0 is the pattern that the others are copied from.
    for (int s = 1; s < 3; ++s)
    {
        _HeroData& hero = u.heroes[s];
        // The whole hero is copied first and then told apart from hero 0. The other way round, the
        // copy would wipe out index, type and icon. For s = 2 the result is index kHeroIndex + 2,
        // type 2 and icon 3.
        hero = u.heroes[0];
        hero.index = herotest::kHeroIndex + s;
        hero.type = s;
        hero.icon = s + 1;
        // The active list holds the hero's index, not its place in the heroes array.
        u.activeHero[s] = hero.index;
    }
    u.heroCount = 3;
    // Given after the copies are made, so that hero 0 alone has this skill; moved above the loop,
    // it would be copied to the other two as well.
    u.heroes[0].skill[0].level = 1;
    u.heroes[0].skillName[0] = "Power Strike";
    u.heroes[0].skillNamekr[0] = "강타";
    // 1840 of 2300 is 80 percent, so the HP shown is neither full nor nearly gone, and the row
    // that asks about HP recovery starts from a hurt hero.
    u.nowHP = 1840;
    u.cacheBaseHp = 2300;
}

// A reply as the game server would have sent it.
ke::HttpResponse reply(std::string body)
{
    // The rows hand this straight to a completion handler, past the transport. It has to say
    // succeeded and 200 itself, since NoServer below leaves both at their defaults.
    ke::HttpResponse response;
    response.succeeded = true;
    response.status = 200;
    response.body = std::move(body);
    return response;
}

// One reply serves the power, union and notice tabs, so its parts have to agree. The own power
// rank 4 with 48210 is Aria's line in the power list, and the own union's rank 2 with 5120 is
// Dawnguard's line in the guild list. The notice is percent-encoded UTF-8, while the names stand
// as plain text.
constexpr const char* kBoardsReply = R"({"result":100,"ranking":{"myrank_power":4,"myscore_power":48210,
    "myrank_total":2,"myscore_guild":5120,"myguild_name":"Dawnguard","myguild_level":4,
    "notice":"%5B%EC%9D%B4%EB%B2%88%20%EC%A3%BC%5D%20%EB%8D%98%EC%A0%84%20%EA%B3%A8%EB%93%9C%202%EB%B0%B0%0A%0AThis%20week%3A%20double%20gold%20in%20every%20dungeon.",
    "power":[{"rank":1,"name":"Valkyrie","grade":12,"score":98200},{"rank":2,"name":"검은늑대","grade":11,"score":87450},
             {"rank":3,"name":"Ironhide","grade":10,"score":61030},{"rank":4,"name":"Aria","grade":9,"score":48210},
             {"rank":5,"name":"별빛기사","grade":9,"score":45500},{"rank":6,"name":"Thorn","grade":8,"score":40120},
             {"rank":7,"name":"Mirae","grade":7,"score":33800},{"rank":8,"name":"Grimholt","grade":6,"score":29950},
             {"rank":9,"name":"하늘검","grade":5,"score":21010},{"rank":10,"name":"Quill","grade":4,"score":15300}],
    "guild":[{"rank":1,"name":"Red Keep","grade":7,"score":9100},{"rank":2,"name":"Dawnguard","grade":4,"score":5120},
             {"rank":3,"name":"바람의 언덕","grade":3,"score":2400}]}})";

// The five letters differ on purpose in form: item types 0 to 4, texts with and without percent
// escapes, and Korean text in the first two alone. A Korean run therefore also shows letters that
// have nothing but msg.
constexpr const char* kMailReply = R"({"PostList":[
    {"id":1,"sender":"GM","msg":"Welcome%20back%2C%20hero!","msgkr":"%EB%8F%8C%EC%95%84%EC%98%A4%EC%8B%A0%20%EA%B2%83%EC%9D%84%20%ED%99%98%EC%98%81%ED%95%A9%EB%8B%88%EB%8B%A4!","item_type":1,"item_count":5000},
    {"id":2,"sender":"Event","msg":"Lucky pockets for the weekend","msgkr":"%EC%A3%BC%EB%A7%90%20%EB%B3%B5%EC%A3%BC%EB%A8%B8%EB%8B%88","item_type":2,"item_count":3},
    {"id":3,"sender":"Coupon","msg":"WELCOME coupon","item_type":3,"item_count":2},
    {"id":4,"sender":"Coupon","msg":"WELCOME coupon","item_type":4,"item_count":2},
    {"id":5,"sender":"Notice","msg":"Server maintenance on Thursday","item_type":0,"item_count":0}]})";

// The player further on, with the first dungeons listed: two open, one locked by the first's clear, one by rank.
void seatDungeons(UserData& u)
{
    seatPlayerFurtherOn(u);
    u.tutorial_mode = 5;
    u.username = "Aria";
    u.aadelay = 0.8f;
    // Each row is the dungeon's index, its progress, whether it can be played, and the reason and
    // value for a closed one. {4, 0, 0, 2, 30} is dungeon 4 with no progress, closed for reason 2
    // with value 30.
    const struct
    {
        int index;
        int progress;
        int playable;
        int reason;
        int value;
    } rows[] = {{1, 7, 1, 0, 0}, {2, 0, 1, 0, 0}, {3, 0, 0, 1, 2}, {4, 0, 0, 2, 30}};
    for (const auto& row : rows)
    {
        // Picked by the dungeon's own index, which starts at 1 here, and not by the row's place in
        // the list.
        _DungeonBaseInfo& d = u.dungeons[row.index];
        d.show_enabled = 1;
        d.play_enabled = row.playable;
        d.progress = row.progress;
        d.play_enabled_reason = row.reason;
        d.play_enabled_value = row.value;
        d.nameColorR = d.nameColorG = d.nameColorB = -1;
    }
    // The monster is already hurt, 61 of 88 HP or about 69 percent, so a bar drawn from these
    // numbers is partly filled.
    _DungeonMobState& rat = u.dungeonMobs[1];
    rat.enemyIndex = 1;
    rat.maxHP = 88;
    rat.nowHP = 61;
    rat.atkdelay = 3;
}

// The union scene with the replies the game server gives: the browser's unions, and the own union with its
// members and buffs. The names hold Korean, quotes, "%", "&" and "%s", escaped as the server sends them so that
// percent-decoding the reply leaves them whole.
constexpr const char* kUnionBrowserReply = R"({"result":100,"Guilds":[
    {"index":1,"name":"Red Keep","masterName":"Valkyrie","introduce":"Only the brave.","level":4,"point":9100,
     "nowMember":12,"maxMember":12,"opened":1,"avrLevel":31,"avrGrade":9,"myguild":0},
    {"index":2,"name":"바람의 언덕","masterName":"하늘검","introduce":"같이 성장해요","level":2,"point":2400,
     "nowMember":5,"maxMember":10,"opened":1,"avrLevel":14,"avrGrade":5,"myguild":0},
    {"index":3,"name":"Ironhide","masterName":"Thorn","introduce":"Closed for now","level":1,"point":800,
     "nowMember":3,"maxMember":10,"opened":0,"avrLevel":9,"avrGrade":3,"myguild":0}]})";

// Has to agree with unionReply: guild 3 is the index of the union it describes, and Aria is the
// name of its member 42.
void seatUnionMember(UserData& u)
{
    seatPlayerFurtherOn(u);
    u.guild = 3;
    u.username = "Aria";
}

std::string unionReply(int master)
{
    // Read once, so all times in the reply share one base. The two buffs end 5400 and 7200 after
    // it, and three members were last seen at it, 600 before it and 9000 before it. The fourth has
    // a plain 0 in place of a time.
    const int now = UserData::getInstance().getTime();
    return fmt::format(
        R"({{"result":100,"UserData":{{"guild":3}},"Guilds":[{{"index":3,"name":"새벽 \"Dawn\" 100\u0025 & \u0025s",
        "masterName":"Aria","master":{},"myguild":1,"level":2,"point":5120,"nowMember":4,"maxMember":12,"opened":1,
        "stCoin":1250000,"introduce":"매일 21시 연맹 던전! \"Go\" & win",
        "rank":2,"hpoint":9100,"hname":"Red Keep","buff1":{},"buff1_type":1,"buff1_value":10,
        "buff6":{},"buff6_type":6,"buff6_value":20}}],"GuildMembers":[
        {{"index":42,"name":"Aria","introduce":"안녕 \u0025s","lastconnect":{},"level":34,"grade":9,"giveCoin":800000}},
        {{"index":43,"name":"검은늑대","introduce":"\"Night\" & day","lastconnect":{},"level":29,"grade":7,"giveCoin":300000}},
        {{"index":44,"name":"Quill","introduce":"","lastconnect":{},"level":12,"grade":4,"giveCoin":150000}},
        {{"index":45,"name":"Mirae","introduce":"Hi!","lastconnect":0,"level":8,"grade":2,"giveCoin":0}}]}})",
        master, now + 5400, now + 7200, now, now - 600, now - 9000);
}

// Puts the scene into the state that follows a good server reply and hands it back, so a row can
// go on from there in one expression. The cast is to a reference, so a layer of another type
// throws std::bad_cast instead of giving a null pointer.
UnionLayer& unionWith(ke::Node& layer, int master)
{
    auto& scene = dynamic_cast<UnionLayer&>(layer);
    scene.OnProcessCompleted(reply(unionReply(master)));
    return scene;
}

// In the cellar; what a screen shows after that is given a moment to arrive, as the pictures fade in.
// The field war under way: a cooldown running, a notice on the ticker and the beta mark.
void seatFieldWar(UserData& u)
{
    fieldtest::SeatField(u);
    u.coin = 1'284'500;
    u.fieldisbeta = 1;
    // The cooldown is set on getTime(), as is the territory's next attack below, while the notice
    // is stamped with deviceTime(). The two clocks are separate calls, so keep each field on its
    // own.
    u.battletimefield = u.getTime() + 135;
    u.territories[fieldtest::kVillage].next_attack_time = u.getTime() + 1500;
    u.lastNoticeId = 3;
    // Stamped with the present moment, so the notice counts as just arrived when the scene opens.
    u.lastNoticeTime = UserData::deviceTime();
    u.noticeType = 99;
    u.noticeText = "Valkyrie took the Warlord's Keep!";
}

FieldLayer& fieldWar(ke::Node& layer)
{
    return dynamic_cast<FieldLayer&>(layer);
}

// Goes into dungeon 1, which seatDungeons lists as open with progress 7. Rows that use this
// helper, or inAFight below, therefore have to be seated with seatDungeons.
DungeonLayer& dungeonIn(ke::Node& layer)
{
    auto& dungeon = dynamic_cast<DungeonLayer&>(layer);
    dungeon.openDungeon(1);
    return dungeon;
}

// In the cellar, facing its monster once it has faded in.
DungeonLayer& inAFight(ke::Node& layer)
{
    DungeonLayer& dungeon = dungeonIn(layer);
    dungeon.CreateEnemy();
    // The open functions are given no more than the layer, so they move time on through the global
    // stage. These 1.6 seconds come on top of the half second that the test itself adds before it
    // draws.
    ke::stage().step(1.6f);
    return dungeon;
}

// The gate's ending, played frame by frame to the given second.
void intoTheEnding(ke::Node& layer, int seconds)
{
    // Time goes by in steps of a sixtieth and not in one leap, so the scene is updated in between
    // as it would be in play. 15 seconds make 900 steps and 42 seconds make 2520.
    dynamic_cast<DungeonLayer&>(layer).CutsceneBox(kCutsceneGateEnding);
    for (int frame = 0; frame < seconds * 60; ++frame)
        ke::stage().step(1.0f / 60);
}

// The union pop-ups: a player without a union who may found one, and the master with the union's money to spend.
void seatFounder(UserData& u)
{
    // The player further on first, then guild back to 0, which stands for having no union. The
    // rows that found or join a union both start from here.
    seatPlayerFurtherOn(u);
    u.guild = 0;
    u.guildprice = 100000;
    u.guildregistprice = 1000;
}

// In contrast to unionWith, this feeds no reply, so the player stays without a union, as the
// founding pop-ups need it.
UnionLayer& unionScene(ke::Node& layer)
{
    return dynamic_cast<UnionLayer&>(layer);
}

// The first offer is the odd one out, with enable 0 and an end time; the other four have enable 1
// and none. idx runs from 0 to 4 while type goes 1, 2, 3, 5, 6, so the two cannot be swapped
// unnoticed. The pieces join into one format string, which is why braces are doubled in every one
// of them, with or without a placeholder.
std::string buffOffersReply()
{
    // 5 * 3600 + 12 * 60 is 18720, that is 5 hours and 12 minutes from now. Being relative, it
    // lies ahead whenever the test runs.
    const int ends = UserData::getInstance().getTime() + 5 * 3600 + 12 * 60;
    return fmt::format(
        R"({{"result":120,"buff":[)"
        R"({{"idx":0,"type":1,"value":5,"message":"Attack +5%","messagekr":"공격력 +5%","enable":0,"endtime":{},)"
        R"("coin":50000,"length":24}},)"
        R"({{"idx":1,"type":2,"value":5,"message":"Defence +5%","messagekr":"방어력 +5%","enable":1,"coin":50000,)"
        R"("length":24}},)"
        R"({{"idx":2,"type":3,"value":5,"message":"Agility +5%","messagekr":"민첩 +5%","enable":1,"coin":80000,)"
        R"("length":49}},)"
        R"({{"idx":3,"type":5,"value":10,"message":"Experience +10%","messagekr":"경험치 +10%","enable":1,)"
        R"("coin":300000,"length":168}},)"
        R"({{"idx":4,"type":6,"value":10,"message":"Gold +10%","messagekr":"골드 +10%","enable":1,"coin":1500000,)"
        R"("length":193}}]}})",
        ends);
}

// An upgrade or enchant answered, and the 1.4 s of forging over at once: the outcome as the player then sees it.
void reinforced(ke::Node& layer, bool upgrade, const std::string& member)
{
    auto& menu = dynamic_cast<HeroLayer&>(layer);
    // The item is chosen before the answer is handed in, as a player would have chosen it before
    // asking for the upgrade.
    menu.selectWeapon(0);
    // The member is the JSON value put under the key of the action. An upgrade with {"success":3}
    // becomes {"result":100,"upgrade":{"success":3}}.
    const std::string body =
        R"({"result":100,")" + std::string(upgrade ? "upgrade" : "enchant") + R"(":)" + member + "}";
    if (upgrade)
        menu.OnUpgradeCompleted(reply(body));
    else
        menu.OnEnchantCompleted(reply(body));
    // The forging picture is known by its depth 11 and its file name, and its end handler is
    // called by hand in place of waiting. The return matters: the handler may change the list of
    // children, and leaving at once means that the loop does not go on over a changed list. If no
    // child fits, nothing is ended and the menu stays as the completion handler left it.
    for (const auto& child : menu.children())
        if (child->z() == 11 && child->picture() == "Images/effect/enf_1.png")
            return upgrade ? menu.endEffect_enf(child.get()) : menu.endEffect_enc(child.get());
}

// A cut-scene over the main menu, as the dungeon puts it.
CutsceneView& openCutscene(ke::Node& layer)
{
    auto story = CutsceneView::create();
    // The reference is taken before the pointer is moved into the layer, since story is empty
    // afterwards. It stays good for as long as the layer keeps the view as its child.
    CutsceneView& view = *story;
    layer.addChild(std::move(story), 10019, 1010);
    return view;
}

// The test finds a row by its place here, and its name keeps the reports readable when rows are
// put in between. A null open means that the scene as it comes up is the screen. An ASSERT inside
// an open function marks the test as failed but leaves just that function, so the test body still
// steps, draws and cleans up.
const Screen kScreens[] = {
    {"main-menu", kSceneMainMenu, herotest::SeatPlayer, nullptr},
    {"main-menu-further-on", kSceneMainMenu, seatPlayerFurtherOn, nullptr},
    {"main-menu-item-chosen", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).selectWeapon(0); }},
    {"main-menu-summon-question", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).selectHero(4); }},
    {"main-menu-mail-notice", kSceneMainMenu,
     [](UserData& u)
     {
         herotest::SeatPlayer(u);
         u.unreadMessage = true;
     },
     nullptr},
    {"main-menu-tutorial", kSceneMainMenu,
     [](UserData& u)
     {
         herotest::SeatPlayer(u);
         u.tutorial_mode = 0;
     },
     nullptr},
    // Upgrades and enchants played back.
    {"forging", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         // The same answer as in the upgrade-success row, but the effect is not ended by hand. The
         // test adds 0.5 seconds before it draws, less than the 1.4 seconds of forging, so the
         // picture shows the work still going on.
         auto& menu = dynamic_cast<HeroLayer&>(layer);
         menu.selectWeapon(0);
         menu.OnUpgradeCompleted(reply(R"({"result":100,"upgrade":{"success":3}})"));
     }},
    {"upgrade-success", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { reinforced(layer, true, R"({"success":3})"); }},
    {"upgrade-great-success", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { reinforced(layer, true, R"({"success":5})"); }},
    {"upgrade-failure", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { reinforced(layer, true, R"({"success":0})"); }},
    {"upgrade-reset", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { reinforced(layer, true, R"({"success":2})"); }},
    {"upgrade-not-enough-gold", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { reinforced(layer, true, R"({"success":-1})"); }},
    {"enchant-all-bonuses", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         // All five bonuses are above zero, so each has something to show. The icon is that of the
         // item seated in slot 0, and level 12 is that item's level too, so the result fits what
         // was put in.
         reinforced(layer, false,
                    fmt::format(R"({{"success":5,"resultItem":{{"index":101,"type":0,"level":12,"icon":{},)"
                                R"("atkAdded":30,"defAdded":12,"spdAdded":8,"lukAdded":5,"hpAdded":120}}}})",
                                UserData::getInstance().items[0].icon));
     }},
    {"enchant-refused", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { reinforced(layer, false, R"({"success":-11})"); }},
    {"hp-recovery-question", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).ChargeHP(); }},
    // The main menu's own pop-ups.
    {"hero-skills", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).HeroSkillBox(); }},
    {"gate-pieces", kSceneMainMenu,
     [](UserData& u)
     {
         seatPlayerFurtherOn(u);
         // Gives the counts 0, 2, 4, 1, 3 and then the same again from the sixth piece on, so
         // pieces not yet found appear next to ones held several times.
         for (int i = 0; i < kGatePieces; ++i)
             u.gatePieces[i] = i * 7 % 5;
     },
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).GateBox(); }},
    {"mission", kSceneMainMenu,
     [](UserData& u)
     {
         seatPlayerFurtherOn(u);
         // Overrides the 0 from the seating above. The two numbers below make 400 of 1000, a
         // mission at 40 percent.
         u.gate_ending = 1;
         u.ep2_open = 400;
         u.ep2_max = 1000;
     },
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).MissionBox(); }},
    {"starter-kit", kSceneMainMenu,
     [](UserData& u)
     {
         herotest::SeatPlayer(u);
         // This row has nothing to open, so the scene has to act on these two values by itself
         // when it comes up.
         u.starterkit = 1;
         u.launch_total = 1;
     },
     nullptr},
    {"reserve", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         auto view = ke::Node::make<ReserveView>();
         // The view is made and set up in two steps. It goes into the layer only when the second
         // step succeeds, so a view that failed to set up is not drawn.
         ASSERT_TRUE(view->initWithLayer(&dynamic_cast<HeroLayer&>(layer)));
         layer.addChild(std::move(view), 53, kHeroPopupTag);
     }},
    // The pop-up services, with the replies a server would give.
    {"leader-boards", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         dynamic_cast<HeroLayer&>(layer).RankingCallback(kTabPower);
         // The callback has put the view in the menu's pop-up slot, and the tag is how to get at
         // it. The reply is then given to the view's own handler, as if the server had sent it.
         auto* view = layer.childByTag<RankingView>(kMainMenuPopupSlotTag);
         ASSERT_NE(view, nullptr);
         view->OnMovRankingCompleted(reply(kBoardsReply));
     }},
    {"leader-boards-union", kSceneMainMenu,
     [](UserData& u)
     {
         seatPlayerFurtherOn(u);
         // Puts the player into a union, to go with the own union's standing that the shared reply
         // carries.
         u.guild = 3;
     },
     [](ke::Node& layer)
     {
         dynamic_cast<HeroLayer&>(layer).RankingCallback(kTabUnion);
         layer.childByTag<RankingView>(kMainMenuPopupSlotTag)->OnMovRankingCompleted(reply(kBoardsReply));
     }},
    {"leader-boards-notice", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         dynamic_cast<HeroLayer&>(layer).RankingCallback(kTabNotice);
         layer.childByTag<RankingView>(kMainMenuPopupSlotTag)->OnMovRankingCompleted(reply(kBoardsReply));
     }},
    {"leader-boards-loading", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).RankingCallback(kTabLevel); }},
    {"weekly-notice", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         auto view = ke::Node::make<NoticeView>();
         ASSERT_TRUE(view->initWithLayer(&layer));
         // Kept before the view is moved into the layer, because the reply is given to it after
         // that and the owning pointer is empty by then.
         NoticeView* notice = view.get();
         view->setScale(1.1f);
         layer.addChild(std::move(view), 16, kScenePopupSlotTag);
         notice->OnMovNoticeCompleted(reply(R"({"result":100,"weeknotice":{"notice1":
            "Field%20war%20this%20week%3A%0A-%20Territories%201%20to%205%20open%0A-%20Double%20points%20on%20Sunday"}})"));
     }},
    {"coupon", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).CouponCallback(nullptr); }},
    {"coupon-question", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         dynamic_cast<HeroLayer&>(layer).CouponCallback(nullptr);
         auto* coupon = layer.childByTag<CouponView>(kMainMenuPopupSlotTag);
         ASSERT_NE(coupon, nullptr);
         // The code is typed in first, since confirming works on what the box holds. The row stops
         // at the question, and no button is pressed.
         coupon->editBox()->setString("KELVA2026WELCOME");
         coupon->ConfirmCouponInput();
     }},
    {"mail", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         dynamic_cast<HeroLayer&>(layer).PostBox();
         auto* mail = layer.childByTag<PostView>(kHeroPopupTag);
         ASSERT_NE(mail, nullptr);
         // Takes the bare JSON text, in contrast to the other services here, which are handed a
         // whole response.
         mail->readPostList(kMailReply);
     }},
    {"mail-empty", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         dynamic_cast<HeroLayer&>(layer).PostBox();
         layer.childByTag<PostView>(kHeroPopupTag)->readPostList(R"({"PostList":[]})");
     }},
    {"coin-shop", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).CoinShopCallback(nullptr); }},
    {"coin-shop-outcome", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         auto& menu = dynamic_cast<HeroLayer&>(layer);
         menu.CoinShopCallback(nullptr);
         auto* shop = dynamic_cast<ShopView*>(menu.popupInSlot(kPopupShop));
         ASSERT_NE(shop, nullptr);
         // The text comes from JudgeCharge for a given outcome, so the message can be shown
         // without a purchase being made.
         shop->MessageBox(JudgeCharge(true, kChargeStarterKitOnce, UserData::isKorean()).message);
     }},
    {"roulette", kSceneMainMenu,
     [](UserData& u)
     {
         seatPlayerFurtherOn(u);
         u.rouletteticket = 7;
     },
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).RouletteBox(); }},
    {"roulette-pack-question", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         auto& menu = dynamic_cast<HeroLayer&>(layer);
         menu.RouletteBox();
         menu.childByTag<RouletteView>(kRouletteTag)->buyRoulette(3);
     }},
    {"roulette-empty", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         auto& menu = dynamic_cast<HeroLayer&>(layer);
         menu.RouletteBox();
         menu.childByTag<RouletteView>(kRouletteTag)->startRoulette(0);
     }},
    {"options", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { dynamic_cast<HeroLayer&>(layer).SettingCallback(nullptr); }},
    {"dungeon-list", kSceneDungeon, seatDungeons,
     [](ke::Node& layer) { layer.childByTag<DungeonListView>(kDungeonListTag)->readDungeonList(R"({"result":100})"); }},
    {"dungeon-walk", kSceneDungeon, seatDungeons, [](ke::Node& layer) { dungeonIn(layer); }},
    // The dungeon's own shop and boards, at the dungeon's scale and depth.
    {"dungeon-coin-shop", kSceneDungeon, seatDungeons,
     [](ke::Node& layer) { dynamic_cast<DungeonLayer&>(layer).CoinShopCallback(nullptr); }},
    {"dungeon-leader-boards", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         auto& dungeon = dynamic_cast<DungeonLayer&>(layer);
         dungeon.RankingCallback(kTabLevel);
         // The dungeon's boards are looked up by their slot and not by a tag. The cast gives null
         // for an empty slot as well as for a pop-up of another kind, and the next line stops on
         // either.
         auto* view = dynamic_cast<RankingView*>(dungeon.popupInSlot(kPopupSceneRanking));
         ASSERT_NE(view, nullptr);
         view->OnMovRankingCompleted(reply(kBoardsReply));
     }},
    {"dungeon-encounter", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         dungeonIn(layer).CreateEnemy();
         // With the half second that the test adds before drawing, the picture is taken 1.7
         // seconds after the monster was made.
         ke::stage().step(1.2f);
     }},
    {"dungeon-reward", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         dungeonIn(layer).playEffect_item(1, 1500);
         ke::stage().step(1.0f);
     }},
    {"dungeon-gate-piece", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         dungeonIn(layer).playEffect_item(8, 17);
         ke::stage().step(1.0f);
     }},
    {"dungeon-union-damage", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         // The document is gone when this function returns, before the test lets its last half
         // second pass, so nothing on screen may go on pointing into it. The entries mix a long
         // name with a short one and large damage with small, and the first alone carries a
         // userindex.
         rapidjson::Document list;
         protocol::parseJson(R"([{"cacheName":"Aria","damage":18250,"userindex":42},)"
                             R"({"cacheName":"Brassmarrow Vanguard","damage":9120},{"cacheName":"Ilsa","damage":40}])",
                             list);
         dungeonIn(layer).ShowGuildDamage(list, GuildDamageStyle::Walk);
     }},
    // The union scene: the browser, a member's and the master's panel, and the questions it asks.
    {"union-browser", kSceneUnion, seatPlayerFurtherOn,
     [](ke::Node&)
     {
         // The browser is not opened here: for a player with no union reply, the scene is expected
         // to have it up already. The check catches the case that it has not.
         auto* browser = UnionListView::instance();
         ASSERT_NE(browser, nullptr);
         browser->readUnionList(kUnionBrowserReply);
     }},
    {"union-member", kSceneUnion, seatUnionMember, [](ke::Node& layer) { unionWith(layer, 43); }},
    {"union-master", kSceneUnion, seatUnionMember, [](ke::Node& layer) { unionWith(layer, 42); }},
    {"union-expel-question", kSceneUnion, seatUnionMember,
     [](ke::Node& layer)
     {
         UnionLayer& scene = unionWith(layer, 42);
         // 43 is the member whose name the question holds, so target and text belong together. The
         // callbacks are merely attached, and no button is pressed, so nobody is expelled.
         scene.setJoinTarget(43);
         scene.MessageDialogBoxWithCallback("검은늑대 님을 정말 연맹에서 추방하시겠습니까?",
                                            CallWithNode(&scene, &UnionLayer::OnMDUnionForceSignoutButton),
                                            CallWithNode(&scene, &UnionLayer::OnMessageDialogBoxCancelButton));
     }},
    {"union-title", kSceneUnion, seatUnionMember,
     [](ke::Node& layer) { unionWith(layer, 42).showTitle("새벽 \"Dawn\" 100% & %s"); }},
    {"union-refusal", kSceneUnion, seatUnionMember,
     [](ke::Node& layer)
     {
         UnionLayer& scene = unionWith(layer, 42);
         // The refusal arrives after a good reply, so it is shown over a filled panel, as when a
         // master's request is turned down.
         scene.OnManageCompleted(reply(R"({"result":640})"));
     }},
    // The union's pop-ups, with the replies the game server gives.
    {"union-join-question", kSceneUnion, seatFounder,
     [](ke::Node&)
     {
         UnionListView* browser = UnionListView::instance();
         ASSERT_NE(browser, nullptr);
         browser->readUnionList(kUnionBrowserReply);
         // Rows count from 0, so this is the second union of the reply. It is the one that can be
         // joined: it is open and has 5 of 10 members, while the first is full with 12 of 12 and
         // the third is closed.
         dynamic_cast<UnionListViewCell&>(*browser->table()->cellAtIndex(1)).OnUnionListButton(nullptr);
     }},
    {"union-found", kSceneUnion, seatFounder, [](ke::Node& layer) { unionScene(layer).UnionMakeBox(); }},
    {"union-found-question", kSceneUnion, seatFounder,
     [](ke::Node& layer)
     {
         unionScene(layer).UnionMakeBox();
         // Lets one frame pass between opening the pop-up and asking for its instance, so that it
         // is on the stage before it is used. The other union pop-ups that are filled here do the
         // same.
         ke::stage().step(1.0f / 60);
         UnionMakeView* make = UnionMakeView::instance();
         ASSERT_NE(make, nullptr);
         // Quotes, an ampersand, a %s and a percent sign go into the name, so the question shows
         // it whole only if the name is never taken for a format string.
         make->editBox()->setString("별빛 \"%s\" & 50%");
         make->ConfirmUnionMake();
     }},
    {"union-donate", kSceneUnion, seatUnionMember, [](ke::Node& layer) { unionWith(layer, 42).UnionGiveBox(); }},
    {"union-donate-question", kSceneUnion, seatUnionMember,
     [](ke::Node& layer)
     {
         unionWith(layer, 42).UnionGiveBox();
         ke::stage().step(1.0f / 60);
         UnionGiveView* give = UnionGiveView::instance();
         ASSERT_NE(give, nullptr);
         // The question is built from what the box holds when it opens, since nothing is typed in.
         // The donation itself would follow from the button, which is not pressed.
         give->MessageDialogBoxWithCallback(DonationQuestion(give->editBox()->string(), UserData::isKorean()),
                                            &UnionGiveView::OnMessageBoxUnionGiveButton,
                                            &UnionGiveView::OnMessageBoxOkButton);
     }},
    {"union-level", kSceneUnion, seatUnionMember,
     [](ke::Node& layer)
     {
         unionWith(layer, 42).UnionLevelBox();
         ke::stage().step(1.0f / 60);
         // This pop-up is given result 110 and the buff one 120, not the 100 that the scene's own
         // reply carries. Each view has its own codes, so they cannot be exchanged.
         UnionLevelView::instance()->OnMovUnionLevelCompleted(
             reply(R"({"result":110,"level":4,"coin":250000,"abp":0,"pup":0,"message":"Up to 30 members",)"
                   R"("messagekr":"최대 인원 30명"})"));
     }},
    {"union-buffs", kSceneUnion, seatUnionMember,
     [](ke::Node& layer)
     {
         unionWith(layer, 42).UnionBuffBox();
         ke::stage().step(1.0f / 60);
         UnionBuffView::instance()->OnMovUnionBuffCompleted(reply(buffOffersReply()));
     }},
    {"field-war", kSceneField, seatFieldWar, nullptr},
    {"field-war-instant-question", kSceneField, seatFieldWar,
     [](ke::Node& layer) { fieldWar(layer).attack(fieldtest::kVillage, false); }},
    {"field-war-cannot-battle", kSceneField,
     [](UserData& u)
     {
         seatFieldWar(u);
         // The sole difference from the row before, which makes the same attack with 1,284,500
         // coins and gets the question in place of the refusal.
         u.coin = 900;
     },
     [](ke::Node& layer) { fieldWar(layer).attack(fieldtest::kVillage, false); }},
    {"field-war-script", kSceneField, seatFieldWar, [](ke::Node& layer) { fieldWar(layer).StartQuestDialogBox(0); }},
    {"field-war-grade", kSceneField,
     [](UserData& u)
     {
         seatFieldWar(u);
         u.cacheGrade = 2;
     },
     [](ke::Node& layer)
     {
         // Set once the scene is running and not in the seating, so the scene comes up on the
         // fixture's field and the new value counts just for the step to the next stage.
         UserData::getInstance().fieldidx = 1;
         fieldWar(layer).openNextStage();
     }},
    {"field-war-week-over", kSceneField, seatFieldWar,
     [](ke::Node& layer) { fieldWar(layer).OnProcessCompleted(reply(R"({"result":951})")); }},
    {"field-war-result", kSceneField, seatFieldWar, [](ke::Node& layer) { fieldWar(layer).ResultBox(); }},
    {"field-war-shop", kSceneField, seatFieldWar, [](ke::Node& layer) { fieldWar(layer).CoinShopCallback(); }},
    {"field-war-boards", kSceneField, seatFieldWar,
     [](ke::Node& layer)
     {
         fieldWar(layer).RankingCallback();
         layer.childByTag<RankingView>(kScenePopupSlotTag)->OnMovRankingCompleted(reply(kBoardsReply));
     }},
    {"field-war-notice", kSceneField, seatFieldWar,
     [](ke::Node& layer)
     {
         fieldWar(layer).NoticeCallback();
         // Carries the notice in both languages, so each run has its own text. The weekly-notice
         // row gives notice1 alone and so shows what a Korean player sees without a Korean text.
         layer.childByTag<NoticeView>(kScenePopupSlotTag)
             ->OnMovNoticeCompleted(reply(
                 R"({"result":100,"weeknotice":{"notice1":"This%20week%3A%20the%20Ashen%20Plains.","notice1kr":"%EC%9D%B4%EB%B2%88%20%EC%A3%BC%3A%20%EC%9E%BF%EB%B9%9B%20%ED%8F%89%EC%9B%90."}})"));
     }},
    {"dungeon-heal-question", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         DungeonLayer& dungeon = inAFight(layer);
         // Taken off after the fight has begun: 1840 less 300 leaves 1540 of 2300, so there is
         // something to heal when the question is asked.
         UserData::getInstance().nowHP -= 300;
         dungeon.DungeonHeal();
     }},
    {"dungeon-pause", kSceneDungeon, seatDungeons, [](ke::Node& layer) { inAFight(layer).onBack(); }},
    {"dungeon-rank-up", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         inAFight(layer).playEffect_lvup(1200);
         ke::stage().step(0.6f);
     }},
    {"dungeon-defeat", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         inAFight(layer).playEffect_defeat();
         ke::stage().step(1.0f);
     }},
    {"dungeon-defeat-message", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         // The same defeat as in the row above, looked at later: 2.5 and the closing 0.5 seconds
         // make 3.0, against 1.5 there. The message comes up between the two.
         inAFight(layer).playEffect_defeat();
         ke::stage().step(2.5f);
     }},
    {"dungeon-time-over", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         // Uses dungeonIn and not inAFight, so the time runs out while walking, with no monster
         // made by this row.
         dungeonIn(layer).playEffect_timeover();
         ke::stage().step(1.0f);
     }},
    {"dungeon-result", kSceneDungeon, seatDungeons,
     [](ke::Node& layer)
     {
         DungeonLayer& dungeon = dungeonIn(layer);
         // As the scene makes it after a clear, with what the last reply paid.
         auto result = DungeonResult::create(1, CallWithNode(&dungeon, &DungeonLayer::OnResultBoxOkButton));
         // Checked before the reward is set, as a null result would otherwise be used on the next
         // line.
         ASSERT_NE(result, nullptr);
         result->setReward(660, 110, 0, 1, 1, 0, 1);
         const ke::Size win = ke::stage().winSize();
         result->setPosition(win.width / 2, win.height / 2);
         layer.addChild(result, 19, kDungeonResultTag);
     }},
    // No login host answers: the title says it cannot connect, with the community button in Korean.
    {"title-cannot-connect", kSceneTitle, herotest::SeatPlayer, nullptr},
    {"gate-ending", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer) { openCutscene(layer).startCutscene(kCutsceneGateEnding); }},
    {"gate-ending-reward", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         CutsceneView& story = openCutscene(layer);
         story.startCutscene(kCutsceneGateEnding);
         // The reply comes before the way back is pressed, so the reward of 5000 is known by the
         // time the story is cut short.
         story.OnCutsceneCompleted(reply(R"({"result":100,"rcoin":5000})"));
         story.onBack();
     }},
    // The ending once every gate piece is found: the evil's last spell, then the sealed sword.
    {"gate-ending-last-spell", kSceneDungeon, seatDungeons, [](ke::Node& layer) { intoTheEnding(layer, 15); }},
    {"gate-ending-sealed-sword", kSceneDungeon, seatDungeons, [](ke::Node& layer) { intoTheEnding(layer, 42); }},
    // The kit's spare widgets, which no screen opens, laid over the main menu.
    {"sound-switches", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         auto sound = ke::Node::make<SoundLayer>();
         sound->setPosition(640, 360);
         layer.addChild(std::move(sound), 60);
     }},
    {"status-bar", kSceneMainMenu, seatPlayerFurtherOn,
     [](ke::Node& layer)
     {
         auto bar = ke::Node::make<StatBar>();
         bar->setPosition(520, 620);
         bar->setScale(2);
         layer.addChild(std::move(bar), 60);
     }},
    {"server-row", kSceneMainMenu, herotest::SeatPlayer,
     [](ke::Node& layer)
     {
         auto cell = ServListCell::create(nullptr);
         // A local that ends with this function, while the cell is drawn afterwards. What the cell
         // shows therefore has to be taken over in SetServer.
         _ServerListItem server;
         server.name = "World 1";
         server.namekr = "월드 1";
         server.status = 1;
         cell->SetServer(server);
         cell->setPosition(530, 330);
         layer.addChild(std::move(cell), 60);
     }},
};

// Answers for the device in place of a real one. The korean flag changes nothing but the client
// type, 1 or 31, and the device language stays English in both cases, so the client type is what
// decides the language of the screens.
class LanguageHost final : public StateHost
{
public:
    int clientType() override { return korean ? 1 : 31; }
    std::string guestKey() override { return "guest-0001"; }
    std::string accountId() override { return "EMPTY"; }
    std::string accountName() override { return ""; }
    std::string pushKey() override { return ""; }
    int deviceLanguage() override { return kLanguageEnglish; }
    bool korean = false;
};

// No server answers: the screens are looked at as they are without any reply.
class NoServer final : public ke::HttpTransport
{
public:
    // Calls done before it returns, so a caller gets its answer while still inside its own
    // request. The tag is carried over so that the answer can be matched to the request, and the
    // success flag stays at its default.
    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override
    {
        ke::HttpResponse response;
        response.tag = request.tag;
        done(std::move(response));
    }
    // Nothing can be pending here, since each request is finished within start.
    void shutdown() override {}
};
} // namespace

// The parameter is the row's place in kScreens and whether the run is in Korean.
class ScreensTest : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

// Sets up hosts, harness and player state, runs the row's scene through the loading scene, opens
// the screen, draws it, and compares the count of assertion lines before and after. The order
// holds throughout: the state must be there before the scene is built, and the scene must be
// running before open is called.
TEST_P(ScreensTest, OpensWithoutAnAssertionLine)
{
    const auto [index, korean] = GetParam();
    const Screen& screen = kScreens[index];
    // The process id keeps test processes that run side by side out of each other's folder. Within
    // one process the tests run in turn and use the same path again.
    const fs::path folder = fs::temp_directory_path() / ("kelvadore-screens-" + std::to_string(::getpid()));
    // Clears what an earlier run may have left, because a test that stops early does not reach the
    // removal at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);

    // The flag is set before the host is put in place, and the host before the player state is
    // made, so that nothing reads the wrong language first.
    auto languageHost = std::make_shared<LanguageHost>();
    languageHost->korean = korean;
    setStateHost(languageHost);
    kelvadore::RecordingHost host;
    kelvadore::setHost(&host);

    ke::headless::HarnessOptions options;
    options.resources = KELVADORE_TEST_RESOURCES;
    options.writable = folder;
    options.http = std::make_unique<NoServer>();
    std::string error;
    auto harness = ke::headless::Harness::create(std::move(options), &error);
    // A machine that cannot draw off screen skips the test with the reason and does not fail it,
    // since that says nothing about the screens.
    if (!harness)
        GTEST_SKIP() << "no off-screen GL: " << error;

    // Drops the state of the row before, so that the next getInstance makes a new one under the
    // hosts just set. Without this, coins, heroes and unions would carry over from row to row.
    UserData::discardInstance();
    screen.seat(UserData::getInstance());
    // All five are registered for every row, though a row runs one of them, so a screen that names
    // another scene finds it known.
    RegisterSceneTarget(kSceneTitle, [] { return ke::Node::make<TitleLayer>(); });
    RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<HeroLayer>(); });
    RegisterSceneTarget(kSceneDungeon, [] { return ke::Node::make<DungeonLayer>(); });
    RegisterSceneTarget(kSceneUnion, [] { return ke::Node::make<UnionLayer>(); });
    RegisterSceneTarget(kSceneField, [] { return ke::Node::make<FieldLayer>(); });

    // Taken after the setup, and compared as a difference, so lines written by earlier tests or by
    // the setup are not counted against this screen.
    const int before = ke::assertionCount();
    harness->stage().runWithScene(LoadingScene::sceneWithTargetScene(screen.sceneTarget));
    // Two frames for the loading scene to hand over to the scene it was given. The main layer is
    // looked up after that, and the check below fails if the handover has not happened.
    harness->step(2.0 / 60);
    ke::Node* layer = harness->stage().runningScene()->childByTag(MainLayerTag);
    ASSERT_NE(layer, nullptr);
    // Calling an empty std::function throws, so rows with nullptr go straight on to the drawing.
    if (screen.open)
        screen.open(*layer);
    // Time for pictures to fade in after opening. Rows that need more step the stage themselves,
    // so this half second is added to theirs.
    harness->step(0.5);
    // Drawn before the count is compared, so that lines written while drawing are caught too.
    harness->draw();
    // An EXPECT, so a screen that fails still gets its PNG below and can be looked at.
    EXPECT_EQ(ke::assertionCount(), before) << screen.name << (korean ? " in Korean" : " in English");

    if (const char* shots = std::getenv("KELVADORE_SCREEN_SHOTS"))
    {
        // The mail-empty row, for instance, gives mail-empty-ko.png and mail-empty-en.png. When
        // the variable is not set, no picture is written.
        EXPECT_TRUE(harness->shot(fs::path(shots) / (std::string(screen.name) + (korean ? "-ko.png" : "-en.png"))));
    }

    // Taken down in the reverse of the setup. The harness goes first, as its scene still uses the
    // player state and the hosts. The recording host is a local, so the global pointer to it is
    // cleared before it ends, and the folder goes last because the harness was writing there.
    harness.reset();
    UserData::discardInstance();
    kelvadore::setHost(nullptr);
    setStateHost(nullptr);
    fs::remove_all(folder);
}

// Every row is paired with both values of Bool, so the number of tests is twice the number of
// rows, and a new row is picked up from the table's size without a change here.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreensTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kScreens))),
                                            ::testing::Bool()),
                         [](const auto& info)
                         {
                             // Dashes are not allowed in GoogleTest names, so upgrade-success in
                             // Korean becomes upgradesuccessKorean. Use that form when filtering
                             // for a single screen.
                             std::string name = kScreens[std::get<0>(info.param)].name;
                             std::erase(name, '-');
                             return name + (std::get<1>(info.param) ? "Korean" : "English");
                         });
