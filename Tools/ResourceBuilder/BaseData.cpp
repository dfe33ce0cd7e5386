/*
 * Reads tab-separated tables and turns them into the game's JSON documents, writing none of them
 * when a table has a problem. buildBaseData() reads the stamps, lets one function per document
 * fill a buffer in memory, adds the scenes, and touches the output folder only while Problems is
 * empty. Table splits its file into Rows; a Row's readers check a cell, report to the shared
 * Problems and still return a usable value, so the writers run on to the end. Each Row points back
 * to its Table, which must therefore stay where it was built.
 */
#include "Tools/ResourceBuilder/BaseData.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

namespace kvres
{
namespace
{

namespace fs = std::filesystem;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Capacities of the game's tables; a record beyond them would be dropped by the game without a word.
constexpr int kItemTypes = 10;
// A count, like most of these limits, so the highest level is one less: 0 to 49.
constexpr int kItemLevels = 50;
constexpr int kHeroTypes = 5;
constexpr int kStages = 20;
constexpr int kFields = 10;
constexpr int kTerritories = 100;
constexpr int kTerritoriesPerField = 20;
constexpr int kBorders = 6;
constexpr int kFieldScripts = 32;
constexpr int kLinesPerFieldScript = 20;
constexpr int kFieldScriptLines = 256;
constexpr int kDungeons = 512;
constexpr int kMonsters = 1024;
// Gate pieces are numbered from 1, so 36 is itself a valid piece, unlike the limits for indexes
// counted from 0.
constexpr int kGatePieces = 36;
constexpr int kSceneLines = 256;

// Longest texts, in bytes, that the game's records keep whole.
constexpr size_t kItemName = 63;
constexpr size_t kStageName = 63;
// Bytes, not characters: a Korean syllable takes 3 bytes in UTF-8, so 31 bytes hold ten of them.
constexpr size_t kFieldName = 31;
constexpr size_t kLineText = 255;
constexpr size_t kDungeonName = 127;
constexpr size_t kMonsterName = 31;
// Given as the longest length, this switches off the length check in Row::text(); the UTF-8 check
// still runs.
constexpr size_t kUnlimited = std::string::npos;

// Gathers the problems of all tables and files in one run. The list keeps them in the order of
// their first report, and the set beside it only recognises repeats. Code that reads a cell again,
// as the writers often do, need not care whether it was reported before.
class Problems
{
public:
    // A cell read in several places is reported once.
    void add(const std::string& where, const std::string& what)
    {
        std::string line = where + ": " + what;
        // The set takes a copy, so the line can still be moved into the list afterwards.
        if (seen_.insert(line).second)
            lines_.push_back(std::move(line));
    }
    bool any() const { return !lines_.empty(); }
    // Ends each problem with a line break and gives an empty text when there is none, which is
    // what the caller sees as the error after a good run.
    std::string joined() const
    {
        std::string all;
        for (const std::string& line : lines_)
            all += line + "\n";
        return all;
    }

private:
    std::vector<std::string> lines_;
    std::set<std::string> seen_;
};

// Checks how the bytes fit together: the top bits of a lead byte give the length, and each byte
// after it must begin with the bits 10. An empty text is valid.
bool validUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // For the lead byte 0xEC, shifting right by 4 gives 0xE, so the character has 3 bytes and
        // two more must follow. A byte that cannot begin a character, such as 0x80, gives 0.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The second test catches a character cut off by the end of the text, before the loop
        // below could read past it.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Declared ahead because the two classes need each other: a Row points to its Table, and a Table
// holds its Rows by value.
class Table;

// One line of a table; its readers report a bad cell and give a harmless value, so that one run
// finds every problem.
class Row
{
public:
    Row(const Table& table, int line, std::vector<std::string> cells)
        : table_(&table), line_(line), cells_(std::move(cells))
    {
    }

    int integer(std::string_view column, int lowest, int highest) const;
    double number(std::string_view column, double lowest, double highest) const;
    std::string text(std::string_view column, size_t longest) const;
    // Numbers separated by commas; "-" or nothing is the empty list.
    std::vector<int> list(std::string_view column, int lowest, int highest) const;
    // A number, or "-" for none (given as -1).
    int optional(std::string_view column, int lowest, int highest) const;

    void fail(std::string_view column, const std::string& what) const;
    std::string where() const;

private:
    const std::string* cell(std::string_view column) const;

    const Table* table_;
    int line_;
    std::vector<std::string> cells_;
};

// Reads the whole file in its constructor and does not change afterwards. A Table must not be
// copied or moved, because its rows would go on pointing to the old one. The writers keep theirs
// as local variables for as long as they use the rows.
class Table
{
public:
    Table(const fs::path& dataDir, const std::string& name, std::vector<std::string> columns, Problems& problems)
        : name_(name), columns_(std::move(columns)), problems_(&problems)
    {
        std::ifstream in(dataDir / name, std::ios::binary);
        if (!in)
        {
            // The table is left with no rows, so a writer can go on and the other tables are still
            // checked in the same run.
            problems.add(name, "cannot be read");
            return;
        }
        std::string line;
        bool haveHeader = false;
        // Blank and comment lines are counted too, so the number in a message is the one an editor
        // shows.
        for (int number = 1; std::getline(in, line); ++number)
        {
            // The file is opened in binary mode, so a line ended by CR LF still carries its CR
            // here; left in place, it would become part of the last cell.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The blank test comes first, so line[0] is not read from an empty line. Only a # in
            // the very first column makes a comment.
            if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
                continue;
            std::vector<std::string> cells;
            // Cuts at every tab and keeps empty cells in the middle, since a cell is found by its
            // position: a, two tabs and b give three cells, the second one empty.
            for (size_t start = 0;;)
            {
                const size_t tab = line.find('\t', start);
                cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos)
                    break;
                start = tab + 1;
            }
            // Trailing empty cells are what some editors leave; rows may also stop short of the last columns.
            while (cells.size() > 1 && cells.back().empty())
                cells.pop_back();
            // The first line that is neither blank nor a comment is the header. It has to be read
            // before any row, because rows are measured against it and find their cells through
            // it.
            if (!haveHeader)
            {
                haveHeader = true;
                readHeader(cells, number);
                continue;
            }
            // The row is kept all the same. Its surplus cells are not read, because a position
            // always comes from the header.
            if (cells.size() > header_.size())
                problems.add(name + ":" + std::to_string(number), "more cells than the header has columns");
            rows_.emplace_back(*this, number, std::move(cells));
        }
        if (!haveHeader)
            problems.add(name, "has no header line");
    }

    const std::vector<Row>& rows() const { return rows_; }
    const std::string& name() const { return name_; }
    Problems& problems() const { return *problems_; }

    // Where the column sits in a row, or -1 when the header lacks it (reported once).
    int position(std::string_view column) const
    {
        // Looking the column up by name lets the file order its columns freely and carry further
        // ones that are not read. If a name stands twice in the header, the first one counts.
        const auto found = std::find(header_.begin(), header_.end(), column);
        return found == header_.end() ? -1 : static_cast<int>(found - header_.begin());
    }

private:
    void readHeader(const std::vector<std::string>& cells, int number)
    {
        header_ = cells;
        // Goes through the columns that the writer asked for. Reporting a missing one here, once,
        // lets Row::cell() stay silent about it for each row.
        for (const std::string& column : columns_)
            if (position(column) < 0)
                problems_->add(name_ + ":" + std::to_string(number), "the column '" + column + "' is missing");
    }

    std::string name_;
    std::vector<std::string> columns_;
    std::vector<std::string> header_;
    std::vector<Row> rows_;
    Problems* problems_;
};

std::string Row::where() const
{
    return table_->name() + ":" + std::to_string(line_);
}

void Row::fail(std::string_view column, const std::string& what) const
{
    table_->problems().add(where(), std::string(column) + ": " + what);
}

// Tells two kinds of absence apart: null means that the header lacks the column, which is already
// reported, while a row that stops short gives an empty text, which the readers judge for
// themselves.
const std::string* Row::cell(std::string_view column) const
{
    // Static, so that the pointer returned to it stays valid after the call.
    static const std::string empty;
    const int at = table_->position(column);
    if (at < 0)
        return nullptr;
    return static_cast<size_t>(at) < cells_.size() ? &cells_[static_cast<size_t>(at)] : &empty;
}

// Returns a value within the range whatever the cell holds, falling back to lowest. That fallback
// does not reach a file, since its problem keeps buildBaseData() from writing; a missing column
// was reported with the header.
int Row::integer(std::string_view column, int lowest, int highest) const
{
    const std::string* value = cell(column);
    if (value == nullptr)
        return lowest;
    int result = 0;
    const auto [end, status] = std::from_chars(value->data(), value->data() + value->size(), result);
    // from_chars stops at the first character that does not fit, so the whole cell must have been
    // used: 12a is refused, and so are +5 and a number with a space before it. A number too large
    // for an int fails by its status.
    if (status != std::errc() || end != value->data() + value->size() || value->empty())
    {
        fail(column, "'" + *value + "' is not a whole number");
        return lowest;
    }
    if (result < lowest || result > highest)
    {
        fail(column, std::to_string(result) + " is outside " + std::to_string(lowest) + ".." + std::to_string(highest));
        return lowest;
    }
    return result;
}

double Row::number(std::string_view column, double lowest, double highest) const
{
    const std::string* value = cell(column);
    if (value == nullptr)
        return lowest;
    double result = 0;
    const auto [end, status] = std::from_chars(value->data(), value->data() + value->size(), result);
    // from_chars also accepts inf and nan. The finite test is needed because nan compares false
    // with both limits and would pass the range check below.
    if (status != std::errc() || end != value->data() + value->size() || value->empty() || !std::isfinite(result))
    {
        fail(column, "'" + *value + "' is not a number");
        return lowest;
    }
    if (result < lowest || result > highest)
    {
        fail(column, *value + " is out of range");
        return lowest;
    }
    return result;
}

std::string Row::text(std::string_view column, size_t longest) const
{
    const std::string* value = cell(column);
    if (value == nullptr)
        return {};
    std::string result;
    for (size_t i = 0; i < value->size(); ++i)
    {
        // A backslash followed by n becomes one line break, before the length is measured: a cell
        // of a, backslash, n and b counts as 3 bytes. A backslash before any other character stays
        // as it is.
        if ((*value)[i] == '\\' && i + 1 < value->size() && (*value)[i + 1] == 'n')
        {
            result += '\n';
            ++i;
        }
        else
            result += (*value)[i];
    }
    // The length is looked at only when the encoding is good, so a text gets at most one of the
    // two reports. It is returned in either case.
    if (!validUtf8(result))
        fail(column, "is not UTF-8");
    else if (longest != kUnlimited && result.size() > longest)
        fail(column, "'" + result + "' is " + std::to_string(result.size()) + " bytes, the game keeps " +
                         std::to_string(longest));
    return result;
}

std::vector<int> Row::list(std::string_view column, int lowest, int highest) const
{
    const std::string* value = cell(column);
    std::vector<int> result;
    if (value == nullptr || value->empty() || *value == "-")
        return result;
    // Running while start equals the size makes a trailing comma count as an empty last item. For
    // "3," the first pass takes 3, and the second starts at 2, finds nothing and reports it.
    for (size_t start = 0; start <= value->size();)
    {
        // The last item has no comma after it; min() turns npos into the end of the cell.
        const size_t comma = std::min(value->find(',', start), value->size());
        int item = 0;
        const char* first = value->data() + start;
        const char* last = value->data() + comma;
        const auto [end, status] = std::from_chars(first, last, item);
        // A bad item is reported and left out, and the items after it are still read, so the
        // result may be shorter than the cell suggests.
        if (status != std::errc() || end != last || first == last)
            fail(column, "'" + *value + "' is not a list of whole numbers");
        else if (item < lowest || item > highest)
            fail(column,
                 std::to_string(item) + " is outside " + std::to_string(lowest) + ".." + std::to_string(highest));
        else
            result.push_back(item);
        start = comma + 1;
    }
    return result;
}

int Row::optional(std::string_view column, int lowest, int highest) const
{
    const std::string* value = cell(column);
    // Tested first, because integer() would refuse a lone "-". An empty cell does go on to
    // integer() and is reported, whereas list() accepts it as an empty list.
    if (value != nullptr && *value == "-")
        return -1;
    return integer(column, lowest, highest);
}

// The game drops the first item of a comma list, so it gets the count of the numbers after it.
std::string commaList(const std::vector<int>& items)
{
    // The items 4 and 7 become "2,4,7", and an empty list becomes "0".
    std::string text = std::to_string(items.size());
    for (const int item : items)
        text += "," + std::to_string(item);
    return text;
}

// The C++ type of the value picks the overload and with it the JSON form: 60 goes out as 60 when
// it is an int and as 60.0 when it is a double.
void member(Writer& out, const char* key, int value)
{
    out.Key(key);
    out.Int(value);
}

void member(Writer& out, const char* key, double value)
{
    out.Key(key);
    out.Double(value);
}

void member(Writer& out, const char* key, const std::string& value)
{
    out.Key(key);
    out.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// A true JSON array, unlike commaList(), which packs the numbers into one text with their count in
// front.
void memberArray(Writer& out, const char* key, const std::vector<int>& values)
{
    out.Key(key);
    out.StartArray();
    for (const int value : values)
        out.Int(value);
    out.EndArray();
}

// Every key must be new in its table; returns false (and reports) for a repeated one.
bool firstTime(std::set<int>& seen, int key, const Row& row, std::string_view column)
{
    // insert() both asks and records. Callers skip the row on false, so each key goes out once,
    // with the values of its first row.
    if (seen.insert(key).second)
        return true;
    row.fail(column, std::to_string(key) + " appears twice");
    return false;
}

struct Stamps
{
    std::map<std::string, int64_t> byDocument;

    void write(Writer& out, const char* key, const std::string& document) const
    {
        out.Key(key);
        const auto found = byDocument.find(document);
        // A missing stamp goes out as 0. readStamps() has reported it by then, so such a document
        // is not written to disk.
        out.Int64(found == byDocument.end() ? 0 : found->second);
    }
};

Stamps readStamps(const fs::path& dataDir, Problems& problems)
{
    Stamps stamps;
    Table table(dataDir, "stamps.tsv", {"document", "stamp"}, problems);
    for (const Row& row : table.rows())
        stamps.byDocument[row.text("document", kUnlimited)] = row.integer("stamp", 1, 2147483647);
    // These are the names under which the four document writers look their stamps up; a new
    // document needs its name here as well as in its writer.
    for (const char* document : {"itembase_list", "stage_list", "field_list", "dungeon_list"})
        if (!stamps.byDocument.contains(document))
            problems.add("stamps.tsv", std::string("no stamp for ") + document);
    return stamps;
}

// ---- item base ----

void writeItemBase(const fs::path& dataDir, const Stamps& stamps, Writer& out, Problems& problems)
{
    // The tables multiply out: every item type gets one entry for each level, and the tier that a
    // level falls in supplies the first word of its name and its icon. Ten types with fifty levels
    // make 500 entries.
    Table levels(dataDir, "item_levels.tsv",
                 {"level", "stat", "upgrade", "enchant", "break", "down", "fail", "success", "great", "superb"},
                 problems);
    Table tiers(dataDir, "item_tiers.tsv", {"tier", "from", "name", "namekr"}, problems);
    Table types(dataDir, "items.tsv", {"type", "name", "namekr", "hp", "atk", "def", "spd", "luk", "bonus", "price"},
                problems);

    for (size_t i = 0; i < levels.rows().size(); ++i)
    {
        const Row& row = levels.rows()[i];
        // The position of the row is the level expected, so the fourth row must say 3. This
        // catches gaps, repeats and a wrong order with one comparison.
        if (row.integer("level", 0, kItemLevels - 1) != static_cast<int>(i))
            row.fail("level", "levels must run 0, 1, 2... without a gap");
        double sum = 0;
        for (const char* odds : {"break", "down", "fail", "success", "great", "superb"})
            sum += row.number(odds, 0, 100);
        // The odds are floating-point numbers, whose sum can miss 100 by a rounding error; hence a
        // small tolerance instead of an exact comparison.
        if (std::fabs(sum - 100) > 0.001)
            row.fail("success", "the six odds add up to " + std::to_string(sum) + ", not 100");
    }
    for (size_t i = 0; i < tiers.rows().size(); ++i)
    {
        const Row& row = tiers.rows()[i];
        const int from = row.integer("from", 0, kItemLevels - 1);
        if (row.integer("tier", 0, kItemLevels) != static_cast<int>(i))
            row.fail("tier", "tiers must run 0, 1, 2... without a gap");
        // Starts of 0, 5 and 10 pass; 0, 5 and 5 fail at the third row. The search for a level's
        // tier below depends on this rising order. Reading the row before again cannot double its
        // reports, since Problems drops repeats.
        if ((i == 0 && from != 0) || (i > 0 && from <= tiers.rows()[i - 1].integer("from", 0, kItemLevels - 1)))
            row.fail("from", "the first tier starts at level 0 and every later one after the one before");
    }

    out.StartObject();
    stamps.write(out, "itembasetime", "itembase_list");
    out.Key("ItemBase");
    out.StartArray();
    std::set<int> seen;
    for (const Row& type : types.rows())
    {
        const int kind = type.integer("type", 0, kItemTypes - 1);
        if (!firstTime(seen, kind, type, "type"))
            continue;
        const std::string noun = type.text("name", kItemName);
        const std::string nounKr = type.text("namekr", kItemName);
        const int bonus = type.integer("bonus", 0, 1000);
        const int price = type.integer("price", 1, 10000);
        for (const Row& level : levels.rows())
        {
            const int number = level.integer("level", 0, kItemLevels - 1);
            const int scale = level.integer("stat", 1, 1000000);
            // Stops at the last tier whose start is not above the level: with starts of 0, 5 and
            // 10, level 7 gets tier 1, because 10 is already too high.
            size_t tier = 0;
            while (tier + 1 < tiers.rows().size() && tiers.rows()[tier + 1].integer("from", 0, kItemLevels) <= number)
                ++tier;
            // Level 0 carries no suffix, so its name is only the tier and the noun.
            const std::string plus = number > 0 ? " +" + std::to_string(number) : "";
            std::string name = noun + plus;
            std::string nameKr = nounKr + plus;
            int icon = kind + 1;
            // With an empty tier table, tier is still 0 and names no row, so the plain name and
            // one icon for each type are kept.
            if (tier < tiers.rows().size())
            {
                name = tiers.rows()[tier].text("name", kItemName).append(" ").append(name);
                nameKr = tiers.rows()[tier].text("namekr", kItemName).append(" ").append(nameKr);
                // Each type takes a block of icons as long as the number of tiers, counted from 1:
                // with 3 tiers, type 2 in tier 1 gets 2 * 3 + 1 + 1 = 8.
                icon = kind * static_cast<int>(tiers.rows().size()) + static_cast<int>(tier) + 1;
            }
            // The parts were each checked alone, but the tier, the noun and the suffix together
            // can still be too long.
            if (name.size() > kItemName || nameKr.size() > kItemName)
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): only on the way to failing
                type.fail("name", "'" + name + "' or '" + nameKr + "' is longer than the game keeps");

            out.StartObject();
            member(out, "type", kind);
            member(out, "level", number);
            member(out, "name", name);
            member(out, "namekr", nameKr);
            member(out, "icon", icon);
            member(out, "subicon", -1);
            member(out, "setid", -1);
            for (const char* stat : {"atk", "def", "spd", "luk", "hp"})
            {
                // The level's stat and the type's bonus are percentages. A base of 40 at 150 gives
                // 60; a bonus of 20 then allows at most 12 on top, and at least 12 / 5 = 2, since
                // the integer division drops the rest.
                const int base = type.integer(stat, 0, 1000000);
                const int value = static_cast<int>(std::lround(double(base) * scale / 100));
                const int most = static_cast<int>(std::lround(double(value) * bonus / 100));
                member(out, stat, value);
                member(out, (std::string(stat) + "_added_min").c_str(), most / 5);
                member(out, (std::string(stat) + "_added_max").c_str(), most);
            }
            member(out, "enf_price", level.integer("upgrade", 1, 100000000) * price / 100);
            member(out, "enc_price", level.integer("enchant", 1, 100000000) * price / 100);
            member(out, "prob_superfail", level.number("break", 0, 100));
            member(out, "prob_largefail", level.number("down", 0, 100));
            member(out, "prob_fail", level.number("fail", 0, 100));
            member(out, "prob_success", level.number("success", 0, 100));
            member(out, "prob_largesuccess", level.number("great", 0, 100));
            member(out, "prob_supersuccess", level.number("superb", 0, 100));
            member(out, "sp_type", -1);
            member(out, "sp_min", 0);
            member(out, "sp_max", 0);
            member(out, "set_type", -1);
            member(out, "set_value", 0);
            out.EndObject();
        }
    }
    out.EndArray();
    out.EndObject();
}

// ---- stages and hero types ----

void writeStages(const fs::path& dataDir, const Stamps& stamps, Writer& out, Problems& problems)
{
    Table stages(dataDir, "stages.tsv",
                 {"level", "name", "namekr", "place", "placekr", "icon", "hp", "atk", "def", "spd", "luk", "reward"},
                 problems);
    Table heroes(dataDir, "heroes.tsv",
                 {"type", "name", "namekr", "price", "hp", "atk", "def", "spd", "luk", "extra", "extrakr"}, problems);

    out.StartObject();
    stamps.write(out, "stagebasetime", "stage_list");
    out.Key("StageBase");
    out.StartArray();
    std::set<int> seen;
    for (const Row& row : stages.rows())
    {
        // The level is the key of a stage and its range is the game's table. Gaps are allowed
        // here, unlike in the item levels.
        const int level = row.integer("level", 0, kStages - 1);
        if (!firstTime(seen, level, row, "level"))
            continue;
        out.StartObject();
        member(out, "level", level);
        for (const char* key : {"name", "namekr", "place", "placekr"})
            member(out, key, row.text(key, kStageName));
        for (const char* key : {"icon", "hp", "atk", "def", "spd", "luk", "reward"})
            member(out, key, row.integer(key, 0, 100000000));
        out.EndObject();
    }
    out.EndArray();

    out.Key("HeroBase");
    out.StartArray();
    // The same set now collects hero types. Without clearing it, types would be taken for repeats
    // of the stage levels with the same numbers.
    seen.clear();
    for (const Row& row : heroes.rows())
    {
        const int type = row.integer("type", 0, kHeroTypes - 1);
        if (!firstTime(seen, type, row, "type"))
            continue;
        out.StartObject();
        member(out, "type", type);
        // Hero texts have no length limit here, but they must still be valid UTF-8.
        member(out, "name", row.text("name", kUnlimited));
        member(out, "namekr", row.text("namekr", kUnlimited));
        member(out, "extra", row.text("extra", kUnlimited));
        member(out, "extrakr", row.text("extrakr", kUnlimited));
        for (const char* key : {"price", "hp", "atk", "def", "spd", "luk"})
            member(out, key, row.integer(key, 0, 100000000));
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    // seen holds different types, each within 0 to kHeroTypes - 1, so the full count can only mean
    // that none is missing.
    if (seen.size() != kHeroTypes)
        problems.add("heroes.tsv", "every hero type 0.." + std::to_string(kHeroTypes - 1) + " needs one row");
}

// ---- fields, territories and field scripts ----

void writeFields(const fs::path& dataDir, const Stamps& stamps, Writer& out, Problems& problems)
{
    Table fields(dataDir, "fields.tsv",
                 {"index", "name", "namekr", "picture", "grade", "cooldown", "opening", "ending", "reward"}, problems);
    Table territories(dataDir, "territories.tsv",
                      {"index", "field", "name", "namekr", "picture", "x", "y", "borders", "hp", "recover",
                       "recovermin", "atk", "def", "spd", "luk", "extra", "counter", "occupation", "reward"},
                      problems);
    Table lines(dataDir, "field_scripts.tsv", {"script", "name", "namekr", "face", "text", "textkr"}, problems);

    // Line numbers are given in the order of the table, so that the table needs none.
    std::map<int, std::vector<int>> scripts;
    for (size_t i = 0; i < lines.rows().size(); ++i)
    {
        const Row& row = lines.rows()[i];
        // The entry is made by the first line that names the script, so a script found in this map
        // has at least one line. The fields rely on that when they check their opening and ending
        // scripts.
        std::vector<int>& script = scripts[row.integer("script", 0, kFieldScripts - 1)];
        script.push_back(static_cast<int>(i));
        // Comparing for equality with the first count too many, 21 lines, reports an overlong
        // script once and not again for each further line.
        if (script.size() == kLinesPerFieldScript + 1)
            row.fail("script", "a field script shows at most " + std::to_string(kLinesPerFieldScript) + " lines");
        // i counts from 0, so 256 is the 257th row, the first that does not fit.
        if (i == kFieldScriptLines)
            row.fail("script", "the field scripts hold at most " + std::to_string(kFieldScriptLines) + " lines");
    }

    out.StartObject();
    stamps.write(out, "fieldbasetime", "field_list");
    out.Key("FieldBase");
    out.StartArray();
    std::set<int> fieldIds;
    for (const Row& row : fields.rows())
    {
        const int index = row.integer("index", 0, kFields - 1);
        if (!firstTime(fieldIds, index, row, "index"))
            continue;
        out.StartObject();
        member(out, "index", index);
        member(out, "name", row.text("name", kFieldName));
        member(out, "namekr", row.text("namekr", kFieldName));
        const int picture = row.integer("picture", 0, 1000);
        member(out, "icon", picture);
        member(out, "backimage", picture);
        member(out, "open_grade", row.integer("grade", 1, 16));
        member(out, "cooltime", row.integer("cooldown", 0, 1000000));
        for (const auto& [key, column] : {std::pair{"openscript", "opening"}, std::pair{"endscript", "ending"}})
        {
            // A "-" comes back as -1, skips the check for a known script and goes into the
            // document as -1.
            const int script = row.optional(column, 0, kFieldScripts - 1);
            if (script >= 0 && !scripts.contains(script))
                row.fail(column, "no field script " + std::to_string(script));
            member(out, key, script);
        }
        member(out, "reward", row.integer("reward", 0, 2000000000));
        out.EndObject();
    }
    out.EndArray();

    // Borders are checked against the whole table first: each must name a territory of the same
    // field that names this one back, or the map would offer attacks one way only.
    std::map<int, std::pair<int, std::vector<int>>> fieldAndBorders;
    std::map<int, int> perField;
    for (const Row& row : territories.rows())
    {
        const int index = row.integer("index", 0, kTerritories - 1);
        const int field = row.integer("field", 0, kFields - 1);
        if (!fieldIds.contains(field))
            row.fail("field", "no field " + std::to_string(field));
        // The count rises for every row of the field, and equality with the 21st reports the
        // excess a single time.
        if (++perField[field] == kTerritoriesPerField + 1)
            row.fail("field", "a field shows at most " + std::to_string(kTerritoriesPerField) + " territories");
        std::vector<int> borders = row.list("borders", 0, kTerritories - 1);
        if (borders.size() > kBorders)
            row.fail("borders", "at most " + std::to_string(kBorders) + " borders");
        // A repeated index overwrites the earlier entry here; the repeat itself is reported by
        // firstTime() when the territories are written.
        fieldAndBorders[index] = {field, borders};
    }
    // A second pass, because a territory may name one that stands further down in the table; the
    // map has to be complete before any border is judged.
    for (const Row& row : territories.rows())
    {
        const int index = row.integer("index", 0, kTerritories - 1);
        // The first pass made an entry for every index read here, so the lookup adds nothing to
        // the map.
        const auto& [field, borders] = fieldAndBorders[index];
        for (const int other : borders)
        {
            const auto found = fieldAndBorders.find(other);
            if (found == fieldAndBorders.end() || found->second.first != field)
                row.fail("borders", std::to_string(other) + " is no territory of the same field");
            else if (std::find(found->second.second.begin(), found->second.second.end(), index) ==
                     found->second.second.end())
                row.fail("borders", std::to_string(other) + " does not name " + std::to_string(index) + " back");
        }
    }

    out.Key("Territory");
    out.StartArray();
    std::set<int> seen;
    for (const Row& row : territories.rows())
    {
        const int index = row.integer("index", 0, kTerritories - 1);
        if (!firstTime(seen, index, row, "index"))
            continue;
        out.StartObject();
        member(out, "index", index);
        member(out, "name", row.text("name", kFieldName));
        member(out, "namekr", row.text("namekr", kFieldName));
        member(out, "field_id", row.integer("field", 0, kFields - 1));
        member(out, "icon", row.integer("picture", 0, 1000));
        member(out, "posx", row.integer("x", 0, 1280));
        member(out, "posy", row.integer("y", 0, 720));
        // Goes out as a text with the count in front, so a territory without borders is written as
        // "0".
        member(out, "closed", commaList(row.list("borders", 0, kTerritories - 1)));
        member(out, "hp", row.integer("hp", 1, 2000000000));
        member(out, "hp_recovertime", row.integer("recover", 0, 10000000));
        member(out, "hp_recovermin", row.integer("recovermin", 0, 10000000));
        for (const char* key : {"atk", "def", "spd", "luk"})
            member(out, key, row.integer(key, 0, 100000000));
        member(out, "cooltime_added", row.integer("extra", 0, 10000000));
        member(out, "cooltime_battle", row.integer("counter", 0, 10000000));
        member(out, "occupation", row.integer("occupation", 0, 100000000));
        member(out, "reward", row.integer("reward", 0, 2000000000));
        out.EndObject();
    }
    out.EndArray();

    out.Key("Scripts");
    out.StartArray();
    // The map gives the scripts in rising order of their index. The numbers refer to the
    // ScriptLines entries below, so both must keep counting the rows of the same table in the same
    // way.
    for (const auto& [index, numbers] : scripts)
    {
        out.StartObject();
        member(out, "index", index);
        member(out, "lines", commaList(numbers));
        out.EndObject();
    }
    out.EndArray();

    out.Key("ScriptLines");
    out.StartArray();
    // The second condition keeps the array within the game's capacity; a longer table was already
    // reported above.
    for (size_t i = 0; i < lines.rows().size() && i < kFieldScriptLines; ++i)
    {
        const Row& row = lines.rows()[i];
        out.StartObject();
        member(out, "line", static_cast<int>(i));
        member(out, "name", row.text("name", kFieldName));
        member(out, "namekr", row.text("namekr", kFieldName));
        member(out, "icon", row.integer("face", -1, 1000000));
        member(out, "text", row.text("text", kLineText));
        member(out, "textkr", row.text("textkr", kLineText));
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

// ---- dungeons and monsters ----

void writeDungeons(const fs::path& dataDir, const Stamps& stamps, Writer& out, Problems& problems)
{
    Table dungeons(dataDir, "dungeons.tsv",
                   {"index", "type", "name", "namekr", "picture", "music", "after", "rank", "grade", "length",
                    "weekday", "opens", "closes", "monsters", "midboss", "boss", "gates", "gold", "exp"},
                   problems);
    Table monsters(dataDir, "monsters.tsv",
                   {"index", "name", "namekr", "hp", "atk", "def", "spd", "luk", "delay", "gold", "exp"}, problems);

    // Both sets are filled before the dungeons are written, so a dungeon may name any monster, and
    // may follow a dungeon that stands below it in the table.
    std::set<int> monsterIds;
    for (const Row& row : monsters.rows())
        monsterIds.insert(row.integer("index", 0, kMonsters - 1));
    std::set<int> dungeonIds;
    for (const Row& row : dungeons.rows())
        dungeonIds.insert(row.integer("index", 1, kDungeons - 1));

    out.StartObject();
    stamps.write(out, "dungeonbasetime", "dungeon_list");
    out.Key("DungeonBase");
    out.StartArray();
    std::set<int> seen;
    // Shared by all dungeons, unlike the lists read from each row, because a gate piece may be
    // found in one place only.
    std::set<int> gatesSeen;
    for (const Row& row : dungeons.rows())
    {
        const int index = row.integer("index", 1, kDungeons - 1);
        if (!firstTime(seen, index, row, "index"))
            continue;
        // 0 means that no other dungeon has to come first, which is why dungeon indexes start at
        // 1.
        const int after = row.integer("after", 0, kDungeons - 1);
        if (after != 0 && !dungeonIds.contains(after))
            row.fail("after", "no dungeon " + std::to_string(after));
        const std::vector<int> kinds = row.list("monsters", 0, kMonsters - 1);
        const int midboss = row.optional("midboss", 0, kMonsters - 1);
        const int boss = row.optional("boss", 0, kMonsters - 1);
        // Put together only for the checks. The document keeps the ordinary monsters, the midboss
        // and the boss apart, so a boss does not slip into the enemies array.
        std::vector<int> all = kinds;
        for (const int one : {midboss, boss})
            if (one >= 0)
                all.push_back(one);
        // A boss alone is enough; the row fails only when the list is empty and both bosses are
        // "-".
        if (all.empty())
            row.fail("monsters", "a dungeon needs at least one monster");
        for (const int kind : all)
            if (!monsterIds.contains(kind))
                row.fail("monsters", "no monster " + std::to_string(kind));
        const std::vector<int> gates = row.list("gates", 1, kGatePieces);
        for (const int gate : gates)
            if (!gatesSeen.insert(gate).second)
                row.fail("gates", "gate piece " + std::to_string(gate) + " is found in two dungeons");

        out.StartObject();
        member(out, "index", index);
        member(out, "name", row.text("name", kDungeonName));
        member(out, "namekr", row.text("namekr", kDungeonName));
        const int picture = row.integer("picture", 1, 1000);
        member(out, "icon", picture);
        member(out, "background", picture);
        member(out, "bgm", row.integer("music", 1, 1000));
        member(out, "type", row.integer("type", 0, 5));
        member(out, "prevDungeon", after);
        member(out, "needGrade", row.integer("grade", 0, 16));
        member(out, "length", row.integer("length", 1, 100000));
        member(out, "openDate", 0);
        member(out, "closeDate", 0);
        member(out, "openWeekday", row.integer("weekday", -1, 6));
        member(out, "openTime", row.integer("opens", 0, 86400));
        member(out, "closeTime", row.integer("closes", 0, 86400));
        // Read by the game server only: the rank needed, what lives here and what a clear pays.
        member(out, "needLevel", row.integer("rank", 0, 100000));
        memberArray(out, "enemies", kinds);
        member(out, "midboss", midboss);
        member(out, "boss", boss);
        memberArray(out, "gates", gates);
        member(out, "clearGold", row.integer("gold", 0, 2000000000));
        member(out, "clearExp", row.integer("exp", 0, 2000000000));
        out.EndObject();
    }
    out.EndArray();

    out.Key("DungeonEnemy");
    out.StartArray();
    // The set held dungeon indexes until here, and monsters are numbered separately, so the same
    // numbers may come again.
    seen.clear();
    for (const Row& row : monsters.rows())
    {
        const int index = row.integer("index", 0, kMonsters - 1);
        if (!firstTime(seen, index, row, "index"))
            continue;
        out.StartObject();
        member(out, "index", index);
        member(out, "name", row.text("name", kMonsterName));
        member(out, "namekr", row.text("namekr", kMonsterName));
        // There is no picture column for monsters: the index is the icon too, so renumbering a
        // monster also changes its picture.
        member(out, "icon", index);
        member(out, "background", -1);
        // Read by the game server only: what a monster of this kind starts with and pays.
        member(out, "hp", row.integer("hp", 1, 2000000000));
        for (const char* key : {"atk", "def", "spd", "luk"})
            member(out, key, row.integer(key, 0, 100000000));
        // A bad cell falls back to 0.1, so the value stays above zero in any case.
        member(out, "atkdelay", row.number("delay", 0.1, 60));
        member(out, "gold", row.integer("gold", 0, 2000000000));
        member(out, "exp", row.integer("exp", 0, 2000000000));
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

// ---- scripted scenes ----

struct SceneDocument
{
    int number = 0;
    rapidjson::StringBuffer text;
};

// Gives one document for each scene and writes nothing to disk. The buffers wait in memory until
// buildBaseData() knows that no table has a problem.
std::vector<SceneDocument> writeScenes(const fs::path& dataDir, Problems& problems)
{
    static const std::set<std::string> kCommands = {"script",         "scriptleft", "messagebox",
                                                    "messageboxleft", "inputname",  "setflag"};
    Table scenes(dataDir, "scripts.tsv", {"script", "red", "green", "blue", "alpha"}, problems);
    Table lines(dataDir, "script_lines.tsv", {"script", "command", "icon", "name", "namekr", "text", "textkr"},
                problems);

    std::vector<SceneDocument> documents;
    std::set<int> seen;
    for (const Row& scene : scenes.rows())
    {
        const int number = scene.integer("script", 0, 1000000);
        if (!firstTime(seen, number, scene, "script"))
            continue;
        // This reference, and the Writer made on its buffer, are good only for this pass: the next
        // emplace_back() may move all the documents.
        SceneDocument& document = documents.emplace_back();
        document.number = number;
        Writer out(document.text);
        out.StartObject();
        member(out, "return_idx", -1);
        member(out, "colorR", scene.integer("red", 0, 255));
        member(out, "colorG", scene.integer("green", 0, 255));
        member(out, "colorB", scene.integer("blue", 0, 255));
        member(out, "colorA", scene.integer("alpha", 0, 255));
        out.Key("Script");
        out.StartArray();
        int line = 0;
        // Every scene walks the whole line table, so the lines of a scene need not stand together.
        // Their order in the table is their order in the scene.
        for (const Row& row : lines.rows())
        {
            if (row.integer("script", 0, 1000000) != number)
                continue;
            // line is the number of lines already written, so this reports the 257th line once;
            // the count then moves on.
            if (line == kSceneLines)
                row.fail("script", "a scene holds at most " + std::to_string(kSceneLines) + " lines");
            const std::string command = row.text("command", kUnlimited);
            if (!kCommands.contains(command))
                row.fail("command", "'" + command + "' is no command that the scene knows");
            out.StartObject();
            member(out, "line", line++);
            member(out, "command", command);
            member(out, "icon", row.integer("icon", -1, 1000000));
            // For these two commands only the line, the command and the icon go out. Any texts in
            // their rows are neither read nor checked.
            if (command != "setflag" && command != "inputname")
            {
                for (const char* key : {"name", "namekr", "text", "textkr"})
                    member(out, key, row.text(key, kUnlimited));
            }
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
        // line is still 0 when no row of the line table named this scene.
        if (line == 0)
            scene.fail("script", "the scene has no lines");
    }
    // Lines of an unknown scene were passed over without a word by each scene above, so they are
    // looked for separately once all scene numbers are known.
    for (const Row& row : lines.rows())
    {
        const int number = row.integer("script", 0, 1000000);
        if (!seen.contains(number))
            row.fail("script", "no scene " + std::to_string(number) + " in scripts.tsv");
    }
    return documents;
}

// Replaced whole or not at all: written beside, then renamed over the old one.
bool writeFile(const fs::path& file, const rapidjson::StringBuffer& text, Problems& problems)
{
    std::error_code failure;
    // The outcome is not examined here: without the folder, opening the file below fails, and that
    // is reported. The rename later sets the same variable anew.
    fs::create_directories(file.parent_path(), failure);
    // The temporary file stands in the same folder as its target, so the rename does not cross
    // file systems.
    const fs::path beside = file.string() + ".part";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out.write(text.GetString(), static_cast<std::streamsize>(text.GetSize()));
        // Forces buffered text out while an error can still be seen in the stream's state; the
        // close in the destructor could not report it. The inner block ends the stream before the
        // rename.
        out.flush();
        if (!out)
        {
            problems.add(file.string(), "cannot be written");
            return false;
        }
    }
    fs::rename(beside, file, failure);
    if (failure)
    {
        // The message is taken before the removal below uses the same error variable again.
        problems.add(file.string(), "cannot be written: " + failure.message());
        fs::remove(beside, failure);
        return false;
    }
    return true;
}

} // namespace

// Returns true with an empty error, or false with one line for each problem found. Bad tables do
// not stop the run early, so one call can report the problems of every table.
bool buildBaseData(const std::filesystem::path& dataDir, const std::filesystem::path& outDir, std::string& error)
{
    Problems problems;
    const Stamps stamps = readStamps(dataDir, problems);

    // The four writers share one signature, so a further document needs only such a function, a
    // line in the list below and a stamp.
    struct Document
    {
        const char* file;
        void (*write)(const fs::path&, const Stamps&, Writer&, Problems&);
        rapidjson::StringBuffer text;
    };
    Document documents[] = {{"itembase_list.json", writeItemBase, {}},
                            {"stage_list.json", writeStages, {}},
                            {"field_list.json", writeFields, {}},
                            {"dungeon_list.json", writeDungeons, {}}};
    for (Document& document : documents)
    {
        // A Writer keeps state about the document it is in, so each buffer gets its own, used up
        // before the next one starts.
        Writer out(document.text);
        document.write(dataDir, stamps, out, problems);
    }
    const std::vector<SceneDocument> scenes = writeScenes(dataDir, problems);

    // A problem in any table holds back every file, also those whose own tables are in order, so
    // the output folder keeps the set it had before.
    if (!problems.any())
    {
        // The result of writeFile() can be passed over here, because a failure is also added to
        // problems and is seen below.
        for (const Document& document : documents)
            writeFile(outDir / "Json" / document.file, document.text, problems);
        for (const SceneDocument& scene : scenes)
            writeFile(outDir / "script" / ("script_" + std::to_string(scene.number) + ".json"), scene.text, problems);
    }
    // Read after the writing, so that failures to write a file are included beside those of the
    // tables.
    error = problems.joined();
    return !problems.any();
}

} // namespace kvres
