// The packaged base data: built from the tables under Resources/Data/, read back the way the game reads it,
// and checked for what makes the game playable.

#include "Tools/ResourceBuilder/BaseData.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using rapidjson::Value;

// The random suffix keeps test runs at the same time out of each other's folders. Whoever asks for
// the folder has to remove it.
fs::path freshFolder(const std::string& name)
{
    fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(std::random_device()()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file that cannot be opened gives an empty string, which load then reports as a parse error.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's reading of a comma list: empty items are skipped and the first item is dropped.
std::vector<int> commaList(const Value& value)
{
    std::vector<std::string> items;
    std::stringstream text(value.GetString());
    for (std::string item; std::getline(text, item, ',');)
        if (!item.empty())
            items.push_back(item);
    std::vector<int> numbers;
    // Starts at 1 to drop the first item: "0,5,,6" leaves the items 0, 5 and 6 and returns 5 and
    // 6. A list with a single item therefore comes back empty.
    for (size_t i = 1; i < items.size(); ++i)
        numbers.push_back(std::atoi(items[i].c_str()));
    return numbers;
}

// A missing or mistyped member is recorded as a failure and read as 0, so the test carries on and
// can report further problems in the same run.
int integer(const Value& record, const char* key)
{
    EXPECT_TRUE(record.HasMember(key) && record[key].IsInt()) << key;
    return record.HasMember(key) && record[key].IsInt() ? record[key].GetInt() : 0;
}

// Accepts whole numbers as well as fractions, so odds written as 5 and as 5.0 both read.
double number(const Value& record, const char* key)
{
    EXPECT_TRUE(record.HasMember(key) && record[key].IsNumber()) << key;
    return record.HasMember(key) && record[key].IsNumber() ? record[key].GetDouble() : 0;
}

std::string text(const Value& record, const char* key)
{
    EXPECT_TRUE(record.HasMember(key) && record[key].IsString()) << key;
    return record.HasMember(key) && record[key].IsString() ? record[key].GetString() : "";
}

// The two texts must also differ, which catches a text copied into the other language's column
// without being translated.
void expectBothLanguages(const Value& record, const char* english, const char* korean)
{
    EXPECT_FALSE(text(record, english).empty()) << english;
    EXPECT_FALSE(text(record, korean).empty()) << korean;
    EXPECT_NE(text(record, english), text(record, korean)) << text(record, english);
}

// The tables are built once for the whole suite into a temporary folder. The tests only read from
// it, so their order does not matter, and the folder goes away after the last one.
class BaseData : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        out_ = freshFolder("kelvadore-basedata");
        std::string error;
        ASSERT_TRUE(kvres::buildBaseData(fs::path(KELVADORE_SOURCE_DIR) / "Resources/Data", out_, error)) << error;
    }
    static void TearDownTestSuite() { fs::remove_all(out_); }

    // A document as the game gets it: one JSON object with its stamp.
    static rapidjson::Document load(const std::string& relative, const char* stamp)
    {
        rapidjson::Document document;
        document.Parse(readAll(out_ / relative).c_str());
        EXPECT_FALSE(document.HasParseError()) << relative;
        EXPECT_TRUE(document.IsObject()) << relative;
        if (stamp != nullptr)
        {
            // The test for an object comes first because rapidjson may look up members only in an
            // object. A null stamp skips this check for documents read without one.
            EXPECT_TRUE(document.IsObject() && document.HasMember(stamp) && document[stamp].IsInt64() &&
                        document[stamp].GetInt64() > 0)
                << relative;
        }
        return document;
    }

    static inline fs::path out_;
};

TEST_F(BaseData, ItemTypesHaveThirtyLevelsWithRisingPricesAndFallingOdds)
{
    const rapidjson::Document document = load("Json/itembase_list.json", "itembasetime");
    // Holds pointers into the document, which must outlive the map. The inner map sorts by level,
    // so the loop below meets the levels in rising order whatever their order in the file.
    std::map<int, std::map<int, const Value*>> byType;
    for (const Value& item : document["ItemBase"].GetArray())
        byType[integer(item, "type")][integer(item, "level")] = &item;

    ASSERT_EQ(byType.size(), 10u);
    for (const auto& [type, levels] : byType)
    {
        SCOPED_TRACE("type " + std::to_string(type));
        ASSERT_GE(levels.size(), 30u);
        // Levels count from 0, so the highest must be one less than their number. If level 12 were
        // missing from 0 to 30, there would be 30 levels but the highest would be 30 instead of
        // 29.
        EXPECT_EQ(levels.rbegin()->first, static_cast<int>(levels.size()) - 1) << "levels have a gap";
        const Value* previous = nullptr;
        for (const auto& [level, item] : levels)
        {
            expectBothLanguages(*item, "name", "namekr");
            // The limit is in bytes, not characters. A Korean syllable takes three bytes in UTF-8,
            // so 21 of them fill the 63.
            EXPECT_LE(text(*item, "name").size(), 63u);
            EXPECT_LE(text(*item, "namekr").size(), 63u);
            double sum = 0;
            for (const char* odds : {"prob_superfail", "prob_largefail", "prob_fail", "prob_success",
                                     "prob_largesuccess", "prob_supersuccess"})
                sum += number(*item, odds);
            // The six odds are percentages that must cover every outcome; the tolerance allows for
            // rounded fractions.
            EXPECT_NEAR(sum, 100, 0.01) << "level " << level;
            if (previous != nullptr)
            {
                // Prices must rise and the chance of success must fall at every step, while the
                // stats and the chance of the worst failure may also stay the same.
                EXPECT_GT(integer(*item, "enf_price"), integer(*previous, "enf_price")) << "level " << level;
                EXPECT_GT(integer(*item, "enc_price"), integer(*previous, "enc_price")) << "level " << level;
                EXPECT_LT(number(*item, "prob_success"), number(*previous, "prob_success")) << "level " << level;
                EXPECT_GE(number(*item, "prob_superfail"), number(*previous, "prob_superfail")) << "level " << level;
                for (const char* stat : {"atk", "def", "spd", "luk", "hp"})
                    EXPECT_GE(integer(*item, stat), integer(*previous, stat)) << stat << " at level " << level;
            }
            previous = item;
        }
        // Something to enchant at every level, or the enchant button would say "Maximum Stat" at once.
        const Value& first = *levels.begin()->second;
        EXPECT_GT(integer(first, "atk_added_max") + integer(first, "def_added_max") + integer(first, "spd_added_max") +
                      integer(first, "luk_added_max") + integer(first, "hp_added_max"),
                  0);
    }
}

TEST_F(BaseData, FiveHeroTypesAndTheStages)
{
    const rapidjson::Document document = load("Json/stage_list.json", "stagebasetime");
    std::set<int> types;
    for (const Value& hero : document["HeroBase"].GetArray())
    {
        types.insert(integer(hero, "type"));
        expectBothLanguages(hero, "extra", "extrakr");
        EXPECT_GT(integer(hero, "price"), 0);
        EXPECT_GT(integer(hero, "hp"), 0);
        EXPECT_GT(integer(hero, "atk"), 0);
    }
    // Comparing sets demands that each type from 0 to 4 occurs and that no other does.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4}));

    std::set<int> levels;
    for (const Value& stage : document["StageBase"].GetArray())
    {
        levels.insert(integer(stage, "level"));
        expectBothLanguages(stage, "name", "namekr");
        expectBothLanguages(stage, "place", "placekr");
    }
    // At least ten different levels, starting at 0 and ending no higher than 19. Gaps between them
    // are allowed.
    EXPECT_GE(levels.size(), 10u);
    EXPECT_EQ(*levels.begin(), 0);
    EXPECT_LE(*levels.rbegin(), 19);
}

TEST_F(BaseData, DungeonsFormAChainThatHoldsEveryTypeAndEveryGatePiece)
{
    const rapidjson::Document document = load("Json/dungeon_list.json", "dungeonbasetime");
    std::map<int, const Value*> monsters;
    for (const Value& monster : document["DungeonEnemy"].GetArray())
    {
        monsters[integer(monster, "index")] = &monster;
        expectBothLanguages(monster, "name", "namekr");
        // Ten Korean syllables take 30 bytes and fit; an eleventh would not.
        EXPECT_LE(text(monster, "namekr").size(), 31u);
    }
    EXPECT_GE(monsters.size(), 24u);

    std::map<int, const Value*> ordinary;
    int unionDungeons = 0;
    for (const Value& dungeon : document["DungeonBase"].GetArray())
    {
        const int index = integer(dungeon, "index");
        expectBothLanguages(dungeon, "name", "namekr");
        EXPECT_GT(integer(dungeon, "length"), 0);
        EXPECT_GE(index, 1) << "dungeon 0 cannot be entered";
        // Indexes from 500 up are counted apart, so the single dungeon of that range takes no part
        // in the chain followed below.
        if (index >= 500)
            ++unionDungeons;
        else
            ordinary[index] = &dungeon;
        std::vector<int> kinds;
        for (const Value& kind : dungeon["enemies"].GetArray())
            kinds.push_back(kind.GetInt());
        // The boss is added to the ordinary enemies so that one loop checks that all of them
        // exist.
        kinds.push_back(integer(dungeon, "boss"));
        for (const int kind : kinds)
            EXPECT_TRUE(monsters.contains(kind)) << "dungeon " << index << " names monster " << kind;
    }
    EXPECT_EQ(unionDungeons, 1);

    // Follow the chain from the dungeon that needs none: each dungeon opens exactly the next one.
    std::vector<const Value*> chain;
    // Zero stands for no dungeon before this one, which works because dungeon indexes start at 1.
    int previous = 0;
    // Each dungeon names just one predecessor, so with no dungeon 0 the walk cannot come back to a
    // dungeon it has passed. It ends at the dungeon that no other one names.
    for (;;)
    {
        std::vector<const Value*> next;
        for (const auto& [index, dungeon] : ordinary)
            if (integer(*dungeon, "prevDungeon") == previous)
                next.push_back(dungeon);
        if (next.empty())
            break;
        ASSERT_EQ(next.size(), 1u) << "the chain forks after dungeon " << previous;
        chain.push_back(next[0]);
        previous = integer(*next[0], "index");
    }
    // Two dungeons that named each other would never be reached from 0, and would show here as a
    // difference in the counts.
    EXPECT_EQ(chain.size(), ordinary.size()) << "a dungeon is left out of the chain";
    EXPECT_GE(chain.size(), 12u);

    std::set<int> types;
    // A multiset keeps repeats, so a gate piece placed in two dungeons fails the comparison just
    // as a missing one does.
    std::multiset<int> gates;
    for (const Value* dungeon : chain)
    {
        types.insert(integer(*dungeon, "type"));
        for (const Value& gate : (*dungeon)["gates"].GetArray())
            gates.insert(gate.GetInt());
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5}));
    std::multiset<int> everyPiece;
    for (int piece = 1; piece <= 36; ++piece)
        everyPiece.insert(piece);
    EXPECT_EQ(gates, everyPiece) << "play alone must find each of the 36 pieces once";
}

TEST_F(BaseData, FieldsHaveTerritoriesThatBorderEachOtherAndScriptsThatExist)
{
    const rapidjson::Document document = load("Json/field_list.json", "fieldbasetime");
    // The scripts and the line numbers are collected before anything is compared, so the order of
    // the records in the file does not matter.
    std::map<int, std::vector<int>> scripts;
    for (const Value& script : document["Scripts"].GetArray())
        scripts[integer(script, "index")] = commaList(script["lines"]);
    std::set<int> lines;
    for (const Value& line : document["ScriptLines"].GetArray())
    {
        lines.insert(integer(line, "line"));
        expectBothLanguages(line, "text", "textkr");
        expectBothLanguages(line, "name", "namekr");
    }
    for (const auto& [index, numbers] : scripts)
    {
        EXPECT_FALSE(numbers.empty()) << "script " << index;
        EXPECT_LE(numbers.size(), 20u) << "script " << index;
        for (const int line : numbers)
            EXPECT_TRUE(lines.contains(line)) << "script " << index << " shows line " << line;
    }

    std::map<int, const Value*> territories;
    for (const Value& territory : document["Territory"].GetArray())
        territories[integer(territory, "index")] = &territory;

    int fields = 0;
    for (const Value& field : document["FieldBase"].GetArray())
    {
        const int index = integer(field, "index");
        SCOPED_TRACE("field " + std::to_string(index));
        ++fields;
        expectBothLanguages(field, "name", "namekr");
        EXPECT_TRUE(scripts.contains(integer(field, "openscript")));
        EXPECT_TRUE(scripts.contains(integer(field, "endscript")));
        // A territory whose icon is 99 is the player's own castle; all others of the field count
        // as enemies.
        int own = 0;
        int enemies = 0;
        for (const auto& [number, territory] : territories)
        {
            // All territories sit in one list, and field_id says which field each belongs to.
            if (integer(*territory, "field_id") != index)
                continue;
            expectBothLanguages(*territory, "name", "namekr");
            (integer(*territory, "icon") == 99 ? own : enemies) += 1;
            const std::vector<int> borders = commaList((*territory)["closed"]);
            EXPECT_FALSE(borders.empty()) << "territory " << number << " borders nothing";
            EXPECT_LE(borders.size(), 6u);
            for (const int other : borders)
            {
                // This has to stop the test, because the lines below follow the pointer, and
                // indexing the map with an unknown number would insert a null one.
                ASSERT_TRUE(territories.contains(other)) << number << " borders " << other;
                EXPECT_EQ(integer(*territories[other], "field_id"), index) << number << " borders " << other;
                // Borders have to be listed from both sides: if territory 4 names 5, then 5 must
                // name 4.
                const std::vector<int> back = commaList((*territories[other])["closed"]);
                EXPECT_NE(std::find(back.begin(), back.end(), number), back.end())
                    << other << " does not border " << number;
            }
        }
        EXPECT_EQ(own, 1) << "one castle to start from";
        EXPECT_GE(enemies, 5);
        EXPECT_LE(own + enemies, 20);
    }
    EXPECT_EQ(fields, 3);
}

TEST_F(BaseData, TutorialScriptsAskTheNameAndMoveTheTutorialOn)
{
    for (const int script : {2, 3, 4, 5})
    {
        SCOPED_TRACE("script " + std::to_string(script));
        const rapidjson::Document document = load("script/script_" + std::to_string(script) + ".json", nullptr);
        const auto lines = document["Script"].GetArray();
        // Stops on a short list, since reaching for the last line of an empty array would wrap
        // below zero.
        ASSERT_GE(lines.Size(), 2u);
        int inputs = 0;
        for (rapidjson::SizeType i = 0; i < lines.Size(); ++i)
        {
            const Value& line = lines[i];
            // The line number must equal the position in the array, counted from 0.
            EXPECT_EQ(integer(line, "line"), static_cast<int>(i));
            // A line that neither asks for the name nor sets the flag is shown to the player, so
            // it needs its text in both languages.
            const std::string command = text(line, "command");
            if (command == "inputname")
                ++inputs;
            else if (command != "setflag")
                expectBothLanguages(line, "text", "textkr");
        }
        // Only the first script asks for a name; each ends by moving the tutorial to its own number,
        // which is what makes the next scene start the next script.
        EXPECT_EQ(inputs, script == 2 ? 1 : 0);
        const Value& last = lines[lines.Size() - 1];
        EXPECT_EQ(text(last, "command"), "setflag");
        EXPECT_EQ(integer(last, "icon"), script);
    }
}

// A rough walk through a dungeon: about every other step meets a monster, then the midboss and the boss.
// Hits land `hitsPerSecond` times a second and blows at the monster's pace, with the game's own damage
// rules taken at their mean; skills, criticals, misses and regeneration are left out.
struct Party
{
    // The party fights as one body: these are sums over its heroes and the items they wear.
    int hp = 0, atk = 0, def = 0;
};

struct Outcome
{
    double seconds = 0;
    double damageTaken = 0;
};

Outcome fight(const Party& party, const Value& monster, double hitsPerSecond)
{
    // Monster defence below 10 counts as 10, and a hit does at least 3. An attack of 110 against a
    // defence of 10 gives 100 * 0.995 / 10 = 9.95 a hit.
    const double hit = std::max((party.atk - std::max(monster["def"].GetInt(), 10)) * 0.995 / 10, 3.0);
    // The other way round, the monster's attack counts as at least 10 and a blow does at least 10.
    // An attack of 30 against a defence of 10 gives 20 * 0.995 * 3 = 59.7.
    const double blow = std::max((std::max(monster["atk"].GetInt(), 10) - party.def) * 0.995 * 3, 10.0);
    const double seconds = monster["hp"].GetInt() / (hit * hitsPerSecond);
    // The number of blows is the length of the fight over atkdelay, and fractions count: 10
    // seconds at a delay of 4 are 2.5 blows.
    return {seconds, seconds / monster["atkdelay"].GetDouble() * blow};
}

Outcome walk(const Party& party, const Value& dungeon, const std::map<int, const Value*>& monsters,
             double hitsPerSecond)
{
    std::vector<int> met;
    const int length = dungeon["length"].GetInt();
    const auto kinds = dungeon["enemies"].GetArray();
    // Half the length, rounded down, is the number of ordinary fights, and the listed kinds take
    // turns. A length of 9 with three kinds gives four fights: the first, second, third and first
    // kind.
    for (int step = 0; step < length / 2; ++step)
        met.push_back(kinds[static_cast<rapidjson::SizeType>(step) % kinds.Size()].GetInt());
    // A negative number means that the dungeon has no such monster.
    for (const char* key : {"midboss", "boss"})
        if (dungeon[key].GetInt() >= 0)
            met.push_back(dungeon[key].GetInt());

    // Walking alone takes 2.25 seconds for each unit of length, so a length of 40 costs 90 seconds
    // before any fight is added.
    Outcome outcome{2.25 * length, 0};
    for (const int kind : met)
    {
        const Outcome one = fight(party, *monsters.at(kind), hitsPerSecond);
        outcome.seconds += one.seconds;
        // Damage adds up over the whole walk and is not held against the party's hit points here;
        // the caller decides how much is too much.
        outcome.damageTaken += one.damageTaken;
    }
    return outcome;
}

TEST_F(BaseData, ANewHeroClearsTheFirstDungeonAndLaterOnesNeedReinforcing)
{
    const rapidjson::Document stages = load("Json/stage_list.json", nullptr);
    const rapidjson::Document items = load("Json/itembase_list.json", nullptr);
    const rapidjson::Document dungeons = load("Json/dungeon_list.json", nullptr);
    std::map<int, const Value*> monsters;
    for (const Value& monster : dungeons["DungeonEnemy"].GetArray())
        monsters[monster["index"].GetInt()] = &monster;
    // Sorted by index, so the first and last entries are the dungeons with the lowest and highest
    // index below 500.
    std::map<int, const Value*> chain;
    for (const Value& dungeon : dungeons["DungeonBase"].GetArray())
        if (dungeon["index"].GetInt() < 500)
            chain[dungeon["index"].GetInt()] = &dungeon;

    // Every hero type at one item level: its base, its weapon and the five pieces everyone wears.
    const auto party = [&](int heroes, int level)
    {
        Party sum;
        for (const Value& hero : stages["HeroBase"].GetArray())
        {
            const int type = hero["type"].GetInt();
            // Only types below the given number join: 1 takes hero type 0 alone and 5 takes all
            // five.
            if (type >= heroes)
                continue;
            sum.hp += hero["hp"].GetInt();
            sum.atk += hero["atk"].GetInt();
            sum.def += hero["def"].GetInt();
            for (const Value& item : items["ItemBase"].GetArray())
            {
                const int kind = item["type"].GetInt();
                // Kinds below 5 go only to the hero of the same type, while kinds from 5 up are
                // added for every hero. With two heroes the shared pieces therefore count twice.
                if (item["level"].GetInt() == level && (kind == type || kind >= 5))
                {
                    sum.hp += item["hp"].GetInt();
                    sum.atk += item["atk"].GetInt();
                    sum.def += item["def"].GetInt();
                }
            }
        }
        return sum;
    };

    // Even a player who never touches the screen, with only the automatic attack, gets through.
    const Party starter = party(1, 0);
    const Outcome first = walk(starter, *chain.begin()->second, monsters, 1);
    EXPECT_LT(first.seconds, 5 * 60) << "the first dungeon should take a few minutes";
    EXPECT_LT(first.damageTaken, starter.hp * 0.8) << "the first dungeon should need no healing";

    // Each later boss is harder for the starting party than the one before, and the last dungeon
    // cannot be done at all without reinforcing.
    double before = 0;
    for (const auto& [index, dungeon] : chain)
    {
        const Outcome boss = fight(starter, *monsters.at((*dungeon)["boss"].GetInt()), 3);
        // Seconds and damage are added into one score that serves only for comparing bosses. Three
        // hits a second are assumed for all of them, so the monsters' own numbers decide the
        // order.
        EXPECT_GT(boss.seconds + boss.damageTaken, before) << "dungeon " << index;
        before = boss.seconds + boss.damageTaken;
    }
    // The damage must exceed a hundred times the party's hit points, far more than healing could
    // make up for.
    EXPECT_GT(walk(starter, *chain.rbegin()->second, monsters, 3).damageTaken, starter.hp * 100.0);

    // A full party with well reinforced items, touching as players do, gets through the last dungeon.
    const Party strong = party(5, 23);
    const Outcome end = walk(strong, *chain.rbegin()->second, monsters, 3);
    EXPECT_LT(end.seconds, 10 * 60);
    // Up to one and a half times the party's hit points may be lost, so the walk can be won only
    // with some healing on the way.
    EXPECT_LT(end.damageTaken, strong.hp * 1.5) << "with a heal or two";
}

// Works on a copy of the real tables, so the sources stay untouched. Four tables are damaged at
// once, and a single build has to name every one of them, which fails if the builder stops at the
// first problem.
TEST(BaseDataTables, EveryProblemIsReportedWithItsPlaceAndNothingIsWritten)
{
    const fs::path data = freshFolder("kelvadore-basedata-tables");
    fs::copy(fs::path(KELVADORE_SOURCE_DIR) / "Resources/Data", data, fs::copy_options::recursive);
    // Replaces the first match only. The text to replace must be found, so a later change to the
    // tables makes the test fail loudly instead of leaving a table undamaged.
    const auto edit = [&](const char* file, const std::string& from, const std::string& to)
    {
        std::string content = readAll(data / file);
        const size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.replace(at, from.size(), to);
        std::ofstream(data / file, std::ios::binary) << content;
    };
    // Each edit breaks a different rule: a name of 35 bytes where 31 are allowed, an extra 0 in a
    // border list, a command that does not exist, and a word where a number belongs.
    edit("monsters.tsv", "\t쥐들의 왕\t", "\t쥐들의 왕 중의 왕 중의 왕\t");
    edit("territories.tsv", "\t1060\t340\t5,6\t", "\t1060\t340\t5,6,0\t");
    edit("script_lines.tsv", "\tinputname\t", "\tinput\t");
    edit("items.tsv", "\tSword\t검\t0\t40\t", "\tSword\t검\t0\tforty\t");

    // The output folder lies inside the copied data, so one removal at the end clears both. It
    // does not exist beforehand, and a failed build must not create it.
    const fs::path out = data / "out";
    std::string error;
    EXPECT_FALSE(kvres::buildBaseData(data, out, error));
    EXPECT_NE(error.find("monsters.tsv:"), std::string::npos) << error;
    EXPECT_NE(error.find("territories.tsv:"), std::string::npos) << error;
    EXPECT_NE(error.find("script_lines.tsv:"), std::string::npos) << error;
    EXPECT_NE(error.find("items.tsv:"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(data);
}

} // namespace
