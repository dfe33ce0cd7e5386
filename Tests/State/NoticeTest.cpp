/*
 * Checks how a player notice becomes the ticker text, first by calling setUserNotice directly and
 * then through the two ways a notice arrives, the notice request and the user document. The last
 * id seen decides whether a notice is new, and it is also what the request sends to the server.
 */
#include "StateFixture.h"

using namespace statetest;

using NoticeTest = StateTest;

TEST_F(NoticeTest, NewNoticesMakeTheTickerLine)
{
    UserData& u = user();
    const std::string name = "Gandalf99"; // nine bytes
    // A name of three bytes or fewer drops the bracketed part, while the line itself still
    // appears. A subname that short suppresses the whole line for types 3 and 95, as do a value of
    // 0, an unknown type, or enchant kind 6.
    const struct
    {
        std::string name;
        std::string subname;
        int type;
        int sub;
        int value;
        const char* line; // nullptr: the line stays as it was
    } cases[] = {
        {name, "", 1, 0, 12, "[Gandalf99]님이 악을 봉인하는 조각 12개를 모았습니다."},
        {"", "", 1, 0, 12, "악을 봉인하는 조각 12개를 모았습니다."},
        {"abc", "", 2, 0, 3, "주간랭킹전에서 3위를 했습니다."},
        {name, "Dragon Sword", 3, 0, 7, "[Gandalf99]님이 [Dragon Sword]를 7 강화에 성공했습니다."},
        {name, "Axe", 3, 0, 7, nullptr},
        {name, "Dragon Sword", 4, 3, 5, "[Gandalf99]님이 [Dragon Sword]를 인챈트 Agi +5에 성공했습니다."},
        {name, "Dragon Sword", 4, 6, 5, nullptr},
        {name, "abc", 95, 0, 1, nullptr},
        {name, "Server opens at 9", 95, 0, 1, "[Gandalf99]님이  Server opens at 9"},
        {name, "", 1, 0, 0, nullptr},
        {name, "", 50, 0, 3, nullptr},
    };
    int id = 10;
    for (const auto& c : cases)
    {
        u.noticeText = "before";
        // Moves the time on so that lastNoticeTime has to be set anew for each notice.
        clock.advance(1);
        u.setUserNotice(++id, c.name, c.subname, c.type, c.sub, c.value, 0);
        // Id and time advance even when no line is made, so an unusable notice is not fetched
        // again.
        EXPECT_EQ(u.lastNoticeId, id);
        EXPECT_EQ(u.lastNoticeTime, UserData::deviceTime());
        EXPECT_EQ(u.noticeText, c.line ? c.line : "before") << c.type << "/" << c.sub;
        EXPECT_TRUE(!c.line || u.noticeType == c.type) << c.type;
    }

    // An older id changes nothing at all.
    u.setUserNotice(5, name, "", 1, 0, 3, 0);
    EXPECT_EQ(u.lastNoticeId, id);
    EXPECT_EQ(u.noticeText, "before");
}

TEST_F(NoticeTest, LongNamesAreCutAtAWholeCharacter)
{
    UserData& u = user();
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "가"; // 120 bytes
    u.setUserNotice(1, longName, std::string(2000, 'x'), 90, 0, 1, 0);
    // The 63 bytes kept are 21 characters of three bytes; one byte more would split the next. The
    // subname is cut to 511 bytes.
    EXPECT_EQ(u.noticeText, "[" + longName.substr(0, 63) + "]님이  " + std::string(511, 'x'));
}

TEST_F(NoticeTest, TheNoticeRequestAndTheUserDocumentBothDeliverNotices)
{
    UserData& u = user();
    u.serverAddress = "127.0.0.1:8080";
    u.lastNoticeId = 4;
    u.RequestUserNotice();
    ASSERT_EQ(transport().held.size(), 1u);
    EXPECT_EQ(transport().held[0].request.url, "http://127.0.0.1:8080/notice_user.php");
    EXPECT_EQ(transport().held[0].request.body, "lastid=4");
    EXPECT_EQ(transport().held[0].request.tag, "userNotice");
    answer(200, R"({"result":100,"unidx":9,"untype":2,"unname":"Aria","unvalue":1})");
    EXPECT_EQ(u.lastNoticeId, 9);
    EXPECT_EQ(u.noticeText, "[Aria]님이 주간랭킹전에서 1위를 했습니다.");

    // A result other than 100 is refused even with a newer id, 20 against 9, and so is a body that
    // holds no object.
    for (const char* reply : {R"({"result":101,"unidx":20,"untype":2,"unvalue":1})", "%zz", "", "[]"})
    {
        u.RequestUserNotice();
        answer(200, reply);
        EXPECT_EQ(u.lastNoticeId, 9) << reply;
    }

    EXPECT_TRUE(u.ReadUserDocument(
        json(R"({"UserData":{"unidx":12,"untype":1,"unvalue":30,"unname":"Bo","unsubname":""}})"), false));
    EXPECT_EQ(u.lastNoticeId, 12);
    EXPECT_EQ(u.noticeText, "악을 봉인하는 조각 30개를 모았습니다."); // "Bo" is too short for a name
}
