#pragma once

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/BaseLayer.h"
#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"
#include "Engine/Http.h"
#include "Engine/Layer.h"
#include "Engine/Menu.h"
#include "Engine/Stage.h"
#include "Hosts/Headless/RecordingHost.h"
#include "Tests/State/StateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kittest
{

// Remembers what was played and preloaded; plays nothing.
class RecordingAudio final : public ke::AudioOutput
{
public:
    void preloadMusic(const std::string& name) override { preloaded.push_back(name); }
    void playMusic(const std::string& name, bool) override { music = name; }
    void stopMusic(bool) override { music.clear(); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void rewindMusic() override {}
    bool isMusicPlaying() const override { return !music.empty(); }
    void setMusicVolume(float) override {}
    float musicVolume() const override { return 1; }
    void setEffectsVolume(float) override {}
    float effectsVolume() const override { return 1; }
    void preloadEffect(const std::string& name) override { preloaded.push_back(name); }
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& name, bool) override
    {
        effects.push_back(name);
        return static_cast<unsigned>(effects.size());
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void shutdown() override {}

    std::vector<std::string> effects;
    std::vector<std::string> preloaded;
    std::string music;
};

class LanguageHost final : public StateHost
{
public:
    int clientType() override { return client; }
    std::string guestKey() override { return "guest-0001"; }
    std::string accountId() override { return "EMPTY"; }
    std::string accountName() override { return ""; }
    std::string pushKey() override { return ""; }
    int deviceLanguage() override { return kLanguageEnglish; }
    // 1 is a Korean build, 31 an English one.
    int client = 31;
};

using statetest::HeldTransport;

// A stage over the packaged pictures and font, on a stepped clock, with a recording host and audio. The language
// follows `setKorean`; the game state is built anew for each test.
class KitTest : public ::testing::Test
{
protected:
    static constexpr double kStartTime = 1'767'225'600.0;

    KitTest() : KitTest(nullptr) {}

    // A stage that speaks through the given transport; one that holds every request when none is given.
    explicit KitTest(std::unique_ptr<ke::HttpTransport> http)
    {
        static int serial = 0;
        writable_ = std::filesystem::temp_directory_path() /
                    ("kelvadore-kit-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(writable_);
        std::filesystem::create_directories(writable_);
        languageHost_ = std::make_shared<LanguageHost>();
        setStateHost(languageHost_);
        kelvadore::setHost(&host);
        kelvadore::Native::m_bIsOpenedWebview = false;
        kelvadore::Native::m_bIsNeverSeenNotice = false;

        auto audio = std::make_unique<RecordingAudio>();
        audio_ = audio.get();
        std::unique_ptr<ke::HttpTransport> transport = std::move(http);
        if (!transport)
        {
            auto held = std::make_unique<HeldTransport>();
            transport_ = held.get();
            transport = std::move(held);
        }
        ke::StageServices services;
        services.clock = &clock_;
        services.resources = KELVADORE_TEST_RESOURCES;
        services.writable = writable_;
        services.audio = std::move(audio);
        services.http = std::move(transport);
        stage_ = std::make_unique<ke::Stage>(std::move(services));
        UserData::discardInstance();
        auto& sound = kelvadore::SoundManager::sharedManager();
        sound.SetSoundEffectsOn(true);
        sound.SetBackgroundMusicOn(true);
        sound.SetVibration(true);
        audio_->effects.clear();
    }

    ~KitTest() override
    {
        UserData::discardInstance();
        stage_.reset();
        kelvadore::setHost(nullptr);
        setStateHost(nullptr);
        std::filesystem::remove_all(writable_);
    }

    void setKorean(bool korean) { languageHost_->client = korean ? 1 : 31; }

    // Frames of 1/60 s for the given time.
    void run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i)
        {
            if (!transport_)
                stage_->http().waitForReplies(10);
            clock_.advance(1.0 / 60);
            stage_->step(1.0f / 60);
        }
    }

    ke::Node& scene()
    {
        if (!stage_->runningScene())
        {
            stage_->runWithScene(ke::Node::make<ke::Scene>());
            run(1.0 / 60);
        }
        return *stage_->runningScene();
    }

    // A new scene whose main layer is a `Layer`, after its first frame.
    template <typename Layer> Layer* runMainLayer()
    {
        auto scene = ke::Node::make<ke::Scene>();
        auto main = ke::Node::make<Layer>();
        main->init();
        Layer* layer = main.get();
        scene->addChild(std::move(main), 0, MainLayerTag);
        stage_->runWithScene(std::move(scene));
        run(1.0 / 60);
        return layer;
    }

    // The oldest request still held for the page, or null.
    HeldTransport::Held* held(std::string_view page)
    {
        for (auto& h : transport_->held)
            if (h.request.url.ends_with(page))
                return &h;
        return nullptr;
    }
    int heldCount(std::string_view page)
    {
        return static_cast<int>(std::count_if(transport_->held.begin(), transport_->held.end(),
                                              [page](const auto& h) { return h.request.url.ends_with(page); }));
    }
    // Answers the oldest request held for the page, and delivers the reply.
    void answerPage(std::string_view page, long status, std::string body)
    {
        auto& held = transport_->held;
        auto it =
            std::find_if(held.begin(), held.end(), [page](const auto& h) { return h.request.url.ends_with(page); });
        ASSERT_NE(it, held.end()) << "no request for " << page;
        std::rotate(held.begin(), it, it + 1);
        answer(status, std::move(body));
    }

    void tap(ke::Vec2 at)
    {
        stage_->touchBegan(1, at);
        stage_->touchEnded(1, at);
    }

    // Taps the middle of a node wherever it is drawn.
    void tapNode(const ke::Node& node)
    {
        const ke::Rect box = node.worldBox();
        tap({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
    }

    int clicks() const
    {
        return static_cast<int>(
            std::count(audio_->effects.begin(), audio_->effects.end(), std::string("Sound/Effects/button_click.wav")));
    }

    // The host calls since the last time, without the questions about the build.
    std::vector<kelvadore::RecordingHost::Call> hostCalls()
    {
        auto calls = host.takeCalls();
        std::erase_if(calls, [](const auto& call) { return call.method == "GetClientTarget"; });
        return calls;
    }

    std::vector<std::string> hostMethods()
    {
        std::vector<std::string> methods;
        for (const auto& call : hostCalls())
            methods.push_back(call.method);
        return methods;
    }

    // Answers the oldest request still held and delivers the reply.
    void answer(long status, std::string body)
    {
        auto& held = transport_->held;
        ASSERT_FALSE(held.empty()) << "no request is waiting";
        auto request = std::move(held.front());
        held.erase(held.begin());
        ke::HttpResponse response;
        response.tag = request.request.tag;
        response.status = status;
        response.succeeded = status == 200;
        response.body = std::move(body);
        request.done(std::move(response));
        stage_->http().deliver();
    }

    ke::SteppedClock clock_{kStartTime};
    kelvadore::RecordingHost host;
    std::unique_ptr<ke::Stage> stage_;
    RecordingAudio* audio_ = nullptr;
    HeldTransport* transport_ = nullptr;
    std::filesystem::path writable_;

private:
    std::shared_ptr<LanguageHost> languageHost_;
};

// Every label's text under a node, in drawing order.
inline void collectTexts(const ke::Node& node, std::vector<std::string>& out)
{
    if (!node.text().empty())
        out.push_back(node.text());
    for (const ke::Node* child : node.drawOrder())
        collectTexts(*child, out);
}

inline std::vector<std::string> textsUnder(const ke::Node& node)
{
    std::vector<std::string> out;
    collectTexts(node, out);
    return out;
}

// The first node of a kind at or under `node`, depth first; null when there is none.
template <typename T> T* findUnder(ke::Node& node)
{
    if (auto* found = dynamic_cast<T*>(&node))
        return found;
    for (const auto& child : node.children())
        if (T* found = findUnder<T>(*child))
            return found;
    return nullptr;
}

} // namespace kittest
