#pragma once

#include "Classes/Bridge/Host.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelvadore
{

// The host of tests and of the driver: it has every method, records each call and answers what it was told to
// (or the default of the method's result type).
class RecordingHost final : public Host
{
public:
    struct Call
    {
        std::string method;
        std::vector<HostValue> arguments;
        bool operator==(const Call&) const = default;
    };

    std::optional<HostValue> call(std::string_view className, std::string_view method, std::string_view descriptor,
                                  std::span<const HostValue> args) override;

    // The answer of a method from now on.
    void setAnswer(const std::string& method, HostValue answer);
    // A method that this host lacks: it is neither answered nor recorded.
    void setMissing(const std::string& method);

    const std::vector<Call>& calls() const { return calls_; }
    // The calls since the last time, and forgets them.
    std::vector<Call> takeCalls();
    std::vector<std::string> methods() const;
    // Each call as a JSON array, [method, arguments…], all in one array.
    static std::string toJson(const std::vector<Call>& calls);

private:
    std::vector<Call> calls_;
    std::map<std::string, HostValue, std::less<>> answers_;
    std::set<std::string, std::less<>> missing_;
};

} // namespace kelvadore
