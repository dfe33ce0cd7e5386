#pragma once

#include "Protocol/Outcomes.h"
#include "Server/Data/DungeonData.h"
#include "Server/Data/FieldData.h"
#include "Server/Rules/Records.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kvs
{

// The four base-data documents, the same files that the client ships with. The server serves them whole and reads
// from them what it needs to make items and heroes.
enum class BaseKind
{
    Item,
    Stage,
    Field,
    Dungeon,
};
inline constexpr std::array kBaseKinds{BaseKind::Item, BaseKind::Stage, BaseKind::Field, BaseKind::Dungeon};

// The outcomes of reinforcing an item and of training a skill, as client and server share them.
using protocol::kOutcomeAtTop;
using protocol::kOutcomeCount;
using protocol::kOutcomeFailure;
using protocol::kOutcomeGreatSuccess;
using protocol::kOutcomeLevelDown;
using protocol::kOutcomeNoAntiBreakPotion;
using protocol::kOutcomeNoProbUpPotion;
using protocol::kOutcomeNotEnchantable;
using protocol::kOutcomeNotEnoughGold;
using protocol::kOutcomeReset;
using protocol::kOutcomeSuccess;
using protocol::kOutcomeSuperSuccess;

struct BonusRange
{
    int min = 0;
    int max = 0;
};

struct ItemKind
{
    std::string name;
    std::string namekr;
    int icon = 0;
    int subicon = -1;
    int setid = -1;
    StatBlock stats; // the kind's own statistics at its level
    BonusRange atkAdded, defAdded, spdAdded, lukAdded, hpAdded;
    int upgradePrice = 0; // gold; 0 when the kind cannot be upgraded
    int enchantPrice = 0; // gold; 0 when the kind cannot be enchanted
    // Chances of the six outcomes, by outcome, in hundredths of a percent, exactly as the client shows them.
    std::array<int, kOutcomeCount> odds{};
};

struct HeroKind
{
    int price = 0;
    StatBlock stats;
    std::string name, namekr;
    std::string extra, extrakr; // the hero's skill, as "Sword skill: Power Strike"
};

class BaseData
{
public:
    // Reads "itembase_list.json", "stage_list.json", "field_list.json" and "dungeon_list.json" from `dir`.
    // Returns an error text when one is missing or is not a JSON object.
    std::optional<std::string> load(const std::filesystem::path& dir);
    // For tests and the embedding game: the documents given as texts, keyed by kind.
    std::optional<std::string> loadTexts(std::map<BaseKind, std::string> texts);

    const std::string& document(BaseKind kind) const { return documents_.at(index(kind)); }
    std::int64_t stamp(BaseKind kind) const { return stamps_.at(index(kind)); }
    const ItemKind* item(int type, int level) const;
    // The highest level of the type in the document, -1 when it has none: an item there is at its best class.
    int topLevel(int type) const;
    // The highest level of any type.
    int topLevel() const;
    const HeroKind* hero(int type) const;
    const DungeonData& dungeons() const { return dungeons_; }
    const FieldData& fields() const { return fields_; }

    static std::string_view fileName(BaseKind kind);
    static std::optional<BaseKind> kindOfRequest(std::string_view info); // "item", "stage", "field", "dun"

private:
    static std::size_t index(BaseKind kind) { return static_cast<std::size_t>(kind); }

    std::array<std::string, 4> documents_;
    std::array<std::int64_t, 4> stamps_{};
    std::map<std::pair<int, int>, ItemKind> items_;
    std::map<int, HeroKind> heroes_;
    DungeonData dungeons_;
    FieldData fields_;
};

} // namespace kvs
