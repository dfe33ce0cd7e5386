// The local save: the little the client must know before it has talked to a server, scrambled byte by byte.

#include "Classes/State/StateHost.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/File.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{

constexpr std::string_view kSaveFile = "userinfo.json";
constexpr int kSaveVersion = 5;
constexpr std::string_view kGameId = "KELVSTAR";

} // namespace

protocol::ScrambleSettings& UserData::scrambleSettings()
{
    static protocol::ScrambleSettings settings;
    return settings;
}

std::string UserData::simpleEncrypt(std::string_view text)
{
    return protocol::scrambleBytes(text, scrambleSettings().byte);
}

std::string UserData::simpleEncrypt2(std::string_view text)
{
    return protocol::scrambleKeyed(text, scrambleSettings().key);
}

bool UserData::SaveUserData(bool fresh)
{
    return SaveUserDataWithCoin(static_cast<int>(static_cast<uint32_t>(coin)), fresh);
}

bool UserData::SaveUserDataWithCoin(int coinLow, bool fresh)
{
    rapidjson::Document document;
    WriteDocumentWithCoin(document, coinLow, 0, fresh);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    document.Accept(writer);
    return File::WriteWritableFile(kSaveFile, simpleEncrypt({text.GetString(), text.GetSize()}));
}

void UserData::WriteDocumentWithCoin(rapidjson::Document& document, int, int, bool fresh)
{
    StateHost& host = stateHost();
    guestKey = host.guestKey();
    userId = accountIdOf(host);
    savedtime = fresh ? 0 : deviceTime();

    auto& allocator = document.GetAllocator();
    rapidjson::Value user(rapidjson::kObjectType);
    user.AddMember("version", kSaveVersion, allocator);
    user.AddMember("gameid", rapidjson::StringRef(kGameId.data(), kGameId.size()), allocator);
    user.AddMember("is_seen_opening", is_seen_opening, allocator);
    // Each run's save counts the launch read at start-up plus this one.
    user.AddMember("launch_total", launch_total + 1, allocator);
    user.AddMember("last_launched", deviceTime(), allocator);
    user.AddMember("last_webnotice", last_webnotice, allocator);
    user.AddMember("last_webnoticeHide", last_webnoticeHide, allocator);
    // The push switch goes to the server with every login, so the device must remember the player's choice.
    user.AddMember("push_enable", push_enable, allocator);
    document.SetObject();
    document.AddMember("UserData", user, allocator);
}

void UserData::WriteDocument(rapidjson::Document& document)
{
    WriteDocumentWithCoin(document, static_cast<int>(static_cast<uint32_t>(coin)), 0, false);
}

bool UserData::LoadUserData(std::string_view text)
{
    rapidjson::Document document;
    return protocol::parseJson(text, document) && ReadUserDocument(document, false);
}

bool UserData::LoadUserData()
{
    const auto text = File::ReadWritableFile(kSaveFile);
    if (!text)
        return false;
    rapidjson::Document document;
    // A save written without scrambling is taken as well.
    if (!protocol::parseJson(simpleDecrypt(*text), document) && !protocol::parseJson(*text, document))
        return false;
    if (!ReadUserDocument(document, true))
        return false;
    CalculateHeroStat();
    return true;
}
