/*
 * Declares the logging calls and the assertion macro. logInfo and logError format their arguments
 * and pass the text to logLine, which hands it to the current sink. KE_ASSERT reports a false
 * condition through assertionFailed, which logs it under a tag of its own and adds to the count
 * behind assertionCount.
 */
#pragma once

#include <fmt/format.h>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace ke
{

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
};

// Where log lines go: stderr by default; a host may send them elsewhere.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view line)>;
// An empty function brings back the output to stderr.
void setLogSink(LogSink sink);

void logLine(LogLevel level, std::string_view tag, std::string_view line);

template <typename... Args> void logInfo(fmt::format_string<Args...> format, Args&&... args)
{
    logLine(LogLevel::Info, "kelvadore", fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args> void logError(fmt::format_string<Args...> format, Args&&... args)
{
    logLine(LogLevel::Error, "kelvadore", fmt::format(format, std::forward<Args>(args)...));
}

// An assertion line names the file, function and line; play goes on.
inline constexpr std::string_view kAssertTag = "kelvadore-assert";
void assertionFailed(const char* file, const char* function, int line);
// For functions that take a source_location as a default argument: the line then names the place
// that called them.
inline void assertionFailed(const std::source_location& where)
{
    assertionFailed(where.file_name(), where.function_name(), static_cast<int>(where.line()));
}
int assertionCount();

} // namespace ke

// The condition is evaluated once, and the do-while makes the macro a single statement, so it can
// stand in an if without braces before an else.
#define KE_ASSERT(condition)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::ke::assertionFailed(__FILE__, __func__, __LINE__);                                                       \
    } while (false)
