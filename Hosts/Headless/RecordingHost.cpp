/*
 * Stands in for a real host by looking each call up by method name alone; the class name plays no
 * part. A method marked missing gives no answer, any other call is recorded and then answered from
 * the stored answers or with a default. Tests set the answers beforehand and afterwards read the
 * calls, take them or turn them into JSON.
 */
#include "Hosts/Headless/RecordingHost.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kelvadore
{

std::optional<HostValue> RecordingHost::call(std::string_view, std::string_view method, std::string_view descriptor,
                                             std::span<const HostValue> args)
{
    if (missing_.contains(method))
        return std::nullopt;
    calls_.push_back({std::string(method), {args.begin(), args.end()}});
    if (const auto answer = answers_.find(method); answer != answers_.end())
        return answer->second;
    // The default follows the result type in the descriptor; a descriptor that cannot be parsed
    // counts as returning void.
    const auto signature = parseDescriptor(descriptor);
    return defaultValue(signature ? signature->result : HostType::Void);
}

void RecordingHost::setAnswer(const std::string& method, HostValue answer)
{
    // An answer makes a missing method present again.
    missing_.erase(method);
    answers_[method] = std::move(answer);
}

void RecordingHost::setMissing(const std::string& method)
{
    // A stored answer is kept but has no effect, since call() looks here first.
    missing_.insert(method);
}

std::vector<RecordingHost::Call> RecordingHost::takeCalls()
{
    return std::exchange(calls_, {});
}

std::vector<std::string> RecordingHost::methods() const
{
    std::vector<std::string> names;
    for (const Call& call : calls_)
        names.push_back(call.method);
    return names;
}

std::string RecordingHost::toJson(const std::vector<Call>& calls)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Call& call : calls)
    {
        writer.StartArray();
        writer.String(call.method.data(), static_cast<rapidjson::SizeType>(call.method.size()));
        for (const HostValue& value : call.arguments)
        {
            // A call f with true and 3 becomes ["f",true,3]. Floats are widened to double, so 0.1f
            // is written as 0.10000000149011612. A value of no listed type becomes null.
            if (const auto* flag = std::get_if<bool>(&value))
                writer.Bool(*flag);
            else if (const auto* number = std::get_if<std::int32_t>(&value))
                writer.Int(*number);
            else if (const auto* big = std::get_if<std::int64_t>(&value))
                writer.Int64(*big);
            else if (const auto* real = std::get_if<float>(&value))
                writer.Double(*real);
            else if (const auto* text = std::get_if<std::string>(&value))
                writer.String(text->data(), static_cast<rapidjson::SizeType>(text->size()));
            else
                writer.Null();
        }
        writer.EndArray();
    }
    writer.EndArray();
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace kelvadore
