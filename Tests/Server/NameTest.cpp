/*
 * Tests player names at two levels: the rule that decides whether a text can be a name at all,
 * called directly, and then the rename page over HTTP with two players and a clock that the test
 * moves. The second test is one long story in which each step depends on the names, notices and
 * dates left by the steps before it, so its order matters.
 */
#include "Server/Rules/Names.h"
#include "Tests/Server/ServerFixture.h"

using namespace servertest;

TEST(ServerNameRules, UsableNames)
{
    // "NoName" is what a player without a name is shown as, so nobody may take it, in either case
    // of letters. "xAdminx" shows that a reserved word is refused in the middle of a name too.
    const std::pair<std::string, bool> names[] = {
        {"Kim", true},
        {"김", true}, // one syllable is three bytes
        {"용사123", true},
        {"abcdefghijkl", true},
        {"ab", false},
        {"abcdefghijklm", false}, // thirteen characters
        {"Hero Kim", false},
        {"na%me", false},
        {"NoName", false},
        {"noname", false},
        {"xAdminx", false},
        {"관리자님", false},
        {"\xff\xfe\xfd", false},
        {"\xc0\xafxy", false},           // an overlong "/"
        {"\xed\xa0\x80xy", false},       // a surrogate
        {"hero\xf0\x9f\x98\x80", false}, // an emoji
    };
    for (const auto& [name, usable] : names)
        EXPECT_EQ(kvs::isUsableName(name), usable) << name;
}

using ServerNameTest = ServerFixture;

TEST_F(ServerNameTest, NamingOnceThenRenamingSlowlyAndAtMostTwice)
{
    const int a = newPlayer("guest-a");
    const int b = newPlayer("guest-b");
    const auto rename = [&](int idx, const std::string& guest, const std::string& name)
    {
        return post("/option_save_name.php",
                    "useridx=" + std::to_string(idx) + "&guestidx=" + guest + "&name=" + urlEncode(name))
            .result();
    };
    // The text is copied into a std::string because the answer that owns it is a temporary and is
    // gone when the lambda returns.
    const auto nameOf = [&](int idx, const std::string& guest)
    { return std::string(login(guest, idx).user()["username"].GetString()); };

    EXPECT_EQ(rename(a, "guest-a", "Hero1"), 100);
    EXPECT_EQ(nameOf(a, "guest-a"), "Hero1");
    // Everyone hears of it.
    const Answer notice = post("/notice_user.php", "lastid=0");
    EXPECT_EQ(notice.json["untype"].GetInt(), 90);
    EXPECT_EQ(std::string(notice.json["unname"].GetString()), "Hero1");

    // Names that differ only in case count as the same, so this one is taken (890), while an
    // unusable name gives 880.
    EXPECT_EQ(rename(b, "guest-b", "HERO1"), 890);
    EXPECT_EQ(rename(b, "guest-b", "ab"), 880);
    EXPECT_EQ(rename(b, "guest-b", "운영자"), 880);
    EXPECT_EQ(nameOf(b, "guest-b"), "NoName");
    // The three refusals above used up nothing: the first good name is accepted at once.
    EXPECT_EQ(rename(b, "guest-b", "둘째"), 100);
    const int firstNotice = notice.json["unidx"].GetInt();
    const Answer next = post("/notice_user.php", "lastid=" + std::to_string(firstNotice));
    EXPECT_EQ(std::string(next.json["unname"].GetString()), "둘째");
    // The page returns the notice after lastid. The second name has the number right after the
    // first, and nothing follows it, so the refused names left no notices.
    EXPECT_FALSE(post("/notice_user.php", "lastid=" + std::to_string(firstNotice + 1)).json.HasMember("unidx"));

    // A rename waits a week after the last change, and a player has three changes in all.
    EXPECT_EQ(rename(a, "guest-a", "Hero2"), 800);
    clock_.advance(kvs::kSecondsBetweenRenames);
    EXPECT_EQ(rename(a, "guest-a", "Hero2"), 100);
    clock_.advance(kvs::kSecondsBetweenRenames);
    // A refusal for a taken name neither counts as a change nor starts the wait again, since Hero3
    // succeeds right after it.
    EXPECT_EQ(rename(a, "guest-a", "둘째"), 890);
    EXPECT_EQ(rename(a, "guest-a", "Hero3"), 100);
    clock_.advance(kvs::kSecondsBetweenRenames);
    // Hero1, Hero2 and Hero3 were the three changes, so the fourth is refused although the week
    // has passed.
    EXPECT_EQ(rename(a, "guest-a", "Hero4"), 870);
    EXPECT_EQ(nameOf(a, "guest-a"), "Hero3");
    // A name left behind is free for others.
    EXPECT_EQ(rename(b, "guest-b", "hero1"), 100);
    EXPECT_EQ(std::string(post("/kelvdorlogin/getServList_r.php", serverListBody("guest-b"))
                              .json["server"][0]["username"]
                              .GetString()),
              "hero1");
}
