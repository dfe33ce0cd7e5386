#include "Classes/State/ServerCall.h"

#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Protocol/UrlCoding.h"

namespace
{

// The client version that build-dependent pages send.
constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 0;
constexpr int kVersionBuild = 1;

} // namespace

ServerCall::ServerCall(std::string_view page, std::string tag) : page_(page), tag_(std::move(tag)) {}

ServerCall& ServerCall::at(std::string_view address)
{
    address_.assign(address);
    addressGiven_ = true;
    return *this;
}

ServerCall& ServerCall::field(std::string_view name, std::string_view text)
{
    if (!body_.empty())
        body_ += '&';
    body_.append(name);
    body_ += '=';
    body_ += protocol::urlEncode(text);
    return *this;
}

ServerCall& ServerCall::field(std::string_view name, int64_t number)
{
    if (!body_.empty())
        body_ += '&';
    body_.append(name);
    body_ += '=';
    body_ += std::to_string(number);
    return *this;
}

ServerCall& ServerCall::append(std::string_view pairs)
{
    body_ += '&';
    body_.append(pairs);
    return *this;
}

ServerCall& ServerCall::player()
{
    return field("useridx", UserData::getInstance().useridx);
}

ServerCall& ServerCall::guest()
{
    return field("guestidx", UserData::getInstance().guestKey);
}

ServerCall& ServerCall::build()
{
    return field("usertype", stateHost().clientType())
        .field("verm", kVersionMajor)
        .field("vern", kVersionMinor)
        .field("verb", kVersionBuild);
}

bool ServerCall::isPlainAddress(std::string_view address)
{
    if (address.empty())
        return false;
    for (const char c : address)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == ':' || c == '[' || c == ']';
        if (!plain)
            return false;
    }
    return true;
}

std::string ServerCall::url() const
{
    const std::string& address = addressGiven_ ? address_ : UserData::getInstance().serverAddress;
    // An address from the server list that would reach another page, or smuggle in a user name, is not used.
    if (!isPlainAddress(address))
        return {};
    return "http://" + address + page_;
}

void ServerCall::sendWith(Handler handler) const
{
    ke::HttpRequest request;
    request.url = url();
    if (request.url.empty())
        ke::logError("request {} has no usable server address", tag_);
    // The body is never logged: it carries the guest key, push key or a receipt.
    request.body = body_;
    request.tag = tag_;
    ke::stage().http().send(std::move(request), std::move(handler));
}

void ServerCall::refuse()
{
    // A target that nothing owns could be gone before its reply: refuse at once rather than call into it later.
    KE_ASSERT(false);
}
