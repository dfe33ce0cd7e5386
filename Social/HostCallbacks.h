#pragma once

#include <functional>
#include <string>

// What the host's exported callbacks do, on the GL thread: a host hands each call over through HostInbox with
// copies of its texts, and the task calls the function of the same name here.
namespace kelvadore::hostcallbacks
{

void onAdsLoaded();
void onAdsClosed();
void OnWebviewClosed();
void OnWebviewClosedWithNeverSeen();
void sendChargeResultSuccess(int code, const std::string& txid, const std::string& sign);
void sendChargeResultFailure(int code);
void sendGoogleRankingResult(int a, int b, int c);
void sendGoogleSigninSuccess();
void sendGoogleSigninFailure(int code);
// Both social-network plug-ins answer through this.
void socialNativeCallback(int action, const std::string& json);

// What the game state does when the player hides the web notice for a day: keep the server time a day from now
// as the notice's hiding time and save at once. The game state sets it; without it only the flags change.
void setNeverSeenHandler(std::function<void()> handler);

} // namespace kelvadore::hostcallbacks
