#pragma once

#include "Classes/State/Text.h"

#include <optional>
#include <string>

// One game server of the login host's list. Members that the reply lacks keep these values.
struct _ServerListItem
{
    int index = 0;
    std::string serverId;
    std::string name;
    std::string namekr;
    std::string address; // host[:port] that request URLs start with
    int status = 0;      // below 1: under maintenance
    int usercount = 0;
    int limittime = 0; // end of the maintenance, seconds since 1970
    int useridx = -1;  // the player's index on that server
    std::string username;
    int guildidx = 0;
    int coin = 0;
    int level = 0;
    int stat = 0;
    int grade = 0;
};

inline constexpr Text kServerUnderMaintenance{
    "서버가 점검중입니다.\n점검이 끝난후에 다시 시도해주세요.",
    "The server is currently under maintenance.\nPlease try again in a few minutes."};

// A server's button says "maintenance" for any status below 1, so a tap on one logs in to none of them.
inline bool IsServerInMaintenance(const _ServerListItem& server)
{
    return server.status < 1;
}

// The server's name in the player's language.
const std::string& ServerNameOf(const _ServerListItem& server);

// The text that says until when a server is under maintenance, in the player's language, from the end of the
// maintenance and the device's time, both in seconds since 1970.
std::string MaintenanceUntilText(int endTime, int now);

// What a tap on a server's button does. An open server becomes the chosen one in UserData and its login download
// starts: nothing is returned. A server under maintenance returns the text to show instead.
std::optional<std::string> EnterServer(const _ServerListItem& server);
