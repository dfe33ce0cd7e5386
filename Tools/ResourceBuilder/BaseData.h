#pragma once
// Turns the compact tables under Resources/Data/ into the packaged base-data documents
// (Json/itembase_list.json, stage_list.json, field_list.json, dungeon_list.json) and the
// scripted scenes (script/script_<n>.json).

#include <filesystem>
#include <string>

namespace kvres
{

// Reads every table of `dataDir` and writes the documents under `outDir`. On a problem it writes
// nothing more, puts every problem found into `error` (one a line, each with its file and line) and
// returns false.
bool buildBaseData(const std::filesystem::path& dataDir, const std::filesystem::path& outDir, std::string& error);

} // namespace kvres
