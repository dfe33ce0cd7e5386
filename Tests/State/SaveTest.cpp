/*
 * Follows userinfo.json through its life: written on a first start, read on the next, replaced
 * when unreadable and kept when a save fails. The first use of user() loads or creates the file,
 * so tests put their file in place before calling it and drop the instance to imitate a restart.
 * The launch count is written one higher than it stands in memory.
 */
#include "Social/HostCallbacks.h"
#include "StateFixture.h"

using namespace statetest;

using SaveTest = StateTest;

namespace
{

rapidjson::Document unscrambled(const std::string& text)
{
    return json(UserData::simpleDecrypt(text));
}

} // namespace

TEST_F(SaveTest, AFirstStartWritesAFreshScrambledSave)
{
    UserData& u = user();
    EXPECT_EQ(u.savedtime, 0);
    const std::string text = readFile(writable() / "userinfo.json");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("UserData"), std::string::npos); // scrambled on disk
    const auto document = unscrambled(text);
    const JsonView save = JsonView(document).object("UserData");
    EXPECT_EQ(save["version"].toInt(), 5);
    EXPECT_EQ(save["gameid"].toString(), "KELVSTAR");
    EXPECT_EQ(save["is_seen_opening"].toBool(), false);
    // In memory the count is still 0; the file already holds the number for the next start.
    EXPECT_EQ(save["launch_total"].toInt(), 1);
    EXPECT_EQ(save["last_launched"].toInt(), UserData::deviceTime());
    EXPECT_EQ(document.MemberCount(), 1u);
    EXPECT_EQ(save["push_enable"].toBool(), true);
    // An exact count, so that a field added to the saved header is noticed here.
    EXPECT_EQ(save.value()->MemberCount(), 8u);
}

TEST_F(SaveTest, TheNextStartReadsTheHeaderScrambledOrPlain)
{
    writeFile(
        writable() / "userinfo.json",
        UserData::simpleEncrypt(R"({"UserData":{"version":5,"gameid":"KELVSTAR","is_seen_opening":true,)"
                                R"("launch_total":4,"last_launched":10,"last_webnotice":3,"last_webnoticeHide":99}})"));
    EXPECT_TRUE(user().is_seen_opening);
    EXPECT_EQ(user().launch_total, 4);
    EXPECT_EQ(user().last_webnoticeHide, 99);
    // Forces the next user() to read the file again, as a new start would.
    UserData::discardInstance();

    // Without scrambling, and without the game id.
    writeFile(writable() / "userinfo.json", R"({"UserData":{"version":5,"launch_total":8,"last_webnotice":6}})");
    EXPECT_EQ(user().launch_total, 8);
    EXPECT_EQ(user().last_webnotice, 6);

    clock.advance(60);
    user().is_seen_opening = true;
    EXPECT_TRUE(user().SaveUserData(false));
    EXPECT_EQ(user().savedtime, UserData::deviceTime());
    const auto document = unscrambled(readFile(writable() / "userinfo.json"));
    // The 8 that was loaded, plus one.
    EXPECT_EQ(JsonView(document)["UserData"]["launch_total"].toInt(), 9);
    EXPECT_EQ(JsonView(document)["UserData"]["is_seen_opening"].toBool(), true);
}

TEST_F(SaveTest, AnUnreadableSaveIsReplacedAndAFailedSaveKeepsTheOld)
{
    const std::string good =
        UserData::simpleEncrypt(R"({"UserData":{"version":5,"launch_total":4,"last_webnotice":3}})");
    // Cutting five bytes off the end leaves JSON that is not closed.
    writeFile(writable() / "userinfo.json", good.substr(0, good.size() - 5));
    EXPECT_EQ(user().launch_total, 0);
    EXPECT_EQ(JsonView(unscrambled(readFile(writable() / "userinfo.json")))["UserData"]["launch_total"].toInt(), 1);

    writeFile(writable() / "userinfo.json", good);
    // Blocks the name the new save is first written under, so the save fails before userinfo.json
    // is touched.
    std::filesystem::create_directories(writable() / "userinfo.json.new");
    EXPECT_FALSE(user().SaveUserData(false));
    EXPECT_EQ(readFile(writable() / "userinfo.json"), good);
}

TEST_F(SaveTest, TheScramblersUseTheSharedSettings)
{
    const std::string text = "account-7";
    EXPECT_EQ(UserData::simpleEncrypt(text), protocol::scrambleBytes(text, protocol::kDefaultScrambleByte));
    EXPECT_EQ(UserData::simpleDecrypt(UserData::simpleEncrypt(text)), text);
    EXPECT_EQ(UserData::simpleDecrypt2(UserData::simpleEncrypt2(text)), text);

    // scrambleSettings() hands out the one shared object. If the copy were not put back at the
    // end, later tests in this process would scramble with the changed byte and key.
    const protocol::ScrambleSettings saved = UserData::scrambleSettings();
    UserData::scrambleSettings().byte = 0x11;
    UserData::scrambleSettings().key = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(UserData::simpleEncrypt(text), protocol::scrambleBytes(text, 0x11));
    EXPECT_EQ(UserData::simpleEncrypt2(text), protocol::scrambleKeyed(text, "ABCDEFGHIJKLMNOP"));
    UserData::scrambleSettings() = saved;
}

TEST_F(SaveTest, HidingTheWebNoticeForADaySavesAtOnce)
{
    UserData& u = user();
    u.setTime(5000);
    kelvadore::hostcallbacks::OnWebviewClosedWithNeverSeen();
    // A day is 86400 seconds, so the notice stays hidden until 91400. The test calls no save
    // itself; the file read next must come from the callback.
    EXPECT_EQ(u.last_webnoticeHide, 5000 + 86400);
    const auto document = unscrambled(readFile(writable() / "userinfo.json"));
    EXPECT_EQ(JsonView(document)["UserData"]["last_webnoticeHide"].toInt(), 5000 + 86400);
}

TEST_F(SaveTest, APlainUserDocumentIsReadWholeAndTheWrittenHeaderIsTheSave)
{
    UserData& u = user();
    EXPECT_TRUE(u.LoadUserData(R"({"UserData":{"useridx":42,"coin":900,"launch_total":7}})"));
    EXPECT_EQ(u.useridx, 42);
    EXPECT_EQ(u.coin, 900);
    // The text is cut off here, and has the wrong outer name in the next call. Both are refused
    // before any field is taken, so useridx stays 42 and not 43.
    EXPECT_FALSE(u.LoadUserData(R"({"UserData":{"useridx":43)"));
    EXPECT_FALSE(u.LoadUserData(R"({"user":{"useridx":43}})"));
    EXPECT_EQ(u.useridx, 42);

    rapidjson::Document document;
    u.WriteDocument(document);
    // Loaded as 7 and written as 8. Building the document alone already sets savedtime, even
    // though no file is written.
    EXPECT_EQ(JsonView(document)["UserData"]["launch_total"].toInt(), 8);
    EXPECT_EQ(u.savedtime, UserData::deviceTime());
}
