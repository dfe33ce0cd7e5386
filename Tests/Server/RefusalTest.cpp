/*
 * Sends malformed, forged and outdated requests to the pages for login, server list, base data,
 * notices, cut-scenes, flags and names, and checks the code of each reply. Most bodies start from
 * a good one with a single thing changed, so that the code can be put down to that change. The
 * database is dumped after the one player is made and again after the last request, and both dumps
 * must be equal.
 */
#include "Tests/Server/ServerFixture.h"

using namespace servertest;

using ServerRefusalTest = ServerFixture;

// Every refusal answers its code and leaves every table as it was: no player made, no flag, no name, no gold.
TEST_F(ServerRefusalTest, BadRequestsAreRefusedAndChangeNothing)
{
    const int idx = newPlayer("guest-a");
    const std::string known = "useridx=" + std::to_string(idx) + "&guestidx=guest-a";
    // A real number with a guest key that is not its own, which must give 401; an unknown number
    // gives 404.
    const std::string other = "useridx=" + std::to_string(idx) + "&guestidx=guest-b";
    const std::string login = "/userinfo_v2.php", list = "/kelvdorlogin/getServList_r.php";
    // Never sent as it stands: it would be accepted and add a player, and the dumps would differ.
    const std::string goodLogin = loginBody("guest-new");
    // Changes the first match only. If the text is not found, find returns npos and
    // std::string::replace throws, so a case cannot quietly send the good body unchanged.
    const auto replace = [](std::string body, const std::string& from, const std::string& to)
    { return body.replace(body.find(from), from.size(), to); };

    struct Case
    {
        std::string path;
        std::string body;
        int result;
    };
    // The "&" in "&key=" matters, because "key=" alone would first match inside "pushkey=".
    // 99999999999 does not fit into 32 bits, "%zz" is no valid escape, and the added guestid makes
    // that field appear twice. For flags the key has to equal the flag: 256 with key 256 fails on
    // the range alone (400), 2 with key 3 on the key (401).
    const Case cases[] = {
        // The login download of a new device.
        {login, replace(goodLogin, "userid=EMPTY&", ""), 400},
        {login, replace(goodLogin, "useridx=-1", "useridx=-2"), 400},
        {login, replace(goodLogin, "useridx=-1", "useridx=x1"), 400},
        {login, replace(goodLogin, "useridx=-1", "useridx=99999999999"), 400},
        {login, replace(goodLogin, "guestid=guest-new", "guestid=" + std::string(64, 'g')), 400},
        {login, replace(goodLogin, "pushenabled=1", "pushenabled=2"), 400},
        {login, replace(goodLogin, "app2=1", "app2=0"), 400},
        {login, goodLogin + "&guestid=guest-other", 400},
        {login, replace(goodLogin, "pushkey=", "pushkey=%zz"), 400},
        {login, replace(goodLogin, "&key=", "&key=a"), 401},
        {login, replace(goodLogin, "verb=1", "verb=0"), 910},
        // The login download of a known number.
        {login, loginBody("guest-a", 99999), 404},
        {login, loginBody("guest-b", idx), 401},
        // The server list.
        {list, replace(serverListBody("guest-a"), "language=kr", "language=fr"), 400},
        {list, replace(serverListBody("guest-a"), "guestid=guest-a&", ""), 400},
        {list, replace(serverListBody("guest-a"), "verm=3", "verm=2"), 998},
        // Base data and notices.
        {"/baseinfo.php", "info=weapons", 400},
        {"/baseinfo.php", "", 400},
        {"/notice_user.php", "lastid=-1", 400},
        {"/notice_user.php", "last=1", 400},
        // Cut-scenes, flags and names.
        {"/show_cutscene.php", known + "&cutscene=-1", 400},
        {"/show_cutscene.php", "useridx=0&guestidx=guest-a&cutscene=2", 400},
        {"/show_cutscene.php", "useridx=99999&guestidx=guest-a&cutscene=2", 404},
        {"/show_cutscene.php", other + "&cutscene=2", 401},
        {"/setflag.php", known + "&flag=256&key=256", 400},
        {"/setflag.php", known + "&flag=2", 400},
        {"/setflag.php", known + "&flag=2&key=3", 401},
        {"/setflag.php", other + "&flag=2&key=2", 401},
        {"/option_save_name.php", known + "&name=" + std::string(300, 'a'), 400},
        {"/option_save_name.php", known, 400},
        {"/option_save_name.php", other + "&name=Hero", 401},
        {"/option_save_name.php", "useridx=99999&guestidx=guest-a&name=Hero", 404},
        // No such page, and a body far beyond any page's.
        {"/nothing_here.php", known, 404},
        {"/setflag.php", known + "&flag=2&key=2&pad=" + std::string(100000, 'x'), 400},
    };

    // Taken after newPlayer, whose row belongs to the expected state.
    const std::string before = dump();
    for (const Case& c : cases)
    {
        const Answer answer = post(c.path, c.body);
        // The body is cut to 120 characters for the message, as one of them is more than 100000
        // long.
        EXPECT_EQ(answer.result(), c.result) << c.path << " " << c.body.substr(0, 120) << " -> " << answer.body;
    }
    // Compared once for all cases, so a difference here has to be traced to its request
    // separately.
    EXPECT_EQ(dump(), before);
}
