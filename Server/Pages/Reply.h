#pragma once

#include "Server/Rules/Results.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kvs
{

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

struct Reply
{
    int result = kResultOk;
    std::string body;
    bool keepChanges = false; // a reply other than 100 whose changes stand all the same
};

// A JSON object that begins with its "result". Most replies are percent-decoded by the client before it parses
// them, so every "%" (which JSON allows only inside strings) goes out as \u0025: a name can neither break a reply
// nor forge one.
class ReplyBuilder
{
public:
    explicit ReplyBuilder(int result);
    JsonWriter& json() { return writer_; }
    Reply finish();

private:
    int result_;
    rapidjson::StringBuffer buffer_;
    JsonWriter writer_;
};

Reply refusal(int result);

void put(JsonWriter& json, const char* key, int value);
void put(JsonWriter& json, const char* key, std::int64_t value);
void put(JsonWriter& json, const char* key, bool value);
void put(JsonWriter& json, const char* key, double value);
void put(JsonWriter& json, const char* key, std::string_view value);
void put(JsonWriter& json, const char* key, const char* value) = delete; // say std::string_view

} // namespace kvs
