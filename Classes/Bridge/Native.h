#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelvadore
{

// The game's only way to the platform: each call is one static method of the host activity, looked up by name
// and descriptor when it is made. A method the host lacks is skipped and gives the default (nothing, 0, false,
// an empty text). Called on the GL thread.
class Native
{
public:
    // Process-wide flags, changed by the calls below and by the host's callbacks.
    static inline bool m_bIsLoadedAds = false;
    static inline bool m_bIsOpenedWebview = false;
    static inline bool m_bIsNeverSeenNotice = false;

    static void Vibrate(int milliseconds);
    // Comma-separated milliseconds: wait, vibrate, pause, vibrate…; handed over unchanged.
    static void VibratePattern(const std::string& pattern);
    static void Terminate();
    static int GetClientType();
    static void ExitGame();
    static void sendGoogleAnalytics(const std::string& screen, const std::string& section, const std::string& event,
                                    const std::string& description);
    static void shareWith(const std::string& text);
    // Fractions of the screen; the title uses (0, 0, 1, 1).
    static void openWebview(float x, float y, float width, float height, const std::string& url);
    static void openWebview(const std::string& url);
    static void closeWebview();
    static void closeWebviewWithoutAnimation();
    static void openWebbrowser(const std::string& url);
    static void showAdsBanner();
    static void loadAdsFull();
    static void loadAdsFullWithId(int id);
    static void showAdsFull();
    static void showAdsFullWithId(int id);
    static void hideAds();
    static void showTapjoyAdWall();
    static void initTapjoy();
    static bool getTapjoyInit();
    static void setTapjoyUserId(const std::string& userId);
    static void openGooglePlayLeaderBoard();
    static void openGooglePlayAchievement();
    static void saveScoreGooglePlay(int board, std::int64_t score);
    // The answer comes back through the registry's ranking slot.
    static void requestMyRankGooglePlay(int board);
    static int GetMyRankGooglePlay(int board);
    static void saveAchievementGooglePlay(int id, int steps);
    static bool getGooglePlaySigned();
    static void signinGooglePlay();
    static void signoutGooglePlay();
    static std::string getGooglePlayUserId();
    static std::string getGooglePlayUserName();
    // The store's answer comes back through the registry's purchase slots.
    static void PurchaseItem(int code);
    static void PurchaseItem2(int code);
    static void PurchaseCheck();
    static std::string getGuestKey();
    static std::string getPushKey();
    static std::string hashUserId(const std::string& userId) { return userId; }
    static void ShowToast(const std::string& text);
    static void DataFeeAgreement();
    static bool getInstalledApp(const std::string& packageName);
    static int getReceivedCoin();
    static int getReceivedTicket();
    static void shareFacebook();
    static std::string getAndroidId();
    static std::string getMacAddress();

    // The host method that ExitGame calls for a client type and a draw of 0 to 100: type 0 always quits with an
    // advert, type 20 never, others with one for draws of 25 to 75.
    static std::string_view ExitMethod(int clientType, int draw);
    // Where ExitGame draws its number (both bounds included); RandomInt until it is given another.
    static void SetRandomInt(std::function<int(int, int)> randomInt);
};

} // namespace kelvadore
