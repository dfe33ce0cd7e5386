/*
 * Turns social-network requests into calls on the host's plug-ins and brings the answers back to
 * the waiting code. A typed method such as login stores its callbacks in fbResponseHandler, then
 * describes the action as JSON, which runAction parses and dispatches to a plug-in with an action
 * number. The plug-in's answer reaches nativeCallback under that number, which fires the matching
 * slot; getStatus differs, as its answer is the return value of the call. There is one pair of
 * slots for an action, so a second request made before the first is answered takes over its
 * callbacks.
 */
#include "Social/fbNativeExtension.h"

#include "Classes/Bridge/Host.h"
#include "Classes/Bridge/Settings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <initializer_list>

namespace kelvadore
{
namespace
{
constexpr const char* kParseErrorCode = "ParseError";
constexpr const char* kParseErrorMessage = "Result Parsing Error.\nPlease Check ResultJson";

std::optional<HostValue> callPlugin(const char* plugin, const char* method, const char* descriptor,
                                    std::initializer_list<HostValue> args)
{
    // The span only points at the list's elements. They live until the caller's full expression
    // ends, which covers this call, but the span must not be kept for later.
    return callHost(plugin, method, descriptor, std::span<const HostValue>(args.begin(), args.size()));
}

// Runs the action described by the members, after the caller has stored its slots.
void runDescribed(const char* action, std::initializer_list<std::pair<const char*, std::string>> texts = {},
                  const int* score = nullptr)
{
    rapidjson::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    // StringRef stores the pointer without copying, so the action must outlive the document. The
    // callers here pass literals.
    document.AddMember("action", rapidjson::StringRef(action), allocator);
    // Keys are referenced like the action, while values are copied into the document's allocator.
    for (const auto& [key, value] : texts)
        document.AddMember(rapidjson::StringRef(key),
                           rapidjson::Value(value.data(), static_cast<unsigned>(value.size()), allocator), allocator);
    // A pointer tells "no score" from a score of 0, which is still written.
    if (score)
        document.AddMember("score", *score, allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    // Going through the text form means the typed methods and direct callers of runAction share
    // one dispatch. The explicit size spares a search for the terminating null.
    fbNativeExtension::getInstance().runAction({buffer.GetString(), buffer.GetSize()});
}

// Gives 0 for an absent member and for one that is not a 32-bit integer: 3000000000, 5.0 and "5"
// all read as 0.
int intMember(const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

// Ids are accepted as numbers or as strings, so 12345678901 and "12345678901" give the same key.
// The 64-bit check comes first because such an id does not fit an int; other types give an empty
// text.
std::string idMember(const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return {};
    if (member->value.IsInt64())
        return std::to_string(member->value.GetInt64());
    return stringMember(object, key);
}

// Adds the answer's friends to those already held, without clearing them first. A missing or
// non-array "friends_info" leaves the friends as they were, and elements that are not objects are
// passed over.
void readScores(const rapidjson::Document& document)
{
    const auto list = document.FindMember("friends_info");
    if (list == document.MemberEnd() || !list->value.IsArray())
        return;
    for (const auto& element : list->value.GetArray())
    {
        if (!element.IsObject())
            continue;
        auto someone = std::make_shared<fbFriends::Friend>();
        someone->userId = idMember(element, "user_id");
        someone->name = stringMember(element, "name");
        someone->nickname = someone->name;
        // The id goes between the configured base and the fixed ending: for user 42 the address is
        // the base followed by "42/picture?type=normal".
        someone->pictureUrl = settings().socialPictureBase + someone->userId + "/picture?type=normal";
        someone->score = intMember(element, "score");
        fbFriends::getInstance().store(std::move(someone));
    }
}
} // namespace

fbNativeExtension& fbNativeExtension::getInstance()
{
    static fbNativeExtension instance;
    return instance;
}

// Both slots are replaced together, so a failure cannot reach the callback of an earlier purchase
// screen.
void fbNativeExtension::setPurchaseCallback(PurchaseSuccessCallback success, CodeFailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.purchaseSuccess = std::move(success);
    slots.purchaseFailure = std::move(failure);
}

void fbNativeExtension::setGoogleSigninCallback(SuccessCallback success, CodeFailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.signinSuccess = std::move(success);
    slots.signinFailure = std::move(failure);
}

void fbNativeExtension::setGoogleRankCallback(RankingCallback ranking)
{
    fbResponseHandler::getInstance().ranking = std::move(ranking);
}

// With the slot empty, a rank that arrives late is dropped by fire instead of reaching a screen
// that has gone.
void fbNativeExtension::removeGoogleRankCallback()
{
    fbResponseHandler::getInstance().ranking = nullptr;
}

// The slots are filled before the action runs, so an answer finds them ready however early it
// comes. The other action methods keep the same order.
void fbNativeExtension::login(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.loginSuccess = std::move(success);
    slots.loginFailure = std::move(failure);
    runDescribed("Login");
}

void fbNativeExtension::logout(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.logoutSuccess = std::move(success);
    slots.logoutFailure = std::move(failure);
    runDescribed("Logout");
}

// When the plug-in returns a status, one of the two callbacks runs before this method returns, so
// the caller must be ready for it at the time of the call.
void fbNativeExtension::getStatus(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.getStatusSuccess = std::move(success);
    slots.getStatusFailure = std::move(failure);
    runDescribed("getStatus");
}

void fbNativeExtension::getUserInfo(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.userInfoSuccess = std::move(success);
    slots.userInfoFailure = std::move(failure);
    runDescribed("getUserinfo");
}

void fbNativeExtension::pickFriend(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.pickFriendSuccess = std::move(success);
    slots.pickFriendFailure = std::move(failure);
    runDescribed("pickFriend");
}

void fbNativeExtension::postStatus(SuccessCallback success, FailureCallback failure, const std::string& name,
                                   const std::string& caption, const std::string& description, const std::string& link,
                                   const std::string& picture)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.postStatusSuccess = std::move(success);
    slots.postStatusFailure = std::move(failure);
    runDescribed(
        "postStatus",
        {{"name", name}, {"caption", caption}, {"description", description}, {"link", link}, {"picture", picture}});
}

void fbNativeExtension::sendRequests(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.sendRequestsSuccess = std::move(success);
    slots.sendRequestsFailure = std::move(failure);
    runDescribed("sendRequests");
}

void fbNativeExtension::getScores(SuccessCallback success, FailureCallback failure)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.getScoresSuccess = std::move(success);
    slots.getScoresFailure = std::move(failure);
    runDescribed("getScores");
}

void fbNativeExtension::updateScore(SuccessCallback success, FailureCallback failure, int score)
{
    auto& slots = fbResponseHandler::getInstance();
    slots.updateScoreSuccess = std::move(success);
    slots.updateScoreFailure = std::move(failure);
    // The address of the parameter is enough, as runDescribed copies the number into the document
    // before it returns.
    runDescribed("updateScore", {}, &score);
}

// The names are matched exactly, letter case included: "getUserinfo" is known, "getUserInfo" is
// not. The number passed first to each plug-in is the action code that nativeCallback switches on,
// so the two must be changed together. Each argument list must also agree in order and type with
// its JNI descriptor: "(II)V" takes two ints and returns nothing.
void fbNativeExtension::runAction(const std::string& json)
{
    rapidjson::Document document;
    if (!parseHostJson(json, document))
        return;
    const std::string action = stringMember(document, "action");
    if (action == "Login")
        callPlugin(kConnectPlugin, "login", "(ILjava/lang/String;)V", {1, std::string("Login")});
    else if (action == "Logout")
        callPlugin(kConnectPlugin, "logout", "(I)V", {2});
    else if (action == "getStatus")
    {
        const auto status = callPlugin(kConnectPlugin, "getStatus", "(I)Ljava/lang/String;", {3});
        // Without a returned value neither callback is fired.
        if (!status)
            return;
        const std::string text = std::get<std::string>(*status);
        auto& slots = fbResponseHandler::getInstance();
        if (text == "OPENED")
            fbResponseHandler::fire(slots.getStatusSuccess);
        else
            fbResponseHandler::fire(slots.getStatusFailure, std::string("-1"), text);
    }
    else if (action == "getUserinfo")
        callPlugin(kConnectPlugin, "getUserinfo", "(I)V", {4});
    else if (action == "pickFriend")
        callPlugin(kPickFriendPlugin, "pickFriend", "(I)V", {5});
    else if (action == "postStatus")
        callPlugin(kPostPlugin, "postStatus",
                   "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   {6, stringMember(document, "name"), stringMember(document, "caption"),
                    stringMember(document, "description"), stringMember(document, "link"),
                    stringMember(document, "picture")});
    else if (action == "sendRequests")
        callPlugin(kSendRequestsPlugin, "sendRequests", "(I)V", {7});
    else if (action == "getScores")
        callPlugin(kConnectPlugin, "getRanking", "(I)V", {8});
    else if (action == "updateScore")
        callPlugin(kConnectPlugin, "updateScore", "(II)V", {9, intMember(document, "score")});
}

void fbNativeExtension::nativeCallback(int action, const std::string& json)
{
    auto& slots = fbResponseHandler::getInstance();
    // Declared ahead of the switch so that several cases can parse into it; a case label may not
    // jump past an initialised variable in the same scope.
    rapidjson::Document document;
    switch (action)
    {
    case 1:
    {
        // Login succeeds on {"result":0} alone. Text that does not parse, a missing result, 1 or
        // the string "0" all end in loginFailure with the same parse-error pair.
        bool loggedIn = false;
        if (parseHostJson(json, document))
        {
            const auto result = document.FindMember("result");
            loggedIn = result != document.MemberEnd() && result->value.IsInt64() && result->value.GetInt64() == 0;
        }
        if (loggedIn)
            fbResponseHandler::fire(slots.loginSuccess);
        else
            fbResponseHandler::fire(slots.loginFailure, std::string(kParseErrorCode), std::string(kParseErrorMessage));
        break;
    }
    // The arrival of this code is itself the answer; its JSON is not read. The same goes for codes
    // 5, 6 and 7.
    case 2:
        fbResponseHandler::fire(slots.logoutSuccess);
        break;
    case 4:
    {
        if (!parseHostJson(json, document))
            return fbResponseHandler::fire(slots.userInfoFailure, std::string(kParseErrorCode),
                                           std::string(kParseErrorMessage));
        const auto result = document.FindMember("result");
        // Used when the answer has no "result", so that fill reads absent members as empty texts.
        // It is static and bound by reference because a rapidjson value cannot be copied.
        static const rapidjson::Value kNothing(rapidjson::kObjectType);
        // The user is filled before the callback fires, so the callback can read the new values
        // from fbLocalUser.
        fbLocalUser::getInstance().fill(result != document.MemberEnd() ? result->value : kNothing);
        fbResponseHandler::fire(slots.userInfoSuccess);
        break;
    }
    case 5:
        fbResponseHandler::fire(slots.pickFriendSuccess);
        break;
    case 6:
        fbResponseHandler::fire(slots.postStatusSuccess);
        break;
    case 7:
        fbResponseHandler::fire(slots.sendRequestsSuccess);
        break;
    case 8:
        if (!parseHostJson(json, document))
            return fbResponseHandler::fire(slots.getScoresFailure, std::string(kParseErrorCode),
                                           std::string(kParseErrorMessage));
        // The friends are stored first, so the success callback finds them in fbFriends.
        readScores(document);
        fbResponseHandler::fire(slots.getScoresSuccess);
        break;
    // Codes without a case of their own are ignored.
    default:
        break;
    }
}

} // namespace kelvadore
