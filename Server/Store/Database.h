#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <memory>

namespace kvs
{

// The schema's version is kept in the file itself (user_version); each version's changes run once, in order.
inline constexpr int kSchemaVersion = 8;

// Opens or creates the database, in WAL mode, and brings its schema up to date. Throws SQLite::Exception or
// std::runtime_error with a readable text when the file cannot be used.
// `version` is for tests that need a file of an older schema.
std::unique_ptr<SQLite::Database> openDatabase(const std::filesystem::path& path, int version = kSchemaVersion);

} // namespace kvs
