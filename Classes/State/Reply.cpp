/*
 * Sorts an HTTP response or stored text into one ReplyKind and keeps the parsed JSON. The public
 * makers all end in parse(), except that a failed response returns a default Reply, whose kind is
 * Transport.
 */
#include "Classes/State/Reply.h"

#include "Engine/Http.h"
#include "Protocol/UrlCoding.h"

Reply Reply::decoded(const ke::HttpResponse& response)
{
    if (!response.succeeded)
        return Reply();
    return parse(response.body, true);
}

Reply Reply::raw(const ke::HttpResponse& response)
{
    if (!response.succeeded)
        return Reply();
    return parse(response.body, false);
}

Reply Reply::fromText(std::string_view body, bool percentDecode)
{
    return parse(body, percentDecode);
}

Reply Reply::parse(std::string_view body, bool percentDecode)
{
    Reply reply;
    if (body.empty())
    {
        reply.kind_ = ReplyKind::Empty;
        return reply;
    }
    std::optional<std::string> decodedBody;
    if (percentDecode)
    {
        decodedBody = protocol::urlDecode(body);
        if (!decodedBody)
        {
            reply.kind_ = ReplyKind::NotDecodable;
            return reply;
        }
        // body now views decodedBody, which is declared outside the if so that the text outlives
        // the parse below.
        body = *decodedBody;
    }
    reply.kind_ = protocol::parseJson(body, reply.document_) ? ReplyKind::Answered : ReplyKind::NotJson;
    return reply;
}

int Reply::result() const
{
    // root() is an empty view unless the kind is Answered, so the other kinds all give kNoResult.
    return root()["result"].toInt().value_or(kNoResult);
}
