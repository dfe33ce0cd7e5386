#pragma once

#include "Engine/Http.h"
#include "Protocol/Pages.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// The one way to call the game server: a POST of a form body to "http://" + the chosen server's address + a page
// (one of Protocol/Pages.h).
//
//     ServerCall(protocol::kPageEnchant, "enchant")
//         .player().guest()
//         .field("type", itemIndex).field("abp", abpOn)
//         .send(this, &HeroLayer::OnEnchantCompleted);
//
// Numbers are written in decimal; texts are percent-encoded here, so pass them plain (for the usual ids and keys,
// made of letters, digits and "-", that is the same text). The target of a pending call is kept alive until its
// reply has been handled on the GL thread.
class ServerCall
{
public:
    ServerCall(std::string_view page, std::string tag);

    // Another host than the chosen server (the login host, the push server), as host[:port].
    ServerCall& at(std::string_view address);

    ServerCall& field(std::string_view name, std::string_view text);
    ServerCall& field(std::string_view name, const char* text) { return field(name, std::string_view(text)); }
    ServerCall& field(std::string_view name, const std::string& text) { return field(name, std::string_view(text)); }
    ServerCall& field(std::string_view name, int64_t number);
    ServerCall& field(std::string_view name, int number) { return field(name, int64_t{number}); }
    ServerCall& field(std::string_view name, bool flag) { return field(name, int64_t{flag ? 1 : 0}); }

    // "useridx=" and the player's index.
    ServerCall& player();
    // "guestidx=" and the device's guest key.
    ServerCall& guest();
    // What build-dependent pages add: "usertype", then the client version 3.0.1 as "verm", "vern", "verb".
    ServerCall& build();

    std::string url() const;
    const std::string& body() const { return body_; }
    const std::string& tag() const { return tag_; }

    using Handler = std::function<void(const ke::HttpResponse&)>;

    // Sends, and hands the reply to target->*handler. The target is a ke::Node or any object owned through
    // std::enable_shared_from_this; the call holds it until the reply.
    template <typename T, typename Base>
    requires std::derived_from<T, Base>
    void send(T* target, void (Base::*handler)(const ke::HttpResponse&)) const
    {
        std::shared_ptr<T> keep = owner(target);
        if (!keep)
            return refuse();
        sendWith([keep = std::move(keep), handler](const ke::HttpResponse& response) { ((*keep).*handler)(response); });
    }

    void sendWith(Handler handler) const;

    // True for a host name or address with an optional port and path ("host:8080/realm2"): nothing that could
    // change the host asked, add a user name, or cut the page off with a query or fragment.
    static bool isUsableAddress(std::string_view address);

private:
    template <typename T> static std::shared_ptr<T> owner(T* target)
    {
        if (!target)
            return nullptr;
        auto shared = target->weak_from_this().lock();
        return shared ? std::shared_ptr<T>(shared, target) : nullptr;
    }
    static void refuse();

    std::string page_;
    std::string tag_;
    std::string address_;
    bool addressGiven_ = false;
    std::string body_;
};
