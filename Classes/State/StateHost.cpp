/*
 * Holds the one current StateHost and the device language setting, both as function-local statics
 * built on first use. Until another host is set, answers come from the bridge, except the
 * language, which setDeviceLanguage stores here.
 */
#include "Classes/State/StateHost.h"

#include "Classes/Bridge/Native.h"
#include "Classes/State/UserData.h"

namespace
{

int& deviceLanguageSetting()
{
    static int language = kLanguageEnglish;
    return language;
}

// The game's own answers: the host activity's, through the bridge.
class NativeHost final : public StateHost
{
public:
    int clientType() override { return kelvadore::Native::GetClientType(); }
    std::string guestKey() override { return kelvadore::Native::getGuestKey(); }
    std::string accountId() override { return kelvadore::Native::getGooglePlayUserId(); }
    std::string accountName() override { return kelvadore::Native::getGooglePlayUserName(); }
    std::string pushKey() override { return kelvadore::Native::getPushKey(); }
    int deviceLanguage() override { return deviceLanguageSetting(); }
};

std::shared_ptr<StateHost>& current()
{
    static std::shared_ptr<StateHost> host = std::make_shared<NativeHost>();
    return host;
}

} // namespace

void setDeviceLanguage(int language)
{
    // Any code but 8 is stored as English, so the setting holds just two values.
    deviceLanguageSetting() = language == kLanguageKorean ? kLanguageKorean : kLanguageEnglish;
}

std::string accountIdOf(StateHost& host)
{
    std::string id = host.accountId();
    return id.empty() ? "EMPTY" : id;
}

StateHost& stateHost()
{
    // The reference lasts only while this host stays set; do not keep it across setStateHost.
    return *current();
}

void setStateHost(std::shared_ptr<StateHost> host)
{
    current() = host ? std::move(host) : std::make_shared<NativeHost>();
}
