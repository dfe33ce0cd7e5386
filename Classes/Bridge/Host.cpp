/*
 * Checks and forwards calls from the game to the installed host. callHost() parses the descriptor
 * into a signature, compares the arguments with it, and only then reaches the host; the result is
 * checked against the same signature on the way back. The host is kept as a plain pointer that is
 * not owned here, so it has to stay alive while it is installed.
 */
#include "Classes/Bridge/Host.h"

#include "Engine/Log.h"

#include <atomic>

namespace kelvadore
{
namespace
{
std::atomic<Host*> installedHost{nullptr};

// Takes one type off the front of the text, so repeated calls walk through a descriptor. After a
// failure the text may already be shortened and should not be read on.
std::optional<HostType> readType(std::string_view& text)
{
    if (text.empty())
        return std::nullopt;
    const char kind = text.front();
    text.remove_prefix(1);
    switch (kind)
    {
    case 'V':
        return HostType::Void;
    case 'Z':
        return HostType::Boolean;
    case 'I':
        return HostType::Int;
    case 'J':
        return HostType::Long;
    case 'F':
        return HostType::Float;
    case 'L':
    {
        // The leading L has already been removed, and the semicolon belongs to the type. No other
        // class is accepted.
        constexpr std::string_view kString = "java/lang/String;";
        if (!text.starts_with(kString))
            return std::nullopt;
        text.remove_prefix(kString.size());
        return HostType::String;
    }
    default:
        return std::nullopt;
    }
}
} // namespace

void setHost(Host* host)
{
    installedHost.store(host);
}

Host* currentHost()
{
    return installedHost.load();
}

// "(IJ)V" gives the arguments Int and Long and the result Void. "(I" has no closing bracket,
// "(V)I" uses Void as an argument and "()VV" has text left over: all three give nothing.
std::optional<HostSignature> parseDescriptor(std::string_view descriptor)
{
    if (!descriptor.starts_with('('))
        return std::nullopt;
    descriptor.remove_prefix(1);
    HostSignature signature;
    while (!descriptor.empty() && descriptor.front() != ')')
    {
        const auto type = readType(descriptor);
        if (!type || *type == HostType::Void)
            return std::nullopt;
        signature.arguments.push_back(*type);
    }
    if (descriptor.empty())
        return std::nullopt;
    descriptor.remove_prefix(1);
    const auto result = readType(descriptor);
    if (!result || !descriptor.empty())
        return std::nullopt;
    signature.result = *result;
    return signature;
}

bool holds(const HostValue& value, HostType type)
{
    switch (type)
    {
    case HostType::Void:
        return std::holds_alternative<Void>(value);
    case HostType::Boolean:
        return std::holds_alternative<bool>(value);
    case HostType::Int:
        return std::holds_alternative<std::int32_t>(value);
    case HostType::Long:
        return std::holds_alternative<std::int64_t>(value);
    case HostType::Float:
        return std::holds_alternative<float>(value);
    case HostType::String:
        return std::holds_alternative<std::string>(value);
    }
    return false;
}

HostValue defaultValue(HostType type)
{
    switch (type)
    {
    case HostType::Void:
        return Void{};
    case HostType::Boolean:
        return false;
    case HostType::Int:
        return std::int32_t{0};
    case HostType::Long:
        return std::int64_t{0};
    case HostType::Float:
        return 0.0f;
    case HostType::String:
        return std::string{};
    }
    return Void{};
}

std::optional<HostValue> callHost(std::string_view className, std::string_view method, std::string_view descriptor,
                                  std::span<const HostValue> args)
{
    const auto signature = parseDescriptor(descriptor);
    bool matching = signature && signature->arguments.size() == args.size();
    // The sizes were compared first, so the index is valid in both lists; the loop stops at the
    // first mismatch.
    for (std::size_t i = 0; matching && i < args.size(); ++i)
        matching = holds(args[i], signature->arguments[i]);
    KE_ASSERT(matching);
    // Read once, so that the null test and the call use the same pointer even if another thread
    // installs a different host.
    Host* host = currentHost();
    if (!matching || !host)
        return std::nullopt;
    // An empty result is passed on unchanged, so a missing method stays distinct from one that
    // answered with a default.
    auto result = host->call(className, method, descriptor, args);
    // A host that answers with the wrong type is read as answering the default.
    if (result && !holds(*result, signature->result))
        result = defaultValue(signature->result);
    return result;
}

} // namespace kelvadore
