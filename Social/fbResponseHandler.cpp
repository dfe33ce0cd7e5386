/*
 * Holds the shared state behind the host's late answers: the callback slots, the signed-in user
 * and the friends, each a single instance built at first use. Its two JSON helpers check types
 * before reading, so malformed host text gives a false result or an empty string.
 * onSuccessComplete and onErrorComplete take the action's name from the JSON and fire the login or
 * logout slot for it.
 */
#include "Social/fbResponseHandler.h"

namespace kelvadore
{

bool parseHostJson(const std::string& json, rapidjson::Document& document)
{
    // The iterative parser keeps its stack on the heap, so deeply nested text cannot overflow the
    // call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    return !document.HasParseError() && document.IsObject();
}

std::string stringMember(const rapidjson::Value& object, const char* key)
{
    // FindMember may be called on objects only, and fill passes on whatever "result" held.
    if (!object.IsObject())
        return {};
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString())
        return {};
    // Built with its length, so a null character inside the text does not cut it short.
    return {member->value.GetString(), member->value.GetStringLength()};
}

fbResponseHandler& fbResponseHandler::getInstance()
{
    static fbResponseHandler instance;
    return instance;
}

// Empties all slots at once; answers still on their way then find nothing to call.
void fbResponseHandler::fbResetHandler()
{
    *this = fbResponseHandler{};
}

void fbResponseHandler::onSuccessComplete(const std::string& json)
{
    rapidjson::Document document;
    if (!parseHostJson(json, document))
        return;
    const std::string action = stringMember(document, "action");
    if (action == "Login")
        fire(loginSuccess);
    else if (action == "Logout")
        fire(logoutSuccess);
}

// {"action":"Login","error":{"status":-500,"message":"x"}} calls loginFailure with "-500" and "x".
// Without a usable error object the callback still runs, with two empty texts.
void fbResponseHandler::onErrorComplete(const std::string& json)
{
    rapidjson::Document document;
    if (!parseHostJson(json, document))
        return;
    const std::string action = stringMember(document, "action");
    if (action != "Login" && action != "Logout")
        return;
    std::string status;
    std::string message;
    if (const auto error = document.FindMember("error"); error != document.MemberEnd() && error->value.IsObject())
    {
        const auto code = error->value.FindMember("status");
        if (code != error->value.MemberEnd() && code->value.IsInt64())
            status = std::to_string(code->value.GetInt64());
        message = stringMember(error->value, "message");
    }
    fire(action == "Login" ? loginFailure : logoutFailure, status, message);
}

fbLocalUser& fbLocalUser::getInstance()
{
    static fbLocalUser instance;
    return instance;
}

void fbLocalUser::fill(const rapidjson::Value& result)
{
    userId = stringMember(result, "user_id");
    nickname = stringMember(result, "nickname");
    profileImageUrl = stringMember(result, "profile_image_url");
    // A plain copy: both fields hold the same text.
    hashedUserId = userId;
    // The word itself, not an empty string, so a test with empty() does not recognise it.
    // phoneNumber is filled the same way.
    thumbnailImageUrl = "empty";
    emailAddress = stringMember(result, "email_address");
    phoneNumber = "empty";
    isVerified = false;
    isSignedIn = true;
}

fbFriends& fbFriends::getInstance()
{
    static fbFriends instance;
    return instance;
}

void fbFriends::store(std::shared_ptr<Friend> someone)
{
    // The key is copied before the pointer is given up. The pointer must not be null.
    const std::string id = someone->userId;
    friends_[id] = std::move(someone);
}

} // namespace kelvadore
