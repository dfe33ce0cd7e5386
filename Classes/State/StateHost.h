#pragma once

#include <memory>
#include <string>

// What the game state asks of the host: the build flavour, the device's ids and keys, and its language. In the
// game these are the bridge's Native calls; a test may hand in its own answers. Texts that the host lacks are
// empty.
class StateHost
{
public:
    virtual ~StateHost() = default;
    virtual int clientType() = 0;        // the build flavour; 0 when the host does not say
    virtual std::string guestKey() = 0;  // secret: never logged
    virtual std::string accountId() = 0; // the games-service account id
    virtual std::string accountName() = 0;
    virtual std::string pushKey() = 0; // secret: never logged
    virtual int deviceLanguage() = 0;  // 8 Korean, 0 English
};

// The account id as the game state keeps it: "EMPTY" while the host has none.
std::string accountIdOf(StateHost& host);

// The host that the game state asks: Native unless another is set; null puts Native back.
StateHost& stateHost();
void setStateHost(std::shared_ptr<StateHost> host);

// The device's language as the platform reports it (8 Korean, anything else English), for client type 0. The
// program that starts the game sets it from the locale or its options; English until then.
void setDeviceLanguage(int language);
