#include "Classes/State/StateHost.h"

namespace
{

class SilentHost final : public StateHost
{
public:
    int clientType() override { return 0; }
    std::string guestKey() override { return {}; }
    std::string accountId() override { return {}; }
    std::string accountName() override { return {}; }
    std::string pushKey() override { return {}; }
    int deviceLanguage() override { return 0; }
};

std::shared_ptr<StateHost>& current()
{
    static std::shared_ptr<StateHost> host = std::make_shared<SilentHost>();
    return host;
}

} // namespace

StateHost& stateHost()
{
    return *current();
}

void setStateHost(std::shared_ptr<StateHost> host)
{
    current() = host ? std::move(host) : std::make_shared<SilentHost>();
}
