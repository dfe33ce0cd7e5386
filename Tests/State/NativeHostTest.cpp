/*
 * Runs the game state against a recording host activity instead of the fixture's ready answers, to
 * show where the values come from and that keys stay out of the log. The fixture class swaps the
 * hosts in its constructor and undoes that in its destructor, and the tests then log in through
 * the same transport as the others.
 */
#include "Classes/State/Text.h"
#include "Engine/Log.h"
#include "Hosts/Headless/RecordingHost.h"
#include "Protocol/UrlCoding.h"
#include "StateFixture.h"

using namespace statetest;

// The game state asks the host activity through Native when no other answers are given.
class NativeHostTest : public StateTest
{
protected:
    NativeHostTest()
    {
        // With no state host set, questions go through Native to the recording host installed
        // next.
        setStateHost(nullptr);
        kelvadore::setHost(&recording);
        recording.setAnswer("GetClientTarget", kelvadore::HostValue{std::int32_t{31}});
        recording.setAnswer("GetGuestKey", kelvadore::HostValue{std::string("secret-guest")});
        recording.setAnswer("GetPushKey", kelvadore::HostValue{std::string("secret-push")});
        recording.setAnswer("GooglePlay_getUserIndex", kelvadore::HostValue{std::string("gp-1")});
    }
    ~NativeHostTest() override
    {
        // The recording host dies with this object and a test's log sink refers to its local
        // variables, so both global pointers are cleared here.
        kelvadore::setHost(nullptr);
        ke::setLogSink(nullptr);
    }

    kelvadore::RecordingHost recording;
};

TEST_F(NativeHostTest, AnswersComeFromTheHostActivity)
{
    constexpr Text kWelcome{"환영합니다", "Welcome"};
    EXPECT_STREQ(kWelcome.get(), "Welcome");
    recording.setMissing("GetClientTarget"); // type 0: the device's language
    setDeviceLanguage(kLanguageKorean);
    EXPECT_STREQ(kWelcome.get(), "환영합니다");
    setDeviceLanguage(kLanguageEnglish);
    EXPECT_STREQ(kWelcome.get(), "Welcome");

    EXPECT_EQ(user().guestKey, "secret-guest");
    user().serverAddress = "127.0.0.1:1";
    user().RequestDownloadSave();
    ASSERT_EQ(transport().held.size(), 1u);
    EXPECT_TRUE(transport().held[0].request.body.starts_with("userid=gp-1&useridx=-1&guestid=secret-guest&key="));
}

TEST_F(NativeHostTest, NoKeyReachesTheLog)
{
    std::vector<std::string> lines;
    ke::setLogSink([&](ke::LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); });
    UserData& u = user();
    // Every way a login can go, and a call to an address that cannot be used.
    for (const char* reply : {"", "%zz", "<html>", R"({"result":500})", R"({"result":100,"UserData":{"version":5,
                              "guestid":"secret-guest","userid":"x","item_change_date":9}})"})
    {
        u.serverAddress = "127.0.0.1:1";
        u.RequestDownloadSave();
        answer(200, reply);
        // The last reply names a changed table and so leaves another request waiting. Draining it
        // also covers the log lines of a failed download.
        while (!transport().held.empty())
            answer(200, "not a table");
    }
    u.serverAddress = "user@bad/address";
    u.RequestDownloadSave();
    answer(0, "");
    for (const std::string& line : lines)
    {
        // Guest key and push key both begin with this word, so one search covers them.
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find(protocol::urlEncode(UserData::simpleEncrypt("gp-1"))), std::string::npos) << line;
    }
    // Guards the loop above, which would pass without checking anything if no line had been
    // logged.
    EXPECT_FALSE(lines.empty()); // the unusable address was logged, by its tag alone
}
