#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvs
{

// Reading the server's own JSON files; a member of the wrong type reads as absent.
std::optional<rapidjson::Document> parseJson(std::string_view text);
std::optional<int> intMember(const rapidjson::Value& object, const char* key);
std::optional<std::int64_t> int64Member(const rapidjson::Value& object, const char* key);
std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key);
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key);

} // namespace kvs
