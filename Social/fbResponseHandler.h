#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kelvadore
{

using SuccessCallback = std::function<void()>;
using FailureCallback = std::function<void(const std::string& code, const std::string& message)>;
using PurchaseSuccessCallback = std::function<void(int code, const std::string& txid, const std::string& sign)>;
using CodeFailureCallback = std::function<void(int code, const std::string& message)>;
using RankingCallback = std::function<void(int, int, int)>;

// Where the code that waits for the host's late answers (a purchase, a sign-in, a rank, the social network) waits.
// A screen that puts a callable bound to itself in a slot empties or replaces it before it goes away.
class fbResponseHandler
{
public:
    static fbResponseHandler& getInstance();

    SuccessCallback getStatusSuccess;
    FailureCallback getStatusFailure;
    SuccessCallback loginSuccess;
    FailureCallback loginFailure;
    SuccessCallback logoutSuccess;
    FailureCallback logoutFailure;
    SuccessCallback userInfoSuccess;
    FailureCallback userInfoFailure;
    SuccessCallback pickFriendSuccess;
    FailureCallback pickFriendFailure;
    SuccessCallback postStatusSuccess;
    FailureCallback postStatusFailure;
    SuccessCallback sendRequestsSuccess;
    FailureCallback sendRequestsFailure;
    SuccessCallback getScoresSuccess;
    FailureCallback getScoresFailure;
    SuccessCallback updateScoreSuccess;
    FailureCallback updateScoreFailure;
    PurchaseSuccessCallback purchaseSuccess;
    CodeFailureCallback purchaseFailure;
    SuccessCallback signinSuccess;
    CodeFailureCallback signinFailure;
    RankingCallback ranking;

    // Calls what the slot holds, if anything. The callable may empty or replace its own slot while it runs.
    template <typename Slot, typename... Args> static void fire(const Slot& slot, Args&&... args)
    {
        if (!slot)
            return;
        const Slot running = slot;
        running(std::forward<Args>(args)...);
    }

    void fbResetHandler();
    void onSuccessComplete(const std::string& json);
    void onErrorComplete(const std::string& json);
    void fbClear() {}

private:
    fbResponseHandler() = default;
};

// The signed-in social-network user, from the last user-info answer.
class fbLocalUser
{
public:
    static fbLocalUser& getInstance();

    std::string userId;
    std::string nickname;
    std::string profileImageUrl;
    std::string hashedUserId;
    std::string thumbnailImageUrl;
    std::string emailAddress;
    std::string phoneNumber;
    bool isVerified = false;
    bool isSignedIn = false;

    // Fills the user from the "result" object of a user-info answer; absent members give empty texts.
    void fill(const rapidjson::Value& result);

private:
    fbLocalUser() = default;
};

// Friends with their scores, from the scores answers, by user id.
class fbFriends
{
public:
    struct Friend
    {
        std::string userId;
        std::string name;
        std::string nickname;
        std::string pictureUrl;
        int score = 0;
        bool selected = false;
    };

    static fbFriends& getInstance();

    // Replaces the friend of the same user id.
    void store(std::shared_ptr<Friend> someone);
    const std::map<std::string, std::shared_ptr<Friend>>& friends() const { return friends_; }
    void clear() { friends_.clear(); }

private:
    fbFriends() = default;
    std::map<std::string, std::shared_ptr<Friend>> friends_;
};

// Parses a text from the host: nothing when it is not a JSON object.
bool parseHostJson(const std::string& json, rapidjson::Document& document);
// A string member, or empty.
std::string stringMember(const rapidjson::Value& object, const char* key);

} // namespace kelvadore
