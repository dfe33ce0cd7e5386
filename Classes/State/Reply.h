#pragma once

#include "Protocol/Json.h"
#include "Protocol/Results.h"

#include <rapidjson/document.h>

#include <climits>
#include <string>
#include <string_view>

namespace ke
{
struct HttpResponse;
}

using protocol::JsonView;

using protocol::kResultOk;
// What result() gives when the reply carries no integer "result" (or did not parse at all).
inline constexpr int kNoResult = INT_MIN;

// How a reply ended.
enum class ReplyKind
{
    Transport,    // no reply, or not a success
    Empty,        // an empty body
    NotDecodable, // a body that percent-decoding refuses
    NotJson,      // a body that does not parse
    Answered,     // parsed JSON: result() tells the rest
};

// One way to read the server:
//
//     const Reply reply = Reply::decoded(response);
//     if (reply.result() != kResultOk)
//         return showErrorDialog(...);
//     user.ReadUserDocument(reply.root(), false);
//     const JsonView enchant = reply.object("enchant");
//
// A JsonView is safe on any JSON: a wrong type reads as absent.
class Reply
{
public:
    // The body percent-decoded, then parsed: most pages answer so.
    static Reply decoded(const ke::HttpResponse& response);
    // The body parsed as it arrived.
    static Reply raw(const ke::HttpResponse& response);
    // The same from a text, for replies that were stored.
    static Reply fromText(std::string_view body, bool percentDecode);

    Reply(Reply&&) = default;
    Reply& operator=(Reply&&) = default;

    ReplyKind kind() const { return kind_; }
    bool answered() const { return kind_ == ReplyKind::Answered; }
    // The integer "result" of a reply that is a JSON object; kNoResult otherwise.
    int result() const;
    bool succeeded(int code = kResultOk) const { return result() == code; }

    JsonView root() const { return answered() ? JsonView(document_) : JsonView(); }
    JsonView object(std::string_view key) const { return root().object(key); }
    JsonView array(std::string_view key) const { return root().array(key); }
    JsonView operator[](std::string_view key) const { return root()[key]; }

private:
    Reply() = default;
    static Reply parse(std::string_view body, bool percentDecode);

    ReplyKind kind_ = ReplyKind::Transport;
    rapidjson::Document document_;
};
