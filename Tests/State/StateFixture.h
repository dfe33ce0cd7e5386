#pragma once

#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"
#include "Engine/Clock.h"
#include "Engine/Http.h"
#include "Engine/Stage.h"
#include "Protocol/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace statetest
{

// A transport that keeps each request until the test answers it.
class HeldTransport final : public ke::HttpTransport
{
public:
    struct Held
    {
        ke::HttpRequest request;
        std::function<void(ke::HttpResponse)> done;
    };

    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override
    {
        held.push_back({std::move(request), std::move(done)});
    }
    void shutdown() override
    {
        for (auto& h : held)
            if (h.done)
                std::exchange(h.done, nullptr)(ke::HttpResponse{});
    }

    std::vector<Held> held;
};

class FakeHost final : public StateHost
{
public:
    int clientType() override { return client; }
    std::string guestKey() override { return guest; }
    std::string accountId() override { return account; }
    std::string accountName() override { return accountName_; }
    std::string pushKey() override { return push; }
    int deviceLanguage() override { return language; }

    int client = 1;
    std::string guest = "guest-0001";
    std::string account = "account-7";
    std::string accountName_ = "Player";
    std::string push = "push+key/1";
    int language = kLanguageKorean;
};

// A stage on a stepped clock, with its own resource and writable folders, a fake host and a held transport; the
// game state is built anew for each test.
class StateTest : public ::testing::Test
{
protected:
    static constexpr double kStartTime = 1'700'000'000.0;

    StateTest()
    {
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("kelvadore-state-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(resources() / "Json");
        std::filesystem::create_directories(writable());
        host = std::make_shared<FakeHost>();
        setStateHost(host);
        UserData::discardInstance();
    }

    ~StateTest() override
    {
        UserData::discardInstance();
        stage_.reset();
        setStateHost(nullptr);
        std::filesystem::remove_all(root_);
    }

    // The stage is made on first use, so that a test can place files before the game state loads them.
    ke::Stage& stage()
    {
        if (!stage_)
        {
            auto transport = std::make_unique<HeldTransport>();
            transport_ = transport.get();
            ke::StageServices services;
            services.clock = &clock;
            services.resources = resources();
            services.writable = writable();
            services.http = std::move(transport);
            stage_ = std::make_unique<ke::Stage>(std::move(services));
        }
        return *stage_;
    }

    UserData& user()
    {
        stage();
        return UserData::getInstance();
    }

    HeldTransport& transport()
    {
        stage();
        return *transport_;
    }

    // Answers the oldest request still held (or the one at `index`) and delivers the reply on this thread.
    void answer(long status, std::string body) { answerAt(0, status, std::move(body)); }
    void answerAt(size_t index, long status, std::string body)
    {
        auto& held = transport().held;
        ASSERT_LT(index, held.size()) << "no such request is waiting";
        auto request = std::move(held[index]);
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
        ke::HttpResponse response;
        response.status = status;
        response.succeeded = status == 200;
        response.body = std::move(body);
        request.done(std::move(response));
        stage().http().deliver();
    }

    std::filesystem::path resources() const { return root_ / "resources"; }
    std::filesystem::path writable() const { return root_ / "writable"; }

    static void writeFile(const std::filesystem::path& path, std::string_view text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    ke::SteppedClock clock{kStartTime};
    std::shared_ptr<FakeHost> host;

private:
    std::filesystem::path root_;
    std::unique_ptr<ke::Stage> stage_;
    HeldTransport* transport_ = nullptr;
};

// A parsed document for the readers; the test fails when the text is not JSON.
inline rapidjson::Document json(std::string_view text)
{
    rapidjson::Document document;
    EXPECT_TRUE(protocol::parseJson(text, document)) << text;
    return document;
}

} // namespace statetest
