/*
 * Sends log lines to the installed sink or, when there is none, to stderr. One mutex guards the
 * sink and stays locked while a line is written, so lines from several threads do not mix. Failed
 * assertions are counted first and then logged like other lines.
 */
#include "Engine/Log.h"

#include <atomic>
#include <cstdio>
#include <fmt/printf.h>
#include <mutex>

namespace ke
{
namespace
{
std::mutex sinkMutex;
LogSink currentSink;
std::atomic<int> assertions{0};

const char* levelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}
} // namespace

void setLogSink(LogSink sink)
{
    const std::lock_guard lock(sinkMutex);
    currentSink = std::move(sink);
}

void logLine(LogLevel level, std::string_view tag, std::string_view line)
{
    // The sink is called with the lock held, so it must not call logLine or setLogSink itself: the
    // mutex is not recursive.
    const std::lock_guard lock(sinkMutex);
    if (currentSink)
        return currentSink(level, tag, line);
    std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(line.size()), line.data());
}

void assertionFailed(const char* file, const char* function, int line)
{
    ++assertions;
    logLine(LogLevel::Error, kAssertTag, fmt::sprintf("%s function:%s line:%d", file, function, line));
}

int assertionCount()
{
    return assertions.load();
}

} // namespace ke
