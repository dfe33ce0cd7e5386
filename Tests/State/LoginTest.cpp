/*
 * Drives a login from the request to its end state, with the test standing in for the server.
 * RequestDownloadSave leaves a request in the transport, answer() feeds a reply to it, and the
 * outcome is read from four flags, the player's fields and the files in the writable folder. A
 * good login reply may start a chain of table downloads, one request at a time, and the login
 * finishes only when that chain ends. Table flags survive a failed login, so several tests log in
 * repeatedly on the same user.
 */
#include "Protocol/UrlCoding.h"
#include "StateFixture.h"

using namespace statetest;

namespace
{

struct Flags
{
    // Tests fill this by position, so the order here must match both flags() and the rows of
    // expected values.
    bool finished, failed, updateRequired, maintenance;
    bool operator==(const Flags&) const = default;
};

// Lets a failed comparison print the flags by name. It has to stay in the namespace of Flags,
// where the test library's printer finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Flags& f)
{
    return out << "finished " << f.finished << " failed " << f.failed << " update " << f.updateRequired
               << " maintenance " << f.maintenance;
}

} // namespace

class LoginTest : public StateTest
{
protected:
    LoginTest() { user().serverAddress = "127.0.0.1:8080"; }

    Flags flags() { return {user().finished, user().failed, user().updateRequired, user().maintenance}; }

    // Starts a login and answers it.
    void login(long status, const std::string& body)
    {
        // The request must be waiting before answer() is called, since the reply goes to a held
        // request. Any table request the reply sets off is still held on return.
        user().RequestDownloadSave();
        answer(status, body);
    }
};

TEST_F(LoginTest, SendsTheLoginBodyInItsOrder)
{
    UserData& u = user();
    // Only a value of 1 is reported: entries 1 and 4 become app1=1 and app4=1, while entry 2, set
    // to 2, adds nothing to the body.
    u.installed[1] = u.installed[4] = 1;
    u.installed[2] = 2;
    u.push_enable = false;
    u.RequestDownloadSave();
    ASSERT_EQ(transport().held.size(), 1u);
    const ke::HttpRequest& request = transport().held[0].request;
    EXPECT_EQ(request.url, "http://127.0.0.1:8080/userinfo_v2.php");
    EXPECT_EQ(request.tag, "userinfo");
    // The key is the user id, scrambled first and URL-encoded after, because scrambled bytes may
    // not be legal in a form body. The push key is encoded too, so its plus sign and slash arrive
    // as %2b and %2f.
    EXPECT_EQ(request.body, "userid=account-7&useridx=-1&guestid=guest-0001&key=" +
                                protocol::urlEncode(UserData::simpleEncrypt("account-7")) +
                                "&usertype=1&verm=3&vern=0&verb=1&app1=1&app4=1&pushkey=push%2bkey%2f1&pushenabled=0");
    // Sending alone settles nothing; the flags wait for the reply.
    EXPECT_EQ(flags(), (Flags{false, false, false, false}));
}

TEST_F(LoginTest, EveryReplyEndsTheLoginWithItsFlags)
{
    // Every row ends finished, whatever came back. Status 0 fails even with a good body, and a
    // result given as the string "100" does not count as 100. Results 900 and 910 set their own
    // flag without counting as failures. A document of version 5 with another player's ids fails
    // the login, but the same ids under version 2 do not, since a document that old is ignored.
    const struct
    {
        long status;
        std::string body;
        Flags after;
    } cases[] = {
        {0, R"({"result":100})", {true, true, false, false}},
        {200, "", {true, true, false, false}},
        {200, "%zz", {true, true, false, false}},
        {200, "<html>", {true, true, false, false}},
        {200, std::string(50'000, '['), {true, true, false, false}},
        {200, "[100]", {true, true, false, false}},
        {200, R"({"result":"100"})", {true, true, false, false}},
        {200, R"({"result":900})", {true, false, false, true}},
        {200, R"({"result":910})", {true, false, true, false}},
        {200, R"({"result":999})", {true, true, false, false}}, // the server asks for an upload that cannot be made
        {200, R"({"result":500})", {true, true, false, false}},
        {200, R"({"result":100})", {true, false, false, false}},
        {200, R"({"result":100,"UserData":7})", {true, false, false, false}},
        {200, R"({"result":100,"UserData":{"verm":3,"vern":0,"verb":2}})", {true, false, true, false}},
        {200, R"({"result":100,"UserData":{"version":5,"guestid":"x","userid":"y"}})", {true, true, false, false}},
        {200, R"({"result":100,"UserData":{"version":2,"guestid":"x","userid":"y"}})", {true, false, false, false}},
        {200, "%7b%22result%22%3a100%7d", {true, false, false, false}},
    };
    // The rows share one user, so each login must also clear the flags of the row before: the 910
    // row expects maintenance to be off again after the 900 row turned it on.
    for (const auto& c : cases)
    {
        login(c.status, c.body);
        EXPECT_EQ(flags(), c.after) << c.body.substr(0, 60);
        // None of these replies names a changed table, so no follow-up request may be waiting.
        EXPECT_TRUE(transport().held.empty()) << c.body.substr(0, 60);
    }
}

TEST_F(LoginTest, OnlyAVersionAboveOursAsksForAnUpdate)
{
    // Our version is 3, 0, 1, and the parts are compared from the left, the first difference
    // deciding: 4, -5, 0 is newer because of the 4, and 3, -1, 9 is older because of the -1. A
    // part that is absent or not a number means no update, however high the others are.
    const std::pair<const char*, bool> cases[] = {
        {R"("verm":3,"vern":0,"verb":1)", false},
        {R"("verm":3,"vern":0,"verb":2)", true},
        {R"("verm":4,"vern":-5,"verb":0)", true},
        {R"("verm":3,"vern":-1,"verb":9)", false},
        {R"("verm":9,"verb":9)", false},
        {R"("verm":9,"vern":9)", false},
        {R"("verm":3,"vern":1,"verb":"0")", false},
        {R"("verm":2,"vern":9,"verb":9)", false},
    };
    for (const auto& [version, update] : cases)
    {
        login(200, std::string(R"({"result":100,"UserData":{)") + version + "}}");
        EXPECT_EQ(user().updateRequired, update) << version;
        EXPECT_TRUE(user().finished);
    }
}

TEST_F(LoginTest, OnlyThisPlayersDocumentIsReadAndSaved)
{
    // One matching id is enough, and EMPTY in both fields is accepted as well. The guestid field
    // must be present, and the comparison is exact, so a trailing space makes the document someone
    // else's.
    const struct
    {
        const char* ids;
        bool ours;
    } cases[] = {
        {R"("guestid":"EMPTY","userid":"EMPTY")", true},
        {R"("guestid":"guest-0001","userid":"someone")", true},
        {R"("guestid":"someone","userid":"account-7")", true},
        {R"("guestid":"someone","userid":"else")", false},
        {R"("userid":"EMPTY")", false},
        {R"("guestid":"guest-0001 ","userid":"EMPTY ")", false},
    };
    int coin = 0;
    for (const auto& c : cases)
    {
        // Without this the save from an earlier row would still be there and the existence check
        // would prove nothing.
        std::filesystem::remove(writable() / "userinfo.json");
        // A new amount for each row, so a refused document shows up as a coin value left over from
        // before.
        ++coin;
        login(200, std::string(R"({"result":100,"UserData":{"version":5,"coin":)") + std::to_string(coin) + "," +
                       c.ids + "}}");
        EXPECT_EQ(user().coin == coin, c.ours) << c.ids;
        EXPECT_EQ(user().failed, !c.ours) << c.ids;
        EXPECT_EQ(std::filesystem::exists(writable() / "userinfo.json"), c.ours) << c.ids;
        EXPECT_TRUE(user().finished);
    }

    // An old document is neither read nor saved.
    login(200, R"({"result":100,"UserData":{"version":2,"coin":99,"guestid":"EMPTY","userid":"EMPTY"}})");
    EXPECT_NE(user().coin, 99);
    // The last row above was refused and left no save behind, so a file here could only come from
    // this document.
    EXPECT_FALSE(std::filesystem::exists(writable() / "userinfo.json"));
}

TEST_F(LoginTest, ChangedTablesAreDownloadedOneAfterTheOther)
{
    UserData& u = user();
    login(200, R"({"result":100,"UserData":{"version":5,"guestid":"EMPTY","userid":"EMPTY",
                   "stage_change_date":20,"dun_change_date":30}})");
    EXPECT_FALSE(u.finished);
    ASSERT_EQ(transport().held.size(), 1u);
    EXPECT_EQ(transport().held[0].request.url, "http://127.0.0.1:8080/baseinfo.php");
    EXPECT_EQ(transport().held[0].request.body, "info=stage");
    EXPECT_EQ(transport().held[0].request.tag, "baseinfo");
    const std::string stages = R"({"stagebasetime":20,"StageBase":[{"level":2,"name":"Marsh"}]})";
    answer(200, stages);
    EXPECT_FALSE(u.finished);
    // Storing the table clears its flag, which is what lets the chain move on to the dungeons.
    EXPECT_FALSE(u.refreshBaseData[kBaseStage]);
    EXPECT_STREQ(u.stages[2].name, "Marsh");
    EXPECT_EQ(readFile(writable() / "stage_list.json"), stages); // stored as it came
    ASSERT_EQ(transport().held.size(), 1u);
    EXPECT_EQ(transport().held[0].request.body, "info=dun");
    answer(200, R"({"dungeonbasetime":30,"DungeonBase":[{"index":9}]})");
    EXPECT_EQ(flags(), (Flags{true, false, false, false}));
    EXPECT_EQ(u.dungeonTop, 9);
}

TEST_F(LoginTest, ABadOrUnstoredTableFailsTheLoginAndIsAskedForAgain)
{
    UserData& u = user();
    // The list from an earlier download, which has to outlive every failure below.
    writeFile(writable() / "field_list.json", R"({"fieldbasetime":1})");
    const struct
    {
        long status;
        const char* body;
        bool blockWrite;
    } cases[] = {
        {0, R"({"fieldbasetime":9})", false},
        {200, "", false},
        {200, "<html>502 Bad Gateway</html>", false},
        {200, R"({"fieldbasetime":9,"FieldBase":[)", false}, // cut off
        {200, "[1,2]", false},
        {200, R"({"fieldbasetime":9})", true},
    };
    for (const auto& c : cases)
    {
        login(200, R"({"result":100,"UserData":{"version":5,"guestid":"EMPTY","userid":"EMPTY",
                       "field_change_date":50}})");
        // A directory occupying the name of the temporary file makes the store fail although the
        // reply itself is good.
        if (c.blockWrite)
            std::filesystem::create_directories(writable() / "field_list.json.new");
        answer(c.status, c.body);
        EXPECT_EQ(flags(), (Flags{true, true, false, false})) << c.body;
        EXPECT_TRUE(u.refreshBaseData[kBaseField]) << c.body;
        EXPECT_EQ(readFile(writable() / "field_list.json"), R"({"fieldbasetime":1})") << c.body;
        // Clears the way again, or the last download of this test could not be stored either.
        std::filesystem::remove_all(writable() / "field_list.json.new");
    }
    // The next login starts the chain again from the flag that is still set.
    login(200, R"({"result":100,"UserData":{"version":5,"guestid":"EMPTY","userid":"EMPTY"}})");
    // This document has no field_change_date, so the request can only come from the flag kept
    // since the failures.
    ASSERT_EQ(transport().held.size(), 1u);
    EXPECT_EQ(transport().held[0].request.body, "info=field");
    answer(200, R"({"fieldbasetime":50})");
    EXPECT_EQ(flags(), (Flags{true, false, false, false}));
    EXPECT_EQ(u.fieldbasetime, 50);
}

TEST_F(LoginTest, OverlappingLoginsStoreEachTableUnderItsOwnName)
{
    UserData& u = user();
    const std::string document = R"({"result":100,"UserData":{"version":5,"guestid":"EMPTY","userid":"EMPTY",
                                     "stage_change_date":20,"dun_change_date":30}})";
    login(200, document);
    u.RequestDownloadSave(); // a second tap while the first chain runs
    // Index 0 is the first chain's stage request, so the second login is at index 1.
    answerAt(1, 200, document);
    ASSERT_EQ(transport().held.size(), 2u); // both chains ask for the stage table
    const std::string stages = R"({"stagebasetime":20,"StageBase":[{"level":1,"name":"Hill"}]})";
    answer(200, stages); // the first chain goes on to the dungeons
    answer(200, stages); // the second chain's stage table arrives while the dungeons are asked for
    EXPECT_EQ(readFile(writable() / "stage_list.json"), stages);
    EXPECT_FALSE(std::filesystem::exists(writable() / "dungeon_list.json"));
    // Had the late stage reply been taken for the table the first chain had moved on to, it would
    // have landed in dungeon_list.json and cleared this flag.
    EXPECT_TRUE(u.refreshBaseData[kBaseDungeon]);
}
