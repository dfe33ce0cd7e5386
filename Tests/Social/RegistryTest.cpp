/*
 * Sends answers in through the host callbacks and checks which slots of fbResponseHandler fire,
 * then goes the other way and checks which host calls fbNativeExtension makes. The slots, the
 * friends and the local user live in singletons that outlast a test, so the fixture resets the
 * slots on both sides of each one. What fires is appended to one list, and comparing the whole
 * list shows missing, extra and misordered answers at once.
 */
#include "../Bridge/BridgeFixture.h"

#include "Classes/Bridge/Settings.h"
#include "Social/HostCallbacks.h"
#include "Social/fbNativeExtension.h"

namespace kelvadore::testing
{
namespace
{

class RegistryTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        slots.fbResetHandler();
        // The friends map outlives a test, and leftovers would spoil the size check in the scores
        // test.
        fbFriends::getInstance().clear();
        slots.loginSuccess = [this] { fired.push_back("login"); };
        slots.loginFailure = [this](const std::string& code, const std::string& message)
        { fired.push_back("login failed " + code + ": " + message); };
    }
    void TearDown() override
    {
        // The slots hold lambdas that captured this fixture. They have to go before it is
        // destroyed, or a later answer would call into a dead object.
        slots.fbResetHandler();
        BridgeTest::TearDown();
    }

    fbResponseHandler& slots = fbResponseHandler::getInstance();
    fbNativeExtension& social = fbNativeExtension::getInstance();
    std::vector<std::string> fired;
};

TEST_F(RegistryTest, APurchaseAnswerReachesOnlyAShopThatWaitsForIt)
{
    // Nobody waits yet, so both answers must vanish: the final list starts with the 798 that is
    // sent later.
    hostcallbacks::sendChargeResultSuccess(5000, "tx", "sign");
    hostcallbacks::sendChargeResultFailure(799);

    social.setPurchaseCallback(
        [this](int code, const std::string& txid, const std::string& sign)
        {
            fired.push_back(std::to_string(code) + " " + txid + " " + sign);
            // The shop leaves inside its own receiver.
            slots.purchaseSuccess = nullptr;
            // Emptying purchaseSuccess destroys the stored function while it runs, yet this line
            // still goes through the captured this. The sender therefore has to keep the function
            // alive for the whole call.
            slots.purchaseFailure = nullptr;
        },
        [this](int code, const std::string& message) { fired.push_back(std::to_string(code) + " " + message); });
    // The sender passes a bare code; the text "Error" that the receiver gets is added on the way.
    hostcallbacks::sendChargeResultFailure(798);
    hostcallbacks::sendChargeResultSuccess(19000, "영수증", "서명");
    hostcallbacks::sendChargeResultSuccess(19000, "again", "again");
    EXPECT_EQ(fired, (std::vector<std::string>{"798 Error", "19000 영수증 서명"}));
}

TEST_F(RegistryTest, RankSignInAndResetFireTheirSlots)
{
    // Gives each argument its own decimal place: 1, 2, 3 becomes 1 + 20 + 300 = 321, and swapped
    // arguments would give another number.
    social.setGoogleRankCallback([this](int a, int b, int c)
                                 { fired.push_back(std::to_string(a + b * 10 + c * 100)); });
    social.setGoogleSigninCallback([this] { fired.push_back("in"); }, [this](int code, const std::string& message)
                                   { fired.push_back(std::to_string(code) + message); });
    hostcallbacks::sendGoogleRankingResult(1, 2, 3);
    hostcallbacks::sendGoogleSigninSuccess();
    hostcallbacks::sendGoogleSigninFailure(4);
    social.removeGoogleRankCallback();
    hostcallbacks::sendGoogleRankingResult(1, 2, 3);
    slots.fbResetHandler();
    hostcallbacks::sendGoogleSigninSuccess();
    // Both callbacks are empty. The query must end quietly, as calling an empty std::function
    // throws.
    social.getStatus({}, {});
    EXPECT_EQ(fired, (std::vector<std::string>{"321", "in", "4Error"}));
}

TEST_F(RegistryTest, TheLoginAnswerFiresExactlyOneOfItsSlots)
{
    // Only the number 0 is a success. The text "0", another number, an array, broken JSON and an
    // empty answer all end in the same parse error.
    const struct
    {
        std::string json;
        std::string fired;
    } cases[] = {
        {R"({"result":0})", "login"},
        {R"({"result":1})", "login failed ParseError: Result Parsing Error.\nPlease Check ResultJson"},
        {R"({"result":"0"})", "login failed ParseError: Result Parsing Error.\nPlease Check ResultJson"},
        {"not json", "login failed ParseError: Result Parsing Error.\nPlease Check ResultJson"},
        {"", "login failed ParseError: Result Parsing Error.\nPlease Check ResultJson"},
        {"[0]", "login failed ParseError: Result Parsing Error.\nPlease Check ResultJson"},
    };
    for (const auto& c : cases)
    {
        fired.clear();
        // 1 is the number that the login call itself carries, as the test of the plug-in calls
        // shows; an answer finds its slots by it.
        hostcallbacks::socialNativeCallback(1, c.json);
        EXPECT_EQ(fired, std::vector<std::string>{c.fired}) << c.json;
    }
    fired.clear();
    // Neither number belongs to login: 9 is updateScore's, and no action tested below sends 3. A
    // good result under them must leave the login slots alone.
    hostcallbacks::socialNativeCallback(3, R"({"result":0})");
    hostcallbacks::socialNativeCallback(9, R"({"result":0})");
    EXPECT_TRUE(fired.empty());
}

TEST_F(RegistryTest, ScoresFillTheFriendsAndALaterAnswerReplacesByUserId)
{
    int succeeded = 0;
    slots.getScoresSuccess = [&] { ++succeeded; };
    // An id may come as text or as a number and ends up as a text key, "11" or "22". The stray 7
    // is skipped and a missing score becomes 0.
    hostcallbacks::socialNativeCallback(
        8, R"({"friends_info":[{"user_id":"11","name":"하나","score":30},{"user_id":22,"name":"Two"},7]})");
    // Replaces friend 11 and leaves 22 in place, so the map still holds two entries.
    hostcallbacks::socialNativeCallback(8, R"({"friends_info":[{"user_id":"11","name":"One again","score":5}]})");
    const auto& friends = fbFriends::getInstance().friends();
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends.at("11")->name, "One again");
    EXPECT_EQ(friends.at("11")->score, 5);
    EXPECT_EQ(friends.at("22")->score, 0);
    EXPECT_EQ(friends.at("22")->pictureUrl, settings().socialPictureBase + "22/picture?type=normal");
    EXPECT_EQ(succeeded, 2);

    slots.getScoresFailure = [this](const std::string& code, const std::string&) { fired.push_back(code); };
    // Cut-off JSON goes to the failure slot with the code ParseError.
    hostcallbacks::socialNativeCallback(8, "{");
    EXPECT_EQ(fired, std::vector<std::string>{"ParseError"});
}

TEST_F(RegistryTest, UserInfoFillsTheLocalUser)
{
    int succeeded = 0;
    slots.userInfoSuccess = [&] { ++succeeded; };
    hostcallbacks::socialNativeCallback(
        4, R"({"result":{"user_id":"u7","nickname":"용사","email_address":"a@example.com","profile_image_url":5}})");
    const fbLocalUser& user = fbLocalUser::getInstance();
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(user.userId, "u7");
    EXPECT_EQ(user.nickname, "용사");
    // The answer has the number 5 here, which isn't turned into "5" but leaves the field empty. Of
    // the absent fields, the hashed id takes the user id and the thumbnail reads "empty".
    EXPECT_EQ(user.profileImageUrl, "");
    EXPECT_EQ(user.hashedUserId, "u7");
    EXPECT_EQ(user.thumbnailImageUrl, "empty");
    EXPECT_EQ(user.emailAddress, "a@example.com");
    EXPECT_TRUE(user.isSignedIn);
}

TEST_F(RegistryTest, ActionsBecomePlugInCallsWithTheirTextsIntact)
{
    social.login({}, {});
    social.logout({}, {});
    social.getUserInfo({}, {});
    social.pickFriend({}, {});
    // Quotes, a backslash, a line break and an emoji: text that would change if it were escaped
    // once too often or too rarely on its way.
    social.postStatus({}, {}, "이름 \"q\"", "cap\\", "설명\n", "https://a.example.com/", "🎨");
    social.sendRequests({}, {});
    social.getScores({}, {});
    social.updateScore({}, {}, 1234);
    social.runAction(R"({"action":"updateScore"})");
    // An unknown name, a document that is no object and an action that is no text make no call, so
    // the list below ends with updateScore.
    social.runAction(R"({"action":"dance"})");
    social.runAction("[1]");
    social.runAction(R"({"action":5})");
    // The first argument is the action's number, the same one that its answer comes back with: 4
    // for the user info, 8 for the scores.
    EXPECT_EQ(host.takeCalls(),
              (std::vector<Call>{{"login", {1, std::string("Login")}},
                                 {"logout", {2}},
                                 {"getUserinfo", {4}},
                                 {"pickFriend", {5}},
                                 {"postStatus",
                                  {6, std::string("이름 \"q\""), std::string("cap\\"), std::string("설명\n"),
                                   std::string("https://a.example.com/"), std::string("🎨")}},
                                 {"sendRequests", {7}},
                                 {"getRanking", {8}},
                                 {"updateScore", {9, 1234}},
                                 {"updateScore", {9, 0}}}));
}

TEST_F(RegistryTest, AStatusQueryAnswersThroughItsSlotsWithoutACallback)
{
    const auto ask = [this]
    {
        social.getStatus([this] { fired.push_back("open"); },
                         [this](const std::string& code, const std::string& message)
                         { fired.push_back(code + " " + message); });
    };
    // The answer is the call's return value and needs no callback from the host. OPENED fires the
    // success slot, another text the failure slot with code -1, and a missing method neither.
    host.setAnswer("getStatus", std::string("OPENED"));
    ask();
    host.setAnswer("getStatus", std::string("CLOSED"));
    ask();
    host.setMissing("getStatus");
    ask();
    EXPECT_EQ(fired, (std::vector<std::string>{"open", "-1 CLOSED"}));
}

TEST_F(RegistryTest, TheUncalledCompletionsReadLoginAndLogout)
{
    slots.logoutFailure = [this](const std::string& code, const std::string& message)
    { fired.push_back("logout failed " + code + ": " + message); };
    slots.onSuccessComplete(R"({"action":"Login"})");
    // The action text picks the slots, and the numeric status 401 reaches the receiver as text. An
    // unknown action and unreadable JSON fire nothing.
    slots.onErrorComplete(R"({"action":"Logout","error":{"status":401,"message":"no"}})");
    slots.onErrorComplete(R"({"action":"Other","error":{}})");
    slots.onErrorComplete("]");
    EXPECT_EQ(fired, (std::vector<std::string>{"login", "logout failed 401: no"}));
}

} // namespace
} // namespace kelvadore::testing
