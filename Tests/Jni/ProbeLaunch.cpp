// The application of the library under test: at launch it makes the calls out that the test checks, and it
// reports every callback that reaches it back to the host as a toast, with the thread it arrived on.

#include "Classes/Bridge/Application.h"
#include "Classes/Bridge/Host.h"
#include "Classes/Bridge/Native.h"
#include "Engine/Stage.h"
#include "Social/fbNativeExtension.h"

#include <fmt/format.h>

#include <thread>

namespace kelvadore
{
namespace
{
std::thread::id glThread;

std::string where()
{
    return std::this_thread::get_id() == glThread ? "on the GL thread" : "on another thread";
}

class ProbeApplication final : public Application
{
public:
    void didEnterBackground(std::string_view notification) override
    {
        Native::ShowToast(fmt::format("background {}", notification));
    }
    void willEnterForeground(std::string_view notification) override
    {
        Native::ShowToast(fmt::format("foreground {}", notification));
    }
};

void callOut()
{
    Native::Vibrate(300);
    Native::ShowToast(fmt::format("client type {}", Native::GetClientType()));
    Native::ShowToast("guest key " + Native::getGuestKey());
    Native::ShowToast("push key [" + Native::getPushKey() + "]");
    // Missing, and throwing: both leave the interface clean for the next call.
    Native::showTapjoyAdWall();
    Native::hideAds();
    Native::ShowToast(fmt::format("installed {} {}", Native::getInstalledApp("설치된 앱"),
                                  Native::getInstalledApp("com.example.none")));
    Native::saveScoreGooglePlay(2, std::int64_t{1} << 40);
    Native::openWebview(0, 0, 1, 1, "http://127.0.0.1/공지");
    Native::shareWith("공유 🎉");
    // Enough calls in one native frame that a leaked local reference would be seen.
    std::size_t length = 0;
    for (int i = 0; i < 2000; ++i)
        length += Native::getGuestKey().size();
    Native::ShowToast(fmt::format("read {} bytes", length));
    const auto held = callHost(kActivityClass, "HeldGuestKeys", "()I");
    const int heldKeys = held ? std::get<std::int32_t>(*held) : -1;
    Native::ShowToast(heldKeys >= 0 && heldKeys < 10 ? "no guest key held"
                                                     : fmt::format("{} guest keys held", heldKeys));
    std::thread([] { Native::ShowToast("from a native thread 🧵"); }).join();
    fbNativeExtension::getInstance().getStatus([] { Native::ShowToast("social status open"); }, {});
}

void listen()
{
    auto& social = fbNativeExtension::getInstance();
    social.setPurchaseCallback([](int code, const std::string& txid, const std::string& sign)
                               { Native::ShowToast(fmt::format("purchase {} {} {} {}", code, txid, sign, where())); },
                               [](int code, const std::string& message)
                               { Native::ShowToast(fmt::format("purchase failed {} {} {}", code, message, where())); });
    social.setGoogleRankCallback(
        [](int a, int b, int c)
        {
            Native::ShowToast(fmt::format("ranking {} {} {} ads {} web view {} {}", a, b, c, Native::m_bIsLoadedAds,
                                          Native::m_bIsOpenedWebview, where()));
        });
    auto& slots = fbResponseHandler::getInstance();
    slots.loginSuccess = [] { Native::ShowToast("social login " + where()); };
    slots.userInfoSuccess = [] { Native::ShowToast("social user " + fbLocalUser::getInstance().nickname); };
}
} // namespace

std::unique_ptr<Application> launchApplication()
{
    glThread = std::this_thread::get_id();
    ke::stage().runWithScene(ke::Node::make());
    callOut();
    listen();
    return std::make_unique<ProbeApplication>();
}

} // namespace kelvadore
