#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ke
{
class Stage;
}

namespace drive
{

// What the driver needs of the game around the stage.
struct Session
{
    ke::Stage* stage = nullptr;
    std::function<void(double seconds)> run;
    std::function<void()> drawFrame;
    std::function<bool(const std::string& path)> shot;
    std::function<std::vector<std::vector<std::string>>()> takeCalls;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<bool(int id)> scene;
    std::function<bool(const std::string& text)> type;
};

// Carries out one command line and returns its answer, one line of JSON.
std::string execute(Session& session, const std::string& line);

} // namespace drive
