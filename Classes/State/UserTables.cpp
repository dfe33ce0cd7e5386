/*
 * Looks up entries of the base tables and returns pointers into the arrays of UserData itself, or
 * nullptr when nothing matches. Apart from the item table, a lookup is bounded twice, by the
 * array's capacity and by a top index that is itself still valid.
 */
#include "Classes/State/UserData.h"

_ItemBaseInfo* UserData::GetItemBaseInfo(int type, int level)
{
    if (type < 0 || type >= kItemTypes || level < 0 || level >= kItemLevels)
        return nullptr;
    return &itemBase[type][level];
}

_StageBaseInfo* UserData::GetStageBaseInfo(int level)
{
    return level >= 0 && level < kStages && level <= stageTop ? &stages[level] : nullptr;
}

_FieldBaseInfo* UserData::GetFieldBaseInfo(int index)
{
    return index >= 0 && index < kFields && index <= fieldTop ? &fields[index] : nullptr;
}

_TerritoryBaseInfo* UserData::GetTerritoryBaseByIndex(int fieldId, int index)
{
    if (index < 0 || index >= kTerritories || index > territoryTop || territories[index].field_id != fieldId)
        return nullptr;
    return &territories[index];
}

_TerritoryBaseInfo* UserData::GetTerritoryBaseInfo(int fieldId, int n)
{
    // The field is compared first, so n goes down only on a match: n of 0 gives the field's first
    // territory, 1 its second.
    for (int index = 0; index <= territoryTop && index < kTerritories; ++index)
        if (territories[index].field_id == fieldId && n-- == 0)
            return &territories[index];
    return nullptr;
}

_FieldScript* UserData::GetFieldScript(int index)
{
    return index >= 0 && index <= scriptTop && index < kFieldScripts ? &fieldScripts[index] : nullptr;
}

_ScriptLine* UserData::GetScriptLines(int line)
{
    return line >= 0 && line <= scriptLineTop && line < kScriptLines ? &scriptLines[line] : nullptr;
}
