/*
 * Passes host events on to the game: advert and web-view events set flags on Native, purchase,
 * ranking and sign-in results are fired into the slots of fbResponseHandler, and social-network
 * answers go to fbNativeExtension::nativeCallback. A result whose slot is empty is dropped by
 * fire.
 */
#include "Social/HostCallbacks.h"

#include "Classes/Bridge/Native.h"
#include "Engine/Log.h"
#include "Social/fbNativeExtension.h"
#include "Social/fbResponseHandler.h"

namespace kelvadore::hostcallbacks
{
namespace
{
std::function<void()>& neverSeenHandler()
{
    // Built at the first call, so setting it does not depend on the order in which static objects
    // are initialised.
    static std::function<void()> handler;
    return handler;
}

fbResponseHandler& slots()
{
    return fbResponseHandler::getInstance();
}
} // namespace

void onAdsLoaded()
{
    Native::m_bIsLoadedAds = true;
}

void onAdsClosed()
{
    Native::m_bIsLoadedAds = false;
}

void OnWebviewClosed()
{
    Native::m_bIsOpenedWebview = false;
    Native::m_bIsNeverSeenNotice = false;
}

void OnWebviewClosedWithNeverSeen()
{
    Native::m_bIsOpenedWebview = false;
    Native::m_bIsNeverSeenNotice = true;
    // The flags are already up to date here, so the handler may read them.
    if (neverSeenHandler())
        neverSeenHandler()();
}

void sendChargeResultSuccess(int code, const std::string& txid, const std::string& sign)
{
    fbResponseHandler::fire(slots().purchaseSuccess, code, txid, sign);
}

void sendChargeResultFailure(int code)
{
    // The host reports a bare code, while the slot also takes a message; the fixed text fills that
    // place.
    fbResponseHandler::fire(slots().purchaseFailure, code, std::string("Error"));
}

void sendGoogleRankingResult(int a, int b, int c)
{
    ke::logInfo("sendGoogleRankingResult {}, {}, {}", a, b, c);
    fbResponseHandler::fire(slots().ranking, a, b, c);
}

void sendGoogleSigninSuccess()
{
    fbResponseHandler::fire(slots().signinSuccess);
}

void sendGoogleSigninFailure(int code)
{
    fbResponseHandler::fire(slots().signinFailure, code, std::string("Error"));
}

void socialNativeCallback(int action, const std::string& json)
{
    fbNativeExtension::nativeCallback(action, json);
}

void setNeverSeenHandler(std::function<void()> handler)
{
    neverSeenHandler() = std::move(handler);
}

} // namespace kelvadore::hostcallbacks
