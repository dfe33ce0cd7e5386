#pragma once

#include "Classes/State/UserData.h"

#include <string_view>

// Where each base-data table lives and how it is asked for.
struct BaseDataFile
{
    std::string_view file;     // the downloaded copy, in the writable folder
    std::string_view packaged; // the copy that comes with the app
    std::string_view info;     // what the refresh asks the server for
    int UserData::*stamp;
    bool (UserData::*read)(JsonView document);
};

inline constexpr BaseDataFile kBaseDataFiles[kBaseDataKinds] = {
    {"itembase_list.json", "Json/itembase_list.json", "item", &UserData::itembasetime, &UserData::ReadItemBaseDocument},
    {"stage_list.json", "Json/stage_list.json", "stage", &UserData::stagebasetime, &UserData::ReadStageBaseDocument},
    {"field_list.json", "Json/field_list.json", "field", &UserData::fieldbasetime, &UserData::ReadFieldBaseDocument},
    {"dungeon_list.json", "Json/dungeon_list.json", "dun", &UserData::dungeonbasetime,
     &UserData::ReadDungeonBaseDocument},
};
