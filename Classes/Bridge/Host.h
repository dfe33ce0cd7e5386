#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvadore
{

// The result of a host method that returns nothing.
struct Void
{
    bool operator==(const Void&) const = default;
};

// One argument or result of a host method, in the host's own types: boolean (Z), int (I), long (J), float (F) or
// string (Ljava/lang/String;). Strings are UTF-8.
using HostValue = std::variant<Void, bool, std::int32_t, std::int64_t, float, std::string>;

inline constexpr std::string_view kActivityClass = "com/tolvaran/Kelvadorestrike/KelvadorestrikeActivity";

// The host activity and its plug-ins, reached by class, static method name and type descriptor, as in
// call(kActivityClass, "Vibrate", "(I)V", {HostValue{300}}).
class Host
{
public:
    virtual ~Host() = default;
    // Nothing when the host has no such method; otherwise its result, Void for a method returning nothing.
    // The arguments already match the descriptor.
    virtual std::optional<HostValue> call(std::string_view className, std::string_view method,
                                          std::string_view descriptor, std::span<const HostValue> args) = 0;
};

// The host the game talks to, owned by the program that runs the game. Without one, every method is missing.
void setHost(Host* host);
Host* currentHost();

// Calls the current host after checking the arguments against the descriptor (a mismatch is a programming error:
// an assertion line, and the method counts as missing).
std::optional<HostValue> callHost(std::string_view className, std::string_view method, std::string_view descriptor,
                                  std::span<const HostValue> args = {});

// The types that host methods take and return.
enum class HostType
{
    Void,
    Boolean,
    Int,
    Long,
    Float,
    String,
};

struct HostSignature
{
    std::vector<HostType> arguments;
    HostType result = HostType::Void;
};

// Nothing for a descriptor with a type outside HostType.
std::optional<HostSignature> parseDescriptor(std::string_view descriptor);
bool holds(const HostValue& value, HostType type);
// 0, false, an empty string or Void.
HostValue defaultValue(HostType type);

} // namespace kelvadore
