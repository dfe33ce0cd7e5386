// The base-data documents: what exists in the game. A stamp in each keeps an older or equal copy from overwriting
// the tables; records that a newer copy does not mention keep what they held.

#include "Classes/State/BaseDataFiles.h"
#include "Classes/Support/File.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// The fallback stands in whenever toInt yields nothing. A record that is present but lacks a field
// therefore gets the default, not the value it held before.
int intOr(JsonView element, std::string_view key, int fallback)
{
    return element[key].toInt().value_or(fallback);
}

float numberOr(JsonView element, std::string_view key, float fallback)
{
    const auto number = element[key].toDecimal();
    return number ? protocol::toFloat(*number) : fallback;
}

// A number cut toward zero, held inside the range of an int.
int truncatedOr(JsonView element, std::string_view key, int fallback)
{
    const auto number = element[key].toDecimal();
    if (!number)
        return fallback;
    // Converting a double outside the range of int is undefined behaviour, so the clamp has to
    // come before the cast. Both limits are exact in a double. 2.9 gives 2, -2.9 gives -2 and 3e9
    // gives 2147483647.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(*number, low, high)));
}

int stampOr0(JsonView element, std::string_view key)
{
    // 0 doubles as "no time given", and takeStamp reads a stored 0 as "no stamp taken yet".
    return element[key].toTime().value_or(0);
}

// Decimal text at the start of an item, as a C reader takes it: blanks, a sign, digits; 0 when there is no number.
int leadingNumber(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    // One sign at most: in "+-5" the digit loop stops at the minus at once and the result is 0.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    int64_t value = 0;
    // The cap after each digit keeps value * 10 far from overflowing int64_t, however long the
    // item is. It sits one above the largest int so that -2147483648 still comes through exactly.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{std::numeric_limits<int>::max()} + 1);
    value = negative ? -value : value;
    // A positive value stopped at the cap is one too large for an int: "99999999999" reaches
    // 2147483648 and is brought down to 2147483647.
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A comma list into `out`: empty items are skipped and the first item is dropped, as the tables are written with a
// leading count or label.
template <size_t N> void readCommaList(JsonView element, std::string_view key, int (&out)[N])
{
    // Without text under the key, `out` is left as it is, and slots past the last stored item are
    // not written either. Callers fill the array with -1 first.
    const auto text = element[key].toString();
    if (!text)
        return;
    size_t filled = 0;
    bool first = true;
    // start == size happens for an empty text or after a closing comma and gives one empty item,
    // which is skipped. Items beyond the N slots are ignored.
    for (size_t start = 0; start <= text->size() && filled < N;)
    {
        size_t end = text->find(',', start);
        if (end == std::string_view::npos)
            end = text->size();
        const std::string_view item = text->substr(start, end - start);
        start = end + 1;
        // Tested before `first`, so an empty item does not use up the label: ",4,12,,15" drops the
        // 4 and stores 12 and 15.
        if (item.empty())
            continue;
        if (first)
            first = false;
        else
            out[filled++] = leadingNumber(item);
    }
}

// The slot of a record whose key is an int inside the capacity; raises the highest-index counter.
std::optional<int> keyedSlot(JsonView element, std::string_view key, int capacity, int* top)
{
    // The capacity is exclusive: with 20 stages the keys 0 to 19 pass. Callers index their tables
    // with the result without another check, so the capacity passed must not exceed the table's
    // size.
    const auto slot = element[key].toInt();
    if (!slot || *slot < 0 || *slot >= capacity)
        return std::nullopt;
    // The counter holds an index, not a count, and only rises here: a newer document with fewer
    // records leaves it where it was.
    if (top)
        *top = std::max(*top, *slot);
    return slot;
}

template <typename Read> void forEachElement(JsonView document, std::string_view arrayKey, Read read)
{
    // Entries that are not objects are skipped, so one bad entry does not cost the rest of the
    // array.
    for (const JsonView element : document.array(arrayKey))
        if (element.isObject())
            read(element);
}

} // namespace

void UserData::LoadBaseData(int kind)
{
    if (kind < 0 || kind >= kBaseDataKinds)
        return;
    const BaseDataFile& source = kBaseDataFiles[kind];
    // The writable folder comes first because OnBaseDataCompleted stores downloads there and then
    // calls this method to bring them into the tables. The packaged copy is read only when that
    // file gives no text.
    auto text = File::ReadWritableFile(source.file);
    if (!text)
        text = File::ReadResourceFile(source.packaged);
    if (!text)
        return;
    // A downloaded copy that does not parse hides the packaged one until a good copy arrives.
    rapidjson::Document document;
    const bool parsed = protocol::parseJson(*text, document);
    // The raw text is released before the reader runs, so it does not take up memory while the
    // tables are filled. The parsed document therefore must not point into it.
    text.reset();
    if (parsed)
        (this->*source.read)(document);
}

namespace
{

// The stamp rule shared by the four readers: true when the document is newer and its stamp has been taken.
bool takeStamp(JsonView document, std::string_view key, int& stored)
{
    // A stored 0 accepts any document, even one without a stamp; that one leaves 0 behind, so the
    // next is accepted too. With 500 stored, 500 and a missing stamp are refused and 501 is taken.
    const int stamp = stampOr0(document, key);
    if (stored != 0 && stamp <= stored)
        return false;
    // Taken before a single record is read, so from here on the same document counts as already
    // loaded.
    stored = stamp;
    return true;
}

} // namespace

bool UserData::ReadItemBaseDocument(JsonView document)
{
    // The result is true here as well: a document passed over as old is not a failure.
    if (!takeStamp(document, "itembasetime", itembasetime))
        return true;
    forEachElement(document, "ItemBase",
                   [&](JsonView e)
                   {
                       // Both keys must be in range or the whole record is skipped. No common
                       // counter is passed, since the highest level is kept per type just below.
                       const auto type = keyedSlot(e, "type", kItemTypes, nullptr);
                       const auto itemLevel = keyedSlot(e, "level", kItemLevels, nullptr);
                       if (!type || !itemLevel)
                           return;
                       itemBaseTopLevel[*type] = std::max(itemBaseTopLevel[*type], *itemLevel);
                       _ItemBaseInfo& item = itemBase[*type][*itemLevel];
                       item.type = *type;
                       item.level = *itemLevel;
                       e.read("name", item.name);
                       e.read("namekr", item.namekr);
                       item.icon = intOr(e, "icon", 0);
                       item.subicon = intOr(e, "subicon", -1);
                       item.setid = intOr(e, "setid", -1);
                       item.atk = intOr(e, "atk", -1);
                       item.def = intOr(e, "def", -1);
                       item.spd = intOr(e, "spd", -1);
                       item.luk = intOr(e, "luk", -1);
                       item.hp = intOr(e, "hp", -1);
                       item.atk_added_min = intOr(e, "atk_added_min", 0);
                       item.atk_added_max = intOr(e, "atk_added_max", 0);
                       item.def_added_min = intOr(e, "def_added_min", -1);
                       item.def_added_max = intOr(e, "def_added_max", -1);
                       item.spd_added_min = intOr(e, "spd_added_min", -1);
                       item.spd_added_max = intOr(e, "spd_added_max", -1);
                       item.luk_added_min = intOr(e, "luk_added_min", -1);
                       item.luk_added_max = intOr(e, "luk_added_max", -1);
                       item.hp_added_min = intOr(e, "hp_added_min", -1);
                       item.hp_added_max = intOr(e, "hp_added_max", -1);
                       item.enf_price = intOr(e, "enf_price", -1);
                       item.enc_price = intOr(e, "enc_price", -1);
                       item.prob_superfail = numberOr(e, "prob_superfail", 0);
                       item.prob_largefail = numberOr(e, "prob_largefail", 0);
                       item.prob_fail = numberOr(e, "prob_fail", 0);
                       item.prob_success = numberOr(e, "prob_success", 0);
                       item.prob_largesuccess = numberOr(e, "prob_largesuccess", 0);
                       item.prob_supersuccess = numberOr(e, "prob_supersuccess", 0);
                       // The record has three special and three set slots, but only slot 0 of each
                       // is written here; 1 and 2 are not touched. The types are read as decimals
                       // and cut toward zero, so 3.7 becomes 3.
                       item.sp_type[0] = truncatedOr(e, "sp_type", -1);
                       item.sp_min[0] = numberOr(e, "sp_min", 0);
                       item.sp_max[0] = numberOr(e, "sp_max", 0);
                       item.set_type[0] = truncatedOr(e, "set_type", -1);
                       item.set_value[0] = numberOr(e, "set_value", 0);
                   });
    return true;
}

// One stamp covers both arrays, stages and hero types, so once a stamp is stored, a change to the
// heroes alone reaches the tables only under a newer stagebasetime.
bool UserData::ReadStageBaseDocument(JsonView document)
{
    if (!takeStamp(document, "stagebasetime", stagebasetime))
        return true;
    forEachElement(document, "StageBase",
                   [&](JsonView e)
                   {
                       // A stage's level is also its slot in the table, and of two records with
                       // the same level the later one wins.
                       const auto slot = keyedSlot(e, "level", kStages, &stageTop);
                       if (!slot)
                           return;
                       _StageBaseInfo& stage = stages[*slot];
                       stage.level = *slot;
                       e.read("name", stage.name);
                       e.read("namekr", stage.namekr);
                       e.read("place", stage.place);
                       e.read("placekr", stage.placekr);
                       stage.icon = intOr(e, "icon", 0);
                       stage.hp = intOr(e, "hp", -1);
                       stage.atk = intOr(e, "atk", -1);
                       stage.def = intOr(e, "def", -1);
                       stage.spd = intOr(e, "spd", 0);
                       stage.luk = intOr(e, "luk", 0);
                       stage.reward = intOr(e, "reward", -1);
                       // Reading a stage again clears its mark; stages that the document leaves
                       // out keep theirs.
                       stage.cleared = 0;
                   });
    forEachElement(document, "HeroBase",
                   [&](JsonView e)
                   {
                       const auto slot = keyedSlot(e, "type", kHeroTypes, nullptr);
                       if (!slot)
                           return;
                       _HeroBase& hero = heroBase[*slot];
                       hero.type = *slot;
                       e.read("extra", hero.extra);
                       e.read("extrakr", hero.extrakr);
                       // A missing price, hp, atk or def becomes -1, while spd and luk fall back
                       // to 0, as they do for stages.
                       hero.price = intOr(e, "price", -1);
                       hero.hp = intOr(e, "hp", -1);
                       hero.atk = intOr(e, "atk", -1);
                       hero.def = intOr(e, "def", -1);
                       hero.spd = intOr(e, "spd", 0);
                       hero.luk = intOr(e, "luk", 0);
                   });
    return true;
}

// Four arrays stand under one stamp: fields, territories, scripts and script lines. Each fills its
// own table and none looks into another, so their order here does not matter.
bool UserData::ReadFieldBaseDocument(JsonView document)
{
    if (!takeStamp(document, "fieldbasetime", fieldbasetime))
        return true;
    forEachElement(document, "FieldBase",
                   [&](JsonView e)
                   {
                       const auto slot = keyedSlot(e, "index", kFields, &fieldTop);
                       if (!slot)
                           return;
                       _FieldBaseInfo& field = fields[*slot];
                       field.index = *slot;
                       e.read("name", field.name);
                       e.read("namekr", field.namekr);
                       field.icon = intOr(e, "icon", 0);
                       field.backimage = intOr(e, "backimage", 1);
                       field.open_grade = intOr(e, "open_grade", 0);
                       field.cooltime = intOr(e, "cooltime", 60);
                       field.openscript = intOr(e, "openscript", -1);
                       field.endscript = intOr(e, "endscript", -1);
                       field.reward = intOr(e, "reward", -1);
                       // Only the first field is open until the user document says otherwise.
                       field.locked = *slot == 0 ? 0 : 1;
                       // Not everything of the player's is reset: lastProcessTime, the item_used
                       // numbers and battleCount outlive a new table.
                       field.readScript = 0;
                   });
    forEachElement(document, "Territory",
                   [&](JsonView e)
                   {
                       const auto slot = keyedSlot(e, "index", kTerritories, &territoryTop);
                       if (!slot)
                           return;
                       _TerritoryBaseInfo& territory = territories[*slot];
                       territory.index = *slot;
                       e.read("name", territory.name);
                       e.read("namekr", territory.namekr);
                       territory.field_id = intOr(e, "field_id", -1);
                       territory.icon = intOr(e, "icon", 0);
                       territory.posx = intOr(e, "posx", 0);
                       territory.posy = intOr(e, "posy", 0);
                       // readCommaList leaves unused slots alone, so without this fill the tail of
                       // a longer, older list would survive. "3,12,15,18" ends as 12, 15, 18, -1,
                       // -1, -1.
                       std::fill(std::begin(territory.closed), std::end(territory.closed), -1);
                       readCommaList(e, "closed", territory.closed);
                       territory.hp = intOr(e, "hp", -1);
                       // Must follow the hp line: a territory starts at full strength each time
                       // its record is read.
                       territory.nowHP = territory.hp;
                       territory.hp_recovertime = intOr(e, "hp_recovertime", -1);
                       territory.hp_recovermin = intOr(e, "hp_recovermin", 5);
                       territory.atk = intOr(e, "atk", -1);
                       territory.def = intOr(e, "def", -1);
                       territory.spd = intOr(e, "spd", 0);
                       territory.luk = intOr(e, "luk", 0);
                       territory.cooltime_added = intOr(e, "cooltime_added", 0);
                       territory.cooltime_battle = intOr(e, "cooltime_battle", -1);
                       territory.occupation = intOr(e, "occupation", 0);
                       territory.reward = intOr(e, "reward", 0);
                       // Icon 99 marks a territory that starts as the player's; any other, a
                       // missing icon included, starts as an enemy's. A value below 0, nobody's,
                       // is not set here. The icon must already have been read.
                       territory.owner = territory.icon == 99 ? 1 : 0;
                       territory.reward_receive = 0;
                       territory.hp_full_time = 0;
                       territory.next_attack_time = 0;
                   });
    forEachElement(document, "Scripts",
                   [&](JsonView e)
                   {
                       const auto slot = keyedSlot(e, "index", kFieldScripts, &scriptTop);
                       if (!slot)
                           return;
                       _FieldScript& script = fieldScripts[*slot];
                       script.index = *slot;
                       // Cleared for the same reason as the closed list. With 20 slots, a label
                       // followed by 22 numbers keeps the first 20 numbers.
                       std::fill(std::begin(script.lines), std::end(script.lines), -1);
                       readCommaList(e, "lines", script.lines);
                   });
    forEachElement(document, "ScriptLines",
                   [&](JsonView e)
                   {
                       // The record has no field for its own number: the key `line` lives on only
                       // as the slot.
                       const auto slot = keyedSlot(e, "line", kScriptLines, &scriptLineTop);
                       if (!slot)
                           return;
                       _ScriptLine& line = scriptLines[*slot];
                       e.read("name", line.name);
                       e.read("namekr", line.namekr);
                       line.icon = intOr(e, "icon", -1);
                       e.read("text", line.text);
                       e.read("textkr", line.textkr);
                   });
    return true;
}

bool UserData::ReadDungeonBaseDocument(JsonView document)
{
    if (!takeStamp(document, "dungeonbasetime", dungeonbasetime))
        return true;
    forEachElement(document, "DungeonBase",
                   [&](JsonView e)
                   {
                       const auto slot = keyedSlot(e, "index", kDungeons, &dungeonTop);
                       if (!slot)
                           return;
                       _DungeonBaseInfo& dungeon = dungeons[*slot];
                       dungeon.index = *slot;
                       e.read("name", dungeon.name);
                       e.read("namekr", dungeon.namekr);
                       // Some fields are not written here: the name colours, progress, status, the
                       // boss kills and the play_enabled reason and value keep what they held.
                       dungeon.icon = intOr(e, "icon", 0);
                       dungeon.background = intOr(e, "background", 1);
                       dungeon.bgm = intOr(e, "bgm", -1);
                       dungeon.type = intOr(e, "type", 1);
                       dungeon.prevDungeon = intOr(e, "prevDungeon", 0);
                       dungeon.needGrade = intOr(e, "needGrade", 0);
                       dungeon.length = intOr(e, "length", 0);
                       // Dates and times go through stampOr0, so a missing one is 0, whereas a
                       // missing weekday is -1.
                       dungeon.openDate = stampOr0(e, "openDate");
                       dungeon.closeDate = stampOr0(e, "closeDate");
                       dungeon.openWeekday = intOr(e, "openWeekday", -1);
                       dungeon.openTime = stampOr0(e, "openTime");
                       dungeon.closeTime = stampOr0(e, "closeTime");
                       // The user document says again which dungeons are shown and open.
                       dungeon.show_enabled = 0;
                       dungeon.play_enabled = 0;
                   });
    forEachElement(document, "DungeonEnemy",
                   [&](JsonView e)
                   {
                       // These records go into `mobs`, with their own index range of 0 to 1023,
                       // separate from the dungeon indexes above.
                       const auto slot = keyedSlot(e, "index", kMobs, &mobTop);
                       if (!slot)
                           return;
                       _MobBaseInfo& mob = mobs[*slot];
                       mob.index = *slot;
                       e.read("name", mob.name);
                       e.read("namekr", mob.namekr);
                       mob.icon = intOr(e, "icon", 0);
                       mob.background = intOr(e, "background", -1);
                   });
    return true;
}
