#pragma once

#include "Protocol/FieldMap.h"
#include "Protocol/Json.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvs
{

inline constexpr int kHighestField = 9;
inline constexpr int kHighestTerritory = 99;

// What the field document says of a field of the weekly war.
struct FieldKind
{
    int index = 0;
    std::string name, namekr;
    int openGrade = 0;
    int cooldown = 60;   // seconds between two battles
    int openScript = -1; // -1 none
    int endScript = -1;
    int reward = 0; // gold for taking the whole field
};

// What the field document says of a territory: where it lies, whom it borders and the garrison that holds it.
struct TerritoryKind
{
    int index = 0;
    int field = -1;
    int icon = 0;
    std::array<int, protocol::kTerritoryNeighbours> closed{-1, -1, -1, -1, -1, -1};
    int hp = 1;
    int recoverSeconds = 0; // from no hit points to whole; 0 heals at once
    int atk = 0;
    int def = 0;
    int spd = 0;
    int luk = 0;
    int extraCooldown = 0;  // added to the field's cooldown after a battle here
    int counterSeconds = 0; // between two counter-attacks from here
    int occupation = 0;     // weekly points for taking it
    int reward = 0;         // gold for taking it the first time in a week

    bool castle() const { return icon == protocol::kCastleIcon; }
};

class FieldData
{
public:
    // Reads "FieldBase" and "Territory"; a territory of a field that the document lacks is a problem.
    std::optional<std::string> read(protocol::JsonView document);

    const FieldKind* field(int index) const;
    const TerritoryKind* territory(int index) const;
    // The field's territories in index order, as the game's map places them: at most twenty.
    std::vector<const TerritoryKind*> territoriesOf(int field) const;

private:
    std::map<int, FieldKind> fields_;
    std::map<int, TerritoryKind> territories_;
};

} // namespace kvs
