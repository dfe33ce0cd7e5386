/*
 * Parses JSON text with RapidJSON and fetches typed members, giving nothing instead of failing.
 * Each getter first makes sure that it has an object, since FindMember may only be called on one,
 * and then that the member exists before its type is looked at.
 */
#include "Server/Data/Json.h"

#include <rapidjson/error/en.h>

namespace kvs
{

std::optional<rapidjson::Document> parseJson(std::string_view text)
{
    rapidjson::Document document;
    // Iterative: a deep nest of brackets must not run the stack out.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // Empty text and anything but white space after the root value count as errors too.
    if (document.HasParseError())
        return std::nullopt;
    return document;
}

std::optional<int> intMember(const rapidjson::Value& object, const char* key)
{
    if (!object.IsObject())
        return std::nullopt;
    const auto member = object.FindMember(key);
    // IsInt also demands that the number fits: 2147483648 is absent here, yet int64Member returns
    // it.
    if (member == object.MemberEnd() || !member->value.IsInt())
        return std::nullopt;
    return member->value.GetInt();
}

std::optional<std::int64_t> int64Member(const rapidjson::Value& object, const char* key)
{
    if (!object.IsObject())
        return std::nullopt;
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt64())
        return std::nullopt;
    return member->value.GetInt64();
}

std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key)
{
    if (!object.IsObject())
        return std::nullopt;
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString())
        return std::nullopt;
    // The explicit length keeps a string whole that has a NUL character inside.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// The pointer leads into the caller's document and holds only while that lives unchanged.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key)
{
    if (!object.IsObject())
        return nullptr;
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray())
        return nullptr;
    return &member->value;
}

} // namespace kvs
