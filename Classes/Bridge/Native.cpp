/*
 * Wraps the activity's methods in typed calls. Each wrapper names the host method and its
 * descriptor, and callHost() rejects arguments that do not match, so a parameter's C++ type and
 * the descriptor have to change together. Getters turn a missing host or method into a plain
 * default such as 0, false or an empty string, which callers cannot tell from a real answer. Two
 * flags hold calls back: one lets a webview be closed only after it was marked open, the other
 * separates loading a full-screen ad from showing it.
 */
#include "Classes/Bridge/Native.h"

#include "Classes/Bridge/Host.h"
#include "Classes/Support/Random.h"

#include <initializer_list>

namespace kelvadore
{
namespace
{

// The span only borrows the list, which lives until the caller's statement ends.
std::optional<HostValue> call(std::string_view method, std::string_view descriptor,
                              std::initializer_list<HostValue> args = {})
{
    return callHost(kActivityClass, method, descriptor, std::span<const HostValue>(args.begin(), args.size()));
}

// For methods without arguments. T has to be the variant's type for the descriptor's result, as
// std::int32_t is for "()I"; with any other type the value is not found and the fallback is
// returned.
template <typename T> T callFor(std::string_view method, std::string_view descriptor, T fallback)
{
    const auto result = call(method, descriptor);
    if (!result)
        return fallback;
    const T* value = std::get_if<T>(&*result);
    return value ? *value : fallback;
}

std::string text(std::string_view method)
{
    return callFor<std::string>(method, "()Ljava/lang/String;", {});
}

// A static inside the function, so it is ready at first use, whichever code asks for it first.
std::function<int(int, int)>& randomSource()
{
    // The game's own draw, seeded once at launch, so that a seeded run quits the same way.
    static std::function<int(int, int)> source = RandomInt;
    return source;
}
} // namespace

void Native::Vibrate(int milliseconds)
{
    call("Vibrate", "(I)V", {milliseconds});
}

void Native::VibratePattern(const std::string& pattern)
{
    call("VibratePattern", "(Ljava/lang/String;)V", {pattern});
}

void Native::Terminate()
{
    call("Terminate", "()V");
}

int Native::GetClientType()
{
    return callFor<std::int32_t>("GetClientTarget", "()I", 0);
}

// Type 20 always exits without ads and type 0 always with them. For the others the draw decides:
// 24 and 76 give ExitGame, 25 and 75 give ExitGameWithAds.
std::string_view Native::ExitMethod(int clientType, int draw)
{
    if (clientType == 20)
        return "ExitGame";
    if (clientType != 0 && (draw < 25 || draw > 75))
        return "ExitGame";
    return "ExitGameWithAds";
}

// The function must not be empty, since ExitGame() calls it without a test.
void Native::SetRandomInt(std::function<int(int, int)> randomInt)
{
    randomSource() = std::move(randomInt);
}

void Native::ExitGame()
{
    // Drawn before the type is looked at, so every exit uses up one draw, even for types that
    // ignore it.
    const int draw = randomSource()(0, 100);
    call(ExitMethod(GetClientType(), draw), "()V");
}

void Native::sendGoogleAnalytics(const std::string& screen, const std::string& section, const std::string& event,
                                 const std::string& description)
{
    call("GoogleAnalytics_Send", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {screen, section, event, description});
    m_bIsOpenedWebview = true;
}

void Native::shareWith(const std::string& text)
{
    call("ShareWith", "(Ljava/lang/String;)V", {text});
    m_bIsOpenedWebview = true;
}

void Native::openWebview(float x, float y, float width, float height, const std::string& url)
{
    // The host takes the address first and the rectangle after it, unlike this method's own
    // parameters.
    call("OpenWebViewWithPos", "(Ljava/lang/String;FFFF)V", {url, x, y, width, height});
    m_bIsOpenedWebview = true;
}

void Native::openWebview(const std::string& url)
{
    call("OpenWebView", "(Ljava/lang/String;)V", {url});
    m_bIsOpenedWebview = true;
}

void Native::closeWebview()
{
    if (!m_bIsOpenedWebview)
        return;
    // The flag is cleared before the call, so closing again, with or without animation, sends
    // nothing to the host.
    m_bIsOpenedWebview = false;
    call("CloseWebView", "()V");
}

void Native::closeWebviewWithoutAnimation()
{
    if (!m_bIsOpenedWebview)
        return;
    m_bIsOpenedWebview = false;
    call("CloseWebViewWithoutAnimation", "()V");
}

void Native::openWebbrowser(const std::string& url)
{
    // Closing goes through closeWebview(), so the flag is already cleared when the browser opens.
    if (m_bIsOpenedWebview)
        closeWebview();
    call("OpenWebBrowser", "(Ljava/lang/String;)V", {url});
}

void Native::showAdsBanner()
{
    call("ShowAdsBanner", "()V");
}

void Native::loadAdsFull()
{
    // The four full-screen ad methods only read this flag: loading goes through while it is false,
    // showing while it is true. Neither changes it, so a repeated load reaches the host again
    // until the flag is set elsewhere.
    if (!m_bIsLoadedAds)
        call("LoadAdsFull", "()V");
}

void Native::loadAdsFullWithId(int id)
{
    if (!m_bIsLoadedAds)
        call("LoadAdsFullWithId", "(I)V", {id});
}

void Native::showAdsFull()
{
    if (m_bIsLoadedAds)
        call("ShowAdsFull", "()V");
}

void Native::showAdsFullWithId(int id)
{
    if (m_bIsLoadedAds)
        call("ShowAdsFullWithId", "(I)V", {id});
}

void Native::hideAds()
{
    call("HideAds", "()V");
}

void Native::showTapjoyAdWall()
{
    call("Tapjoy_showAdWall", "()V");
}

void Native::initTapjoy()
{
    call("initTapjoy", "()V");
}

bool Native::getTapjoyInit()
{
    return callFor<bool>("Tapjoy_getLogined", "()Z", false);
}

void Native::setTapjoyUserId(const std::string& userId)
{
    call("Tapjoy_setUserId", "(Ljava/lang/String;)V", {userId});
}

void Native::openGooglePlayLeaderBoard()
{
    call("GooglePlay_openLeaderBoard", "()V");
}

void Native::openGooglePlayAchievement()
{
    call("GooglePlay_openAchievement", "()V");
}

void Native::saveScoreGooglePlay(int board, std::int64_t score)
{
    call("GooglePlay_saveScore", "(IJ)V", {board, score});
}

void Native::requestMyRankGooglePlay(int board)
{
    call("GooglePlay_requestMyRank", "(I)V", {board});
}

int Native::GetMyRankGooglePlay(int board)
{
    // callFor() passes no arguments, so the result is unpacked here by hand. A rank of 0 also
    // stands for no answer.
    const auto result = call("GooglePlay_getRank", "(I)I", {board});
    const std::int32_t* rank = result ? std::get_if<std::int32_t>(&*result) : nullptr;
    return rank ? *rank : 0;
}

void Native::saveAchievementGooglePlay(int id, int steps)
{
    call("GooglePlay_saveAchievement", "(II)V", {id, steps});
}

bool Native::getGooglePlaySigned()
{
    return callFor<bool>("GooglePlay_getSigninState", "()Z", false);
}

void Native::signinGooglePlay()
{
    call("GooglePlay_signin", "()V");
}

void Native::signoutGooglePlay()
{
    call("GooglePlay_logout", "()V");
}

std::string Native::getGooglePlayUserId()
{
    return text("GooglePlay_getUserIndex");
}

std::string Native::getGooglePlayUserName()
{
    return text("GooglePlay_getUserAccountName");
}

void Native::PurchaseItem(int code)
{
    call("PurchaseItem", "(I)V", {code});
}

void Native::PurchaseItem2(int code)
{
    call("PurchaseItemEasy2Pay", "(I)V", {code});
}

void Native::PurchaseCheck()
{
    call("PurchaseCheck", "()V");
}

std::string Native::getGuestKey()
{
    return text("GetGuestKey");
}

std::string Native::getPushKey()
{
    return text("GetPushKey");
}

void Native::ShowToast(const std::string& text)
{
    // The parameter hides the helper text() inside this method, as it does in shareWith().
    call("ShowToast", "(Ljava/lang/String;)V", {text});
}

void Native::DataFeeAgreement()
{
    call("DataFeeAgreement", "()V");
}

bool Native::getInstalledApp(const std::string& packageName)
{
    const auto result = call("isInstalledApp", "(Ljava/lang/String;)Z", {packageName});
    const bool* installed = result ? std::get_if<bool>(&*result) : nullptr;
    // False means either that the app is not installed or that the host could not be asked.
    return installed && *installed;
}

int Native::getReceivedCoin()
{
    return callFor<std::int32_t>("GetReceivedCoin", "()I", 0);
}

int Native::getReceivedTicket()
{
    return callFor<std::int32_t>("GetReceivedTicket", "()I", 0);
}

void Native::shareFacebook()
{
    call("Facebook_share", "()V");
}

std::string Native::getAndroidId()
{
    return text("GetAndroidID");
}

std::string Native::getMacAddress()
{
    return text("GetMacAddress");
}

} // namespace kelvadore
