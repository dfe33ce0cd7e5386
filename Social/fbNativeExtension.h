#pragma once

#include "Social/fbResponseHandler.h"

#include <string>

namespace kelvadore
{

inline constexpr const char* kConnectPlugin = "com/tolvaran/Facebook/FacebookConnectPlugin";
inline constexpr const char* kPickFriendPlugin = "com/tolvaran/Facebook/FacebookPickFriendPlugin";
inline constexpr const char* kPostPlugin = "com/tolvaran/Facebook/FacebookPostPlugin";
inline constexpr const char* kSendRequestsPlugin = "com/tolvaran/Facebook/FacebookSendRequestsPlugin";

// Sets the registry's slots and turns social-network actions into calls on the host's plug-ins. GL thread.
class fbNativeExtension
{
public:
    static fbNativeExtension& getInstance();

    void setPurchaseCallback(PurchaseSuccessCallback success, CodeFailureCallback failure);
    void setGoogleSigninCallback(SuccessCallback success, CodeFailureCallback failure);
    void setGoogleRankCallback(RankingCallback ranking);
    void removeGoogleRankCallback();

    void login(SuccessCallback success, FailureCallback failure);
    void logout(SuccessCallback success, FailureCallback failure);
    void getStatus(SuccessCallback success, FailureCallback failure);
    void getUserInfo(SuccessCallback success, FailureCallback failure);
    void pickFriend(SuccessCallback success, FailureCallback failure);
    void postStatus(SuccessCallback success, FailureCallback failure, const std::string& name,
                    const std::string& caption, const std::string& description, const std::string& link,
                    const std::string& picture);
    void sendRequests(SuccessCallback success, FailureCallback failure);
    void getScores(SuccessCallback success, FailureCallback failure);
    void updateScore(SuccessCallback success, FailureCallback failure, int score);

    // A JSON object whose "action" names the plug-in call; anything else does nothing.
    void runAction(const std::string& json);

    // A plug-in's answer: the action code it was called with and its result as JSON text.
    static void nativeCallback(int action, const std::string& json);

private:
    fbNativeExtension() = default;
};

} // namespace kelvadore
