#pragma once

#include "Classes/Kit/MessageDialog.h"
#include "Classes/State/UserData.h"
#include "Engine/Http.h"
#include "Server/GameServer.h"
#include "Tests/Kit/KitFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kittest
{

// The stage speaking real HTTP to a game server in this process, on a database of the test's own, at a fixed time.
class OverHttpTest : public KitTest
{
protected:
    struct ServerClock final : kvs::Clock
    {
        std::int64_t now() override { return static_cast<std::int64_t>(kStartTime); }
    };

    explicit OverHttpTest(std::uint32_t seed) : KitTest(ke::makeCurlTransport()), random_(seed)
    {
        host.setAnswer("GetClientTarget", kelvadore::HostValue{std::int32_t{31}});
        const std::filesystem::path resources = KELVADORE_TEST_RESOURCES;
        kvs::ServerSettings settings;
        settings.database = writable_ / "server.db";
        settings.baseData = resources / "Json";
        settings.scripts = resources / "script";
        settings.coupons = resources / "Server" / "coupons.tsv";
        const kvs::Started started = server_.start(settings, serverClock_, random_);
        EXPECT_TRUE(started) << started.error;
        port_ = started.port;
    }

    ~OverHttpTest() override
    {
        stage_.reset();
        server_.stop();
    }

    // Frames until no request is out, then `settleTail_` more, so that reserved messages have opened.
    void settle()
    {
        for (int i = 0; i < 50 && stage_->http().outstanding() > 0; ++i)
        {
            stage_->http().waitForReplies(10);
            run(1.0 / 60);
        }
        run(settleTail_);
    }

    // A new player, logged in on the server.
    void logIn()
    {
        UserData& user = UserData::getInstance();
        user.serverAddress = "127.0.0.1:" + std::to_string(port_);
        user.RequestDownloadSave();
        settle();
        EXPECT_GT(user.useridx, 0);
    }

    // The text of the message box over `owner`.
    static std::string boxText(const ke::Node& owner)
    {
        auto* box = owner.childByTag<MessageDialog>(MessageDialogTag);
        return box ? box->message() : "(none)";
    }

    static void ok(ke::Node& owner)
    {
        auto* box = owner.childByTag<MessageDialog>(MessageDialogTag);
        ASSERT_NE(box, nullptr);
        box->buttons()->childByTag<ke::MenuItem>(MessageDialog::kOkButton)->activate();
    }

    double settleTail_ = 0.6;
    ServerClock serverClock_;
    kvs::SeededRandom random_;
    kvs::GameServer server_;
    int port_ = 0;
};

} // namespace kittest
