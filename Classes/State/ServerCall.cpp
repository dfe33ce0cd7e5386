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

bool ServerCall::isUsableAddress(std::string_view address)
{
    const std::size_t slash = address.find('/');
    const std::string_view host = address.substr(0, slash);
    if (host.empty())
        return false;
    for (const char c : host)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == ':' || c == '[' || c == ']';
        if (!plain)
            return false;
    }
    if (slash == std::string_view::npos)
        return true;
    // The characters a path segment may hold, but "@": no query, no fragment, no blank, backslash or control
    // character that a server or proxy could read as the end of the path or of the request line.
    static constexpr std::string_view kPathMarks = "/-._~!$&'()*+,;=:%";
    for (const char c : address.substr(slash))
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           kPathMarks.find(c) != std::string_view::npos;
        if (!plain)
            return false;
    }
    return true;
}

std::string ServerCall::url() const
{
    std::string_view address = addressGiven_ ? address_ : UserData::getInstance().serverAddress;
    // An address from the server list that would reach another host, or smuggle in a user name, is not used.
    if (!isUsableAddress(address))
        return {};
    // "host/realm/" and "host/realm" start the same pages.
    while (address.ends_with('/'))
        address.remove_suffix(1);
    return "http://" + std::string(address) + page_;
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
