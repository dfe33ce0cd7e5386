/*
 * Builds page replies as JSON text: the constructor opens the object, pages add members with put,
 * and finish closes and escapes it.
 */
#include "Server/Pages/Reply.h"

namespace kvs
{

// The writer refers to buffer_, so buffer_ must stay declared before it in the class.
ReplyBuilder::ReplyBuilder(int result) : result_(result), writer_(buffer_)
{
    writer_.StartObject();
    put(writer_, "result", result);
}

// Call it once, with every nested object closed.
Reply ReplyBuilder::finish()
{
    writer_.EndObject();
    const std::string_view text(buffer_.GetString(), buffer_.GetSize());
    Reply reply{result_, {}};
    reply.body.reserve(text.size());
    for (const char c : text)
    {
        if (c == '%')
            reply.body += "\\u0025";
        else
            reply.body += c;
    }
    return reply;
}

Reply refusal(int result)
{
    return ReplyBuilder(result).finish();
}

void put(JsonWriter& json, const char* key, int value)
{
    json.Key(key);
    json.Int(value);
}

void put(JsonWriter& json, const char* key, std::int64_t value)
{
    json.Key(key);
    json.Int64(value);
}

void put(JsonWriter& json, const char* key, bool value)
{
    json.Key(key);
    json.Bool(value);
}

void put(JsonWriter& json, const char* key, double value)
{
    json.Key(key);
    json.Double(value);
}

// The length is passed along, so the text needs no terminating zero.
void put(JsonWriter& json, const char* key, std::string_view value)
{
    json.Key(key);
    json.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

} // namespace kvs
