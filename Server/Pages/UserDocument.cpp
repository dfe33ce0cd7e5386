/*
 * Turns a player's stored records into the JSON that the client reads. Constructing a UserDocument
 * opens the "UserData" object and writes its common head; further members then go through the same
 * writer until end() closes the object, which no destructor does. wholeState already calls
 * standing and roster, so a document that uses it must not call them again or their members would
 * appear twice. Totals, names and icons are not taken from the player's records but worked out
 * from them and the base data on each call.
 */
#include "Server/Pages/UserDocument.h"

#include "Server/Rules/Accounts.h"
#include "Server/Rules/Party.h"
#include "Server/Rules/Skills.h"

#include <algorithm>
#include <array>
#include <string>

namespace kvs
{
namespace
{

// Documents of version 5 and above carry the player's name.
constexpr int kDocumentVersion = 5;

// A hero's four statistics under "atk" + suffix and so on ("atkCache", "defBase").
void putHeroStats(JsonWriter& json, const char* suffix, const StatBlock& stats)
{
    // No HP here, although StatBlock has it: a hero's HP goes out as "nowHP" and "maxHP" instead.
    // The joined name is a temporary that lives until put returns.
    put(json, (std::string("atk") + suffix).c_str(), stats.atk);
    put(json, (std::string("def") + suffix).c_str(), stats.def);
    put(json, (std::string("spd") + suffix).c_str(), stats.spd);
    put(json, (std::string("luk") + suffix).c_str(), stats.luk);
}

// The party's five sums under prefix + "Atk" and so on ("cacheBaseAtk", "cacheAddedHp").
void putPartyStats(JsonWriter& json, const char* prefix, const StatBlock& stats)
{
    put(json, (std::string(prefix) + "Atk").c_str(), stats.atk);
    put(json, (std::string(prefix) + "Def").c_str(), stats.def);
    put(json, (std::string(prefix) + "Spd").c_str(), stats.spd);
    put(json, (std::string(prefix) + "Luk").c_str(), stats.luk);
    put(json, (std::string(prefix) + "Hp").c_str(), stats.hp);
}

// What the items list and the reinforcing replies share of an item.
void putItemMembers(JsonWriter& json, const ItemRecord& item, const BaseData& base)
{
    // The lookup may find no kind for this type and level. The item is then still listed, with its
    // index and added values, and an empty kind supplies the rest.
    const ItemKind* kind = base.item(item.type, item.level);
    // Has to be a named local, because `k` may refer to it until the end of the function.
    const ItemKind none;
    const ItemKind& k = kind ? *kind : none;
    put(json, "type", item.type);
    put(json, "level", item.level);
    put(json, "index", item.idx);
    put(json, "name", std::string_view(k.name));
    put(json, "namekr", std::string_view(k.namekr));
    put(json, "icon", k.icon);
    put(json, "subicon", k.subicon);
    put(json, "setid", k.setid);
    // Base and added values are sent apart and never summed: a kind with 10 attack on an item with
    // 3 added gives "atk" 10 and "atkAdded" 3.
    put(json, "atk", k.stats.atk);
    put(json, "atkAdded", item.added.atk);
    put(json, "def", k.stats.def);
    put(json, "defAdded", item.added.def);
    put(json, "spd", k.stats.spd);
    put(json, "spdAdded", item.added.spd);
    put(json, "luk", k.stats.luk);
    put(json, "lukAdded", item.added.luk);
    put(json, "hp", k.stats.hp);
    put(json, "hpAdded", item.added.hp);
}

void putItem(JsonWriter& json, const ItemRecord& item, const BaseData& base)
{
    json.StartObject();
    putItemMembers(json, item, base);
    put(json, "special_count", 0);
    json.EndObject();
}

// The hero's skill, in the first of the five skill slots.
void putSkill(JsonWriter& json, const HeroRecord& hero, const BaseData& base)
{
    // Kind, level and strength all follow from the hero's type and skill level; the hero's record
    // holds no more of the skill than that.
    const SkillStep step = skillStep(hero.type, hero.skillLevel);
    const SkillNames names = skillNames(base.hero(hero.type), hero.type);
    put(json, "skill1_type", step.kind);
    put(json, "skill1_level", step.level);
    put(json, "skill1_exp", 0);
    put(json, "skill1_value", step.value);
    put(json, "skill1_uptime", 0);
    put(json, "skill1_avoid", step.avoid);
    put(json, "skill1_critical", step.critical);
    put(json, "skill1_prob", step.prob);
    put(json, "skill1_name", std::string_view(names.name));
    put(json, "skill1_namekr", std::string_view(names.namekr));
}

void putHero(JsonWriter& json, const HeroRecord& hero, const PlayerState& state, const BaseData& base)
{
    // The whole item list is passed because the hero's record only refers to what is worn.
    const HeroTotals totals = heroTotals(hero, state.items, base);
    // The cached values are base plus added: 40 and 5 give atkCache 45 next to atkBase 40 and
    // atkAdded 5. HP is the exception and comes from maxHp.
    const StatBlock cache{totals.base.atk + totals.added.atk, totals.base.def + totals.added.def,
                          totals.base.spd + totals.added.spd, totals.base.luk + totals.added.luk, maxHp(totals)};
    json.StartObject();
    put(json, "index", hero.idx);
    put(json, "type", hero.type);
    put(json, "icon", heroIcon(hero.type));
    put(json, "level", hero.level);
    put(json, "exp", hero.exp);
    // The stored HP can lie above the present maximum, for instance after equipment with HP has
    // been taken off. With 120 stored and a maximum of 100 the client gets 100, and the record
    // keeps its 120.
    put(json, "nowHP", std::min(hero.nowHp, maxHp(totals)));
    put(json, "maxHP", maxHp(totals));
    put(json, "hpChangedTime", hero.hpChangedAt);
    putHeroStats(json, "Cache", cache);
    putHeroStats(json, "Base", totals.base);
    putHeroStats(json, "Added", totals.added);
    // Slots count from 0 in the record and from 1 in the member names, so slot 0 becomes "item1".
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
        put(json, ("item" + std::to_string(slot + 1)).c_str(), hero.worn.at(slot));
    putSkill(json, hero, base);
    json.EndObject();
}

} // namespace

UserDocument::UserDocument(JsonWriter& json, const PlayerRecord& player, int unreadMail, std::int64_t now) : json_(json)
{
    json_.Key("UserData");
    json_.StartObject();
    put(json_, "version", kDocumentVersion);
    put(json_, "useridx", player.idx);
    put(json_, "nowtime", now);
    // A flag and not a count: 3 unread mails give 1.
    put(json_, "unreadMessage", unreadMail > 0 ? 1 : 0);
    put(json_, "notice", false);
    put(json_, "nowHP", player.nowHp);
    put(json_, "hpChangedTime", player.hpChangedAt);
    // Taken from the record as handed in, so a page that has changed the player's gold must read
    // the player again first.
    put(json_, "coin", player.coin);
}

void UserDocument::end()
{
    json_.EndObject();
}

void UserDocument::wholeState(const PlayerState& state, const BaseData& base, const std::optional<NoticeRecord>& notice)
{
    const PlayerRecord& p = state.player;
    put(json_, "guestid", std::string_view(p.guestKey));
    put(json_, "userid", std::string_view(p.userId));
    // The newest client version the server knows of, not the version of the client that is asking.
    put(json_, "verm", kNewestClient.major);
    put(json_, "vern", kNewestClient.minor);
    put(json_, "verb", kNewestClient.build);
    put(json_, "username", std::string_view(p.name));
    put(json_, "push_enable", p.pushEnabled);
    put(json_, "tutorial_mode", p.tutorialMode);
    put(json_, "item_change_date", base.stamp(BaseKind::Item));
    put(json_, "stage_change_date", base.stamp(BaseKind::Stage));
    put(json_, "field_change_date", base.stamp(BaseKind::Field));
    put(json_, "dun_change_date", base.stamp(BaseKind::Dungeon));
    put(json_, "ruby", p.ruby);
    put(json_, "level", p.level);
    put(json_, "exp", p.exp);
    put(json_, "mexp", experienceForNextLevel(p.level));
    put(json_, "upgraded", p.upgrades);
    put(json_, "successed", p.upgradeSuccesses);
    put(json_, "failured", p.upgradeFailures);
    // The namespace has to be written out, because inside the class the plain name finds the
    // member function, which hides the free function that computes the sums.
    standing(kvs::standing(state, base));
    put(json_, "abpotion", p.abpotion);
    put(json_, "pupotion", p.pupotion);
    put(json_, "hppotion", p.hppotion);
    put(json_, "total_piece", p.totalPiece);
    put(json_, "gate_ending", p.gateEnding);
    // The notice's members go straight into "UserData", with no object of their own, and are
    // missing altogether when there is no notice.
    if (notice)
        putNotice(json_, *notice);

    json_.Key("installed");
    json_.StartArray();
    for (int app = 0; app < kAppCount; ++app)
    {
        json_.StartObject();
        put(json_, "appidx", app);
        // Each app has one bit, counted from the lowest. A stored value of 5 (binary 101) gives 1
        // for app 0, 0 for app 1 and 1 for app 2. Apps that are not installed are listed too.
        put(json_, "installed", (p.installedApps >> app) & 1);
        json_.EndObject();
    }
    json_.EndArray();

    roster(state, base);
}

void UserDocument::standing(const Standing& standing)
{
    putStanding(json_, standing, true);
}

void UserDocument::roster(const PlayerState& state, const BaseData& base)
{
    for (int place = 0; place < kPartySize; ++place)
    {
        // Places count from 0 and the member names from 1. If hero 17 stands at place 0,
        // "activeHero1" is 17; a place that no hero holds gives -1. Should two heroes claim one
        // place, the first in the list is taken.
        const auto hero = std::find_if(state.heroes.begin(), state.heroes.end(),
                                       [&](const HeroRecord& h) { return h.place == place; });
        put(json_, ("activeHero" + std::to_string(place + 1)).c_str(), hero == state.heroes.end() ? -1 : hero->idx);
    }
    json_.Key("Items");
    json_.StartArray();
    for (const ItemRecord& item : state.items)
        putItem(json_, item, base);
    json_.EndArray();

    json_.Key("Heroes");
    json_.StartArray();
    // All the player's heroes are written, also those without a place in the party.
    for (const HeroRecord& hero : state.heroes)
        putHero(json_, hero, state, base);
    json_.EndArray();
}

void putNotice(JsonWriter& json, const NoticeRecord& notice)
{
    put(json, "unidx", notice.idx);
    put(json, "unname", std::string_view(notice.name));
    put(json, "unsubname", std::string_view(notice.subname));
    put(json, "untype", notice.type);
    put(json, "unsub", notice.sub);
    put(json, "unvalue", notice.value);
    put(json, "untime", notice.createdAt);
}

void putStanding(JsonWriter& json, const Standing& standing, bool withGrade)
{
    putPartyStats(json, "cacheBase", standing.party.base);
    putPartyStats(json, "cacheAdded", standing.party.added);
    // Callers that leave the grade out still send the sums and the attack delay.
    if (withGrade)
        put(json, "cacheGrade", standing.grade);
    put(json, "aadelay", standing.attackDelay);
}

void putResultItem(JsonWriter& json, const char* key, const ItemRecord& item, const BaseData& base)
{
    // Writes the key as well as the object, so the caller must have an object open. The special
    // members differ in name from the "special_count" that putItem writes in the items list.
    json.Key(key);
    json.StartObject();
    putItemMembers(json, item, base);
    put(json, "sp_count", 0);
    put(json, "sp_type", -1);
    put(json, "sp_value", 0);
    json.EndObject();
}

} // namespace kvs
