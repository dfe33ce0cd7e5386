// The user document: the "UserData" object that most replies carry, applied to the game state. Only members present
// with the expected JSON type change a field, except the few listed with a default.

#include "Classes/State/KeyTables.h"
#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"

#include <algorithm>
#include <variant>

namespace
{

// Each rule fixes two things at once: which conversion readScalars tries on the member, and which
// field type the row has to point at. Int and Time both store into an int, while Flag, Positive
// and One all store into a bool.
enum class Rule
{
    Int,      // an integer within 32 bits
    Time,     // an integer within 64 bits, low 32 bits kept
    Wide,     // an integer within 64 bits
    Flag,     // true or false
    Number,   // any number
    Positive, // an integer: 1 when above 0, else 0
    One,      // an integer: 1 when exactly 1, else 0
};

using Target = std::variant<int UserData::*, int64_t UserData::*, bool UserData::*, float UserData::*>;

// One row of a key table. The rule and the alternative held by target must agree, because std::get
// throws on a mismatch; targetFits checks this when the program is built.
struct ScalarKey
{
    std::string_view key;
    Rule rule;
    Target target;
};

// Members that keep their field when absent, in the order of the document.
constexpr ScalarKey kHeaderKeys[] = {
    {"useridx", Rule::Int, &UserData::useridx},
    {"is_seen_opening", Rule::Flag, &UserData::is_seen_opening},
    {"launch_total", Rule::Int, &UserData::launch_total},
    {"last_webnotice", Rule::Int, &UserData::last_webnotice},
    {"last_webnoticeHide", Rule::Time, &UserData::last_webnoticeHide},
    {"last_launched", Rule::Time, &UserData::last_launched},
};

// Applied only once the clock is set and the header-only exit has been passed. A new row needs a
// field whose type suits its rule, or the static_assert below stops the build.
constexpr ScalarKey kBodyKeys[] = {
    {"push_enable", Rule::Flag, &UserData::push_enable},
    {"is_done_tutorial", Rule::Flag, &UserData::is_done_tutorial},
    {"tutorial_mode", Rule::Int, &UserData::tutorial_mode},
    {"weekly_score", Rule::Int, &UserData::weekly_score},
    {"monthpay", Rule::Time, &UserData::monthpay},
    {"weekEnable", Rule::Positive, &UserData::weekEnable},
    {"cacheBaseAtk", Rule::Int, &UserData::cacheBaseAtk},
    {"cacheBaseDef", Rule::Int, &UserData::cacheBaseDef},
    {"cacheBaseSpd", Rule::Int, &UserData::cacheBaseSpd},
    {"cacheBaseLuk", Rule::Int, &UserData::cacheBaseLuk},
    {"cacheBaseHp", Rule::Int, &UserData::cacheBaseHp},
    {"cacheAddedAtk", Rule::Int, &UserData::cacheAddedAtk},
    {"cacheAddedDef", Rule::Int, &UserData::cacheAddedDef},
    {"cacheAddedSpd", Rule::Int, &UserData::cacheAddedSpd},
    {"cacheAddedLuk", Rule::Int, &UserData::cacheAddedLuk},
    {"cacheAddedHp", Rule::Int, &UserData::cacheAddedHp},
    {"aadelay", Rule::Number, &UserData::aadelay},
    {"autoheal", Rule::Int, &UserData::autoheal},
    {"cacheGuildAtk", Rule::Int, &UserData::cacheGuildAtk},
    {"cacheGuildDef", Rule::Int, &UserData::cacheGuildDef},
    {"cacheGuildSpd", Rule::Int, &UserData::cacheGuildSpd},
    {"cacheGuildLuk", Rule::Int, &UserData::cacheGuildLuk},
    {"cacheGuildCri", Rule::Int, &UserData::cacheGuildCri},
    {"cacheGuildAvo", Rule::Int, &UserData::cacheGuildAvo},
    {"cacheGrade", Rule::Int, &UserData::cacheGrade},
    {"coin", Rule::Wide, &UserData::coin}, // as it comes: the clamp is for the screens' own changes
    {"ruby", Rule::Time, &UserData::ruby},
    {"life", Rule::Int, &UserData::life},
    {"lifetime", Rule::Int, &UserData::lifetime},
    {"cleared", Rule::Int, &UserData::cleared},
    {"battled", Rule::Int, &UserData::battled},
    {"battletime", Rule::Time, &UserData::battletime},
    {"battletimefield", Rule::Time, &UserData::battletimefield},
    {"nowHP", Rule::Int, &UserData::nowHP},
    {"level", Rule::Int, &UserData::level},
    {"exp", Rule::Int, &UserData::exp},
    {"mexp", Rule::Int, &UserData::mexp},
    {"guild", Rule::Int, &UserData::guild},
    {"usedcoin", Rule::Wide, &UserData::usedcoin},
    {"upgraded", Rule::Int, &UserData::upgraded},
    {"successed", Rule::Int, &UserData::successed},
    {"failured", Rule::Int, &UserData::failured},
    {"fieldidx", Rule::Int, &UserData::fieldidx},
    {"fieldtime", Rule::Int, &UserData::fieldtime},
    {"fieldnext", Rule::Int, &UserData::fieldnext},
    {"total_piece", Rule::Int, &UserData::total_piece},
    {"gate_ending", Rule::Int, &UserData::gate_ending},
    {"ep2_open", Rule::Wide, &UserData::ep2_open},
    {"ep2_max", Rule::Wide, &UserData::ep2_max},
    {"push_recv_coin", Rule::Int, &UserData::push_recv_coin},
    {"push_recv_ticket", Rule::Int, &UserData::push_recv_ticket},
    {"push_recv_potion", Rule::Int, &UserData::push_recv_potion},
    {"week_recv_coin", Rule::Int, &UserData::week_recv_coin},
    {"week_recv_ticket", Rule::Int, &UserData::week_recv_ticket},
    {"week_recv_potion", Rule::Int, &UserData::week_recv_potion},
    {"abpotion", Rule::Int, &UserData::abpotion},
    {"pupotion", Rule::Int, &UserData::pupotion},
    {"hppotion", Rule::Int, &UserData::hppotion},
    {"fieldisbeta", Rule::Int, &UserData::fieldisbeta},
    {"rouletteticket", Rule::Int, &UserData::rouletteticket},
    {"naver5000free", Rule::Int, &UserData::naver5000free},
    {"starterkit", Rule::Int, &UserData::starterkit},
    {"guildenable", Rule::One, &UserData::guildenable},
    {"rouletteenable", Rule::One, &UserData::rouletteenable},
    {"googleplayenable", Rule::One, &UserData::googleplayenable},
    {"guildprice", Rule::Int, &UserData::guildprice},
    {"guildregistprice", Rule::Int, &UserData::guildregistprice},
};

// Entry k of each table names the member for gatePieces[k] or activeHero[k], so the array sizes
// and the table sizes come from the same constants.
constexpr NumberedKeys<kGatePieces> kGatePieceKeys{"gate_piece_", "", 1};
constexpr NumberedKeys<kActiveHeroes> kActiveHeroKeys{"activeHero", "", 1};

// The base-data change dates, by kind, and the stamps they are compared with.
constexpr std::string_view kChangeDateKeys[kBaseDataKinds] = {"item_change_date", "stage_change_date",
                                                              "field_change_date", "dun_change_date"};
// Must stay in the same order as kChangeDateKeys, since one kind number indexes both arrays and
// refreshBaseData. Swapped entries would still compile but would flag the wrong kind of base data.
constexpr int UserData::*kBaseStamps[kBaseDataKinds] = {&UserData::itembasetime, &UserData::stagebasetime,
                                                        &UserData::fieldbasetime, &UserData::dungeonbasetime};

// The builds whose roulette stays off until this server time.
constexpr int kRouletteOpens = 1435827600;
constexpr int kRouletteLateClients[] = {2, 22, 99};

// Tells whether a row's target holds the field type that its rule writes. It has to follow the
// cases of readScalars: a rule added there needs its case here too, otherwise its rows fall
// through to false and fail the check.
constexpr bool targetFits(const ScalarKey& key)
{
    switch (key.rule)
    {
    case Rule::Int:
    case Rule::Time:
        return std::holds_alternative<int UserData::*>(key.target);
    case Rule::Wide:
        return std::holds_alternative<int64_t UserData::*>(key.target);
    case Rule::Number:
        return std::holds_alternative<float UserData::*>(key.target);
    case Rule::Flag:
    case Rule::Positive:
    case Rule::One:
        return std::holds_alternative<bool UserData::*>(key.target);
    }
    return false;
}
// Without this check a wrong row would show itself only at run time, and only when a document
// carried that member with a type that converts.
static_assert(std::ranges::all_of(kHeaderKeys, targetFits) && std::ranges::all_of(kBodyKeys, targetFits));

// Walks a key table and tries the conversion that each row's rule asks for. A conversion that
// yields nothing, because the member is absent or of another type, skips the assignment, so the
// field keeps its value.
void readScalars(UserData& user, JsonView object, const ScalarKey* begin, const ScalarKey* end)
{
    for (const ScalarKey* key = begin; key != end; ++key)
    {
        const JsonView member = object[key->key];
        switch (key->rule)
        {
        case Rule::Int:
            if (const auto n = member.toInt())
                user.*std::get<int UserData::*>(key->target) = *n;
            break;
        case Rule::Time:
            if (const auto n = member.toTime())
                user.*std::get<int UserData::*>(key->target) = *n;
            break;
        // Kept at full width for totals that can pass 2147483647, such as coin and usedcoin.
        case Rule::Wide:
            if (const auto n = member.toInt64())
                user.*std::get<int64_t UserData::*>(key->target) = *n;
            break;
        case Rule::Number:
            if (const auto n = member.toNumber())
                user.*std::get<float UserData::*>(key->target) = protocol::toFloat(*n);
            break;
        case Rule::Flag:
            if (const auto flag = member.toBool())
                user.*std::get<bool UserData::*>(key->target) = *flag;
            break;
        // A count turned into a switch: 3 gives true, 0 and -1 give false. An absent member still
        // leaves the switch alone.
        case Rule::Positive:
            if (const auto n = member.toInt())
                user.*std::get<bool UserData::*>(key->target) = *n > 0;
            break;
        // Stricter than Positive: 1 gives true, but 2 gives false.
        case Rule::One:
            if (const auto n = member.toInt())
                user.*std::get<bool UserData::*>(key->target) = *n == 1;
            break;
        }
    }
}

// Takes the length from the array itself, so the end pointer cannot drift from the table when rows
// are added.
template <size_t N> void readScalars(UserData& user, JsonView object, const ScalarKey (&keys)[N])
{
    readScalars(user, object, keys, keys + N);
}

// ---- Array elements ---------------------------------------------------------------------------------------------

void readItem(_ItemData& item, JsonView element, int type, int itemLevel)
{
    // The caller has already checked type and level against the table bounds, so they are passed
    // in instead of being read again here.
    item.type = type;
    item.level = itemLevel;
    // Slots are filled by position in the list, so a slot may have held another item before. The
    // default of -1 keeps that item's index from staying behind.
    item.index = element["index"].toInt().value_or(-1);
    element.read("name", item.name);
    element.read("namekr", item.namekr);
    element.read("icon", item.icon);
    element.read("subicon", item.subicon);
    element.read("setid", item.setid);
    element.read("atk", item.atk);
    element.read("atkAdded", item.atkAdded);
    element.read("def", item.def);
    element.read("defAdded", item.defAdded);
    element.read("spd", item.spd);
    element.read("spdAdded", item.spdAdded);
    element.read("luk", item.luk);
    element.read("lukAdded", item.lukAdded);
    element.read("hp", item.hp);
    element.read("hpAdded", item.hpAdded);
    element.read("special_count", item.special_count);
    // The document carries a single special type and value, which go to entry 0; further entries
    // are not touched here.
    element.read("special_type", item.special_type[0]);
    // A number that is neither a fraction nor a 32-bit integer counts as 0; anything else keeps the value.
    const JsonView special = element["special_value"];
    // For example, 2.5 is stored as 2.5, 5000000000 does not fit 32 bits and is stored as 0, and a
    // string leaves the field as it was. The exists() test has to come before value() is
    // dereferenced.
    if (const auto decimal = special.toDecimal())
        item.special_value[0] = protocol::toFloat(*decimal);
    else if (special.exists() && special.value()->IsNumber())
        item.special_value[0] = 0;
}

// These ten tables are indexed together by the skill number k in readHero. Being constexpr, they
// save building the key strings anew for each hero.
constexpr NumberedKeys<kHeroSkills> kSkillType{"skill", "_type", 1};
constexpr NumberedKeys<kHeroSkills> kSkillLevel{"skill", "_level", 1};
constexpr NumberedKeys<kHeroSkills> kSkillExp{"skill", "_exp", 1};
constexpr NumberedKeys<kHeroSkills> kSkillValue{"skill", "_value", 1};
// Read as a time and stored in hero.uptime[k], beside the _HeroSkill entries and not inside them.
constexpr NumberedKeys<kHeroSkills> kSkillUptime{"skill", "_uptime", 1};
constexpr NumberedKeys<kHeroSkills> kSkillAvoid{"skill", "_avoid", 1};
constexpr NumberedKeys<kHeroSkills> kSkillCritical{"skill", "_critical", 1};
constexpr NumberedKeys<kHeroSkills> kSkillProb{"skill", "_prob", 1};
constexpr NumberedKeys<kHeroSkills> kSkillName{"skill", "_name", 1};
constexpr NumberedKeys<kHeroSkills> kSkillNamekr{"skill", "_namekr", 1};

// No rule is needed as in ScalarKey, because these fields are all plain 32-bit integers. The
// default belongs to the table, so the table a key is put in decides what an absent member means.
struct HeroKey
{
    std::string_view key;
    int _HeroData::*field;
};

// Members with 0 as their default.
constexpr HeroKey kHeroStatKeys[] = {
    {"atkCache", &_HeroData::atkCache}, {"defCache", &_HeroData::defCache}, {"spdCache", &_HeroData::spdCache},
    {"lukCache", &_HeroData::lukCache}, {"atkBase", &_HeroData::atkBase},   {"defBase", &_HeroData::defBase},
    {"spdBase", &_HeroData::spdBase},   {"lukBase", &_HeroData::lukBase},   {"atkAdded", &_HeroData::atkAdded},
    {"defAdded", &_HeroData::defAdded}, {"spdAdded", &_HeroData::spdAdded}, {"lukAdded", &_HeroData::lukAdded},
};
// Members with -1 as their default: the worn items.
constexpr HeroKey kHeroItemKeys[] = {
    {"item1", &_HeroData::item1}, {"item2", &_HeroData::item2}, {"item3", &_HeroData::item3},
    {"item4", &_HeroData::item4}, {"item5", &_HeroData::item5}, {"item6", &_HeroData::item6},
};

// Fills one slot under two policies. Members taken with read() keep the slot's value when absent,
// while those with value_or are always overwritten, so nothing of them survives from a hero that
// held the slot earlier.
void readHero(_HeroData& hero, JsonView element, int index, int serverTime)
{
    // The hero's own number from the document, not its position in the heroes array.
    hero.index = index;
    element.read("type", hero.type);
    element.read("icon", hero.icon);
    element.read("level", hero.level);
    element.read("exp", hero.exp);
    element.read("nowHP", hero.nowHP);
    element.read("maxHP", hero.maxHP);
    // Without a time of its own, the hero's HP counts as changed at the server time the caller
    // passes in.
    hero.hpChangedTime = element["hpChangedTime"].toTime().value_or(serverTime);
    // The member access binds before the pointer-to-member operator, so this reads as
    // hero.*(key.field).
    for (const HeroKey& key : kHeroStatKeys)
        hero.*key.field = element[key.key].toInt().value_or(0);
    // A hero listed without item3 gets -1 there, so an item worn by the slot's previous hero is
    // not carried over.
    for (const HeroKey& key : kHeroItemKeys)
        hero.*key.field = element[key.key].toInt().value_or(-1);
    // Each skill number is always written, even when the document names fewer skills; the numbers
    // of those left out become 0.
    for (size_t k = 0; k < kHeroSkills; ++k)
    {
        _HeroSkill& skill = hero.skill[k];
        skill.type = element[kSkillType[k]].toInt().value_or(0);
        skill.level = element[kSkillLevel[k]].toInt().value_or(0);
        skill.exp = element[kSkillExp[k]].toInt().value_or(0);
        skill.value = element[kSkillValue[k]].toInt().value_or(0);
        hero.uptime[k] = element[kSkillUptime[k]].toTime().value_or(0);
        skill.avoid = element[kSkillAvoid[k]].toInt().value_or(0);
        skill.critical = element[kSkillCritical[k]].toInt().value_or(0);
        skill.prob = element[kSkillProb[k]].toInt().value_or(0);
        hero.skillName[k].assign(element[kSkillName[k]].toString().value_or(""));
        hero.skillNamekr[k].assign(element[kSkillNamekr[k]].toString().value_or(""));
    }
}

// The key of an element, when it is an integer from 0 to capacity - 1.
std::optional<int> slotOf(JsonView element, std::string_view key, int capacity)
{
    // The result is used directly as an array index, so this is the bounds check for the element
    // readers. With a capacity of 5, 4 is accepted, while 5, -1 and a member that is no integer
    // give nullopt.
    const auto slot = element[key].toInt();
    // The empty case is tested first, since the two comparisons dereference the optional.
    if (!slot || *slot < 0 || *slot >= capacity)
        return std::nullopt;
    return slot;
}

// A territory with this picture is always the player's own.
constexpr int kOwnTerritoryIcon = 99;
// Owner numbers above this one read as an enemy's.
constexpr int kHighestOwner = 10;
// A shop offer for a dearer price than this is none of the shop's.
constexpr int kDearestOffer = 300000;

// The field war's fields and territories.
void readFieldArrays(UserData& u, JsonView user)
{
    // Elements are matched by their index and not by position, so a reply may list just the fields
    // that changed; the others stay as they are.
    for (const JsonView element : user.array("Fields"))
    {
        const auto index = slotOf(element, "index", kFields);
        // A bad index drops this element alone and the loop goes on with the next.
        if (!index)
            continue;
        _FieldBaseInfo& field = u.fields[*index];
        element.readTime("lastProcessTime", field.lastProcessTime);
        element.read("item_used0", field.item_used0);
        element.read("item_used1", field.item_used1);
        element.read("item_used2", field.item_used2);
        element.read("locked", field.locked);
        element.read("readScript", field.readScript);
        element.read("battleCount", field.battleCount);
    }

    for (const JsonView element : user.array("Territory"))
    {
        // Only the changing state is read below. The icon and hp of the territory are used but not
        // set here, so they must be in place before the document is applied.
        const auto index = slotOf(element, "index", kTerritories);
        if (!index)
            continue;
        _TerritoryBaseInfo& territory = u.territories[*index];
        // The corrections work on the field, so they also run when the element has no owner.
        // Picture 99 forces owner 1 whatever the document says; otherwise owner 11 becomes 0 and
        // owner 10 stays.
        element.read("owner", territory.owner);
        if (territory.icon == kOwnTerritoryIcon)
            territory.owner = 1;
        else if (territory.owner > kHighestOwner)
            territory.owner = 0;
        element.read("nowHP", territory.nowHP);
        // Caps the value after reading it: a nowHP of 500 on a territory with 300 hp becomes 300.
        territory.nowHP = std::min(territory.nowHP, territory.hp);
        element.read("reward_receive", territory.reward_receive);
        element.readTime("hp_full_time", territory.hp_full_time);
        element.readTime("next_attack_time", territory.next_attack_time);
    }
}

// The dungeons' states and their monsters.
void readDungeonArrays(UserData& u, JsonView user)
{
    // An absent list leaves the dungeons as they are, but a list that is present and empty hides
    // those with an index above 0, up to and including dungeonTop.
    if (const JsonView list = user.array("Dungeon"); list.exists())
    {
        // Only the dungeons that the reply lists can stay shown.
        for (int k = 0; k <= u.dungeonTop && k < kDungeons; ++k)
            if (u.dungeons[k].index > 0)
                u.dungeons[k].show_enabled = 0;
        // Runs after the hiding pass, so that a listed dungeon can turn itself on again. One
        // hidden above whose element has no show_enabled stays hidden.
        for (const JsonView element : list)
        {
            const auto index = slotOf(element, "index", kDungeons);
            if (!index)
                continue;
            _DungeonBaseInfo& dungeon = u.dungeons[*index];
            element.read("progress", dungeon.progress);
            element.read("status", dungeon.status);
            element.read("show_enabled", dungeon.show_enabled);
            element.read("play_enabled", dungeon.play_enabled);
            // Unlike the members around them, the colour parts go back to -1 when absent, so a
            // colour from an earlier document does not linger.
            dungeon.nameColorR = element["nameColorR"].toInt().value_or(-1);
            dungeon.nameColorG = element["nameColorG"].toInt().value_or(-1);
            dungeon.nameColorB = element["nameColorB"].toInt().value_or(-1);
            element.read("play_enabled_reason", dungeon.play_enabled_reason);
            element.read("play_enabled_value", dungeon.play_enabled_value);
            element.readTime("kill_midboss", dungeon.kill_midboss);
            element.readTime("kill_boss", dungeon.kill_boss);
        }
    }

    // States are stored by dungeonIndex, one for each dungeon, so a later element for the same
    // dungeon writes over the earlier one. The element's own index is just a stored value.
    for (const JsonView element : user.array("DungeonEnemy"))
    {
        const auto index = slotOf(element, "dungeonIndex", kDungeons);
        if (!index)
            continue;
        _DungeonMobState& mob = u.dungeonMobs[*index];
        element.read("index", mob.index);
        element.read("enemyIndex", mob.enemyIndex);
        if (const auto hp = element["nowHP"].toInt())
            mob.nowHP = *hp;
        if (const auto hp = element["maxHP"].toInt())
            mob.maxHP = *hp;
        element.read("atk", mob.atk);
        element.read("def", mob.def);
        element.read("spd", mob.spd);
        element.read("luk", mob.luk);
        element.read("atkdelay", mob.atkdelay);
        element.readTime("open_time", mob.open_time);
        element.readTime("close_time", mob.close_time);
        element.readTime("end_time", mob.end_time);
    }
}

// The coin shop's limited offers; one that has run out goes back to its plain price.
void readShopOffers(UserData& u, JsonView user)
{
    for (const JsonView element : user.array("ShopItem"))
    {
        // The price serves as the key of an offer. A missing one becomes -1 and is refused by the
        // range test; 300000 is still accepted and 300001 is not.
        const int price = element["price"].toInt().value_or(-1);
        if (price < 0 || price > kDearestOffer)
            continue;
        // Finds the first tag with this price. An offer whose price matches no tag is passed over,
        // as there is nothing to attach it to.
        _PriceTag* tag = std::ranges::find(u.priceTags, price, &_PriceTag::price);
        if (tag == std::end(u.priceTags))
            continue;
        // An offer without a limit time gets 0, which counts as run out once the clock is at 0 or
        // later.
        const int limitTime = element["limitTime"].toTime().value_or(0);
        // The limit itself is already too late: at time 1000 a limit of 1000 resets the tag, and a
        // limit of 1001 applies the offer.
        if (limitTime <= u.getTime())
        {
            // ResetPriceData takes an index, which the distance from the start of the array gives
            // back.
            u.ResetPriceData(static_cast<int>(tag - u.priceTags));
            continue;
        }
        tag->limitTime = limitTime;
        element.read("nCount", tag->nCount);
        element.read("szCount", tag->szCount);
        element.read("nABPotion", tag->nABPotion);
        element.read("nABPotionAdded", tag->nABPotionAdded);
        element.read("colorR", tag->colorR);
        element.read("colorG", tag->colorG);
        element.read("colorB", tag->colorB);
    }
}

} // namespace

// Returns false only when the document has no UserData object, and then nothing has changed. A
// true result does not mean that each member was there or had the right type.
bool UserData::ReadUserDocument(JsonView document, bool headerOnly)
{
    const JsonView user = document.object("UserData");
    if (!user.exists())
        return false;

    // A document without a version counts as version 0 and so takes the path of the old ones
    // below.
    const int version = user["version"].toInt().value_or(0);
    readScalars(*this, user, kHeaderKeys);
    // Tested after the header keys, so it sees a useridx that this document has just delivered.
    // While useridx is still negative, the whole document is applied even if only the header was
    // asked for.
    if (headerOnly && useridx >= 0)
        return true;

    // The clock first: the roulette rule and the shop offers below compare with it.
    setTime(user["nowtime"].toTime().value_or(deviceTime()));
    // Version 5 is the first whose username and savedtime are taken; for version 4 and below both
    // fields keep their values.
    if (version > 4)
    {
        user.read("username", username);
        user.readTime("savedtime", savedtime);
    }
    readScalars(*this, user, kBodyKeys);

    // A count reduced to a switch. Here an absent member clears it, in contrast to the Positive
    // rule of the tables.
    unreadMessage = user["unreadMessage"].toInt().value_or(0) > 0;
    readUserNotice(user);
    // A kind is flagged when its change date is later than the stamp held here: with a stamp of
    // 500, a date of 600 raises the flag and 500 does not. This loop never lowers a flag, so one
    // raised by an earlier document stays up.
    for (int kind = 0; kind < kBaseDataKinds; ++kind)
        if (user[kChangeDateKeys[kind]].toTime().value_or(0) > this->*kBaseStamps[kind])
            refreshBaseData[kind] = true;
    hpChangedTime = user["hpChangedTime"].toTime().value_or(deviceTime());
    for (size_t k = 0; k < kGatePieceKeys.size(); ++k)
        user.read(kGatePieceKeys[k], gatePieces[k]);
    // The member may be a boolean or a count. A boolean is taken as it is, a count of 3 sets the
    // flag, and a count of 0 or less leaves it alone; an absent member or another type clears it.
    const JsonView noticeMember = user["notice"];
    if (const auto flag = noticeMember.toBool())
        notice = *flag;
    else if (const auto count = noticeMember.toInt())
        notice = *count > 0 ? true : notice;
    else
        notice = false;
    for (size_t k = 0; k < kActiveHeroKeys.size(); ++k)
        user.read(kActiveHeroKeys[k], activeHero[k]);
    // Has to follow the body keys, which would otherwise switch rouletteenable back on. The
    // opening second itself still counts as closed, and other client types keep what the document
    // said.
    if (std::ranges::find(kRouletteLateClients, stateHost().clientType()) != std::end(kRouletteLateClients) &&
        getTime() <= kRouletteOpens)
        rouletteenable = false;

    // Needs the clock set above, as heroes without an HP time take it as their default.
    readUserArrays(user);
    // Comes last, when life, lifetime and the clock already hold their new values.
    UpdateLifeTime();
    return true;
}

// The notice lies flat in the user object, not in an object of its own. It is handed on only if
// both id and type are above 0; a missing one reads as -1, so a document without a notice calls
// nothing.
void UserData::readUserNotice(JsonView user)
{
    const int id = user["unidx"].toInt().value_or(-1);
    const int type = user["untype"].toInt().value_or(-1);
    if (id > 0 && type > 0)
        setUserNotice(id, user["unname"].toString().value_or(""), user["unsubname"].toString().value_or(""), type,
                      user["unsub"].toInt().value_or(-1), user["unvalue"].toInt().value_or(-1),
                      user["untime"].toTime().value_or(0));
}

// Applies the lists one after another, with the larger groups left to the helpers above. Elements
// that fail their checks are skipped without failing the document.
void UserData::readUserArrays(JsonView user)
{
    for (const JsonView element : user.array("installed"))
    {
        const auto app = slotOf(element, "appidx", kInstalledApps);
        const auto value = element["installed"].toInt();
        if (app && value)
            installed[*app] = *value;
    }

    // Counts accepted items, not elements. If the second of three elements is refused, the first
    // and third land in slots 0 and 1, without a gap.
    int slot = 0;
    for (const JsonView element : user.array("Items"))
    {
        if (slot >= kItemSlots)
            break;
        // The same bounds as in GetItemBaseInfo, so an item stored here has a type and level for
        // which that lookup gives an entry.
        const auto type = slotOf(element, "type", kItemTypes);
        const auto itemLevel = slotOf(element, "level", kItemLevels);
        if (type && itemLevel)
            readItem(items[slot++], element, *type, *itemLevel);
    }

    // With no list the known heroes stay; an empty list sets the count to 0. The heroes are
    // replaced as a whole, not merged by index.
    if (const JsonView list = user.array("Heroes"); list.exists())
    {
        heroCount = 0;
        // Read once, so that all heroes lacking an HP time share the same moment.
        const int serverTime = getTime();
        for (const JsonView element : list)
        {
            if (heroCount >= kHeroSlots)
                break;
            // There is no upper limit, because the number is stored in the hero and the slot comes
            // from heroCount.
            const auto index = element["index"].toInt();
            if (index && *index >= 0)
                readHero(heroes[heroCount++], element, *index, serverTime);
        }
    }

    // Here the member called level is the position in the stages array, and cleared is the one
    // field the document changes.
    for (const JsonView element : user.array("Stages"))
        if (const auto stage = slotOf(element, "level", kStages))
            element.read("cleared", stages[*stage].cleared);

    readFieldArrays(*this, user);
    readDungeonArrays(*this, user);
    readShopOffers(*this, user);
}
