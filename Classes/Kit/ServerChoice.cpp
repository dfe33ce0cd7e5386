/*
 * Decides what a tap on a server does: one in maintenance yields a text, an open one is written
 * into UserData, and only then is the save download requested. Times are turned into the device's
 * local calendar time, and the player's language picks both the name and the wording.
 */
#include "Classes/Kit/ServerChoice.h"

#include "Classes/State/UserData.h"

#include <fmt/printf.h>

#include <ctime>

namespace
{
std::tm localTime(int seconds)
{
    const std::time_t time = seconds;
    std::tm broken{};
    localtime_r(&time, &broken);
    return broken;
}
} // namespace

const std::string& ServerNameOf(const _ServerListItem& server)
{
    // The result refers into the server passed in, so it must not outlive that item.
    return UserData::isKorean() ? server.namekr : server.name;
}

std::string MaintenanceUntilText(int endTime, int now)
{
    const std::tm end = localTime(endTime);
    const std::tm today = localTime(now);
    const int month = end.tm_mon + 1;
    if (!UserData::isKorean())
        return fmt::sprintf("The server is under maintenance\nuntil %d-%d %d:%d\nPlease try again after maintanance.",
                            month, end.tm_mday, end.tm_hour, end.tm_min);
    // The Korean text leaves out what matches today: if today is 3 May, an end on 2 June gives
    // month, day and time, one on 5 May day and time, one on 3 May the time alone.
    if (end.tm_mon != today.tm_mon)
        return fmt::sprintf("서버가 %d월 %d일 %d시 %d분까지 점검입니다.\n점검이 끝난후에 다시 시도해주세요.", month,
                            end.tm_mday, end.tm_hour, end.tm_min);
    if (end.tm_mday == today.tm_mday)
        return fmt::sprintf("서버가 %d시 %d분까지 점검입니다.\n점검이 끝난후에 다시 시도해주세요.", end.tm_hour,
                            end.tm_min);
    return fmt::sprintf("서버가 %d일 %d시 %d분까지 점검입니다.\n점검이 끝난후에 다시 시도해주세요.", end.tm_mday,
                        end.tm_hour, end.tm_min);
}

std::optional<std::string> EnterServer(const _ServerListItem& server)
{
    if (IsServerInMaintenance(server))
    {
        // Once limittime is reached, or when it kept its default 0, there is no end left to
        // announce and the general text is used.
        const int now = UserData::deviceTime();
        return now < server.limittime ? MaintenanceUntilText(server.limittime, now)
                                      : std::string(kServerUnderMaintenance.get());
    }
    UserData& user = UserData::getInstance();
    user.serverId = server.serverId;
    user.serverAddress = server.address;
    user.serverName = ServerNameOf(server);
    // Without a positive index, such as the default -1, the useridx and username already in
    // UserData stay.
    if (server.useridx > 0)
    {
        user.useridx = server.useridx;
        user.username = server.username;
    }
    user.RequestDownloadSave();
    return std::nullopt;
}
