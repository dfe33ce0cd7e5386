#pragma once

#include "Classes/State/UserData.h"
#include "Engine/Clock.h"
#include "Engine/Stage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzz
{

// The game state on a stage without a display, reading the packaged base data, with a writable folder of its own.
// Built once for the whole run: the readers must cope with whatever an earlier input left behind.
class GameState
{
public:
    static GameState& get()
    {
        static GameState state;
        return state;
    }

    UserData& user() { return UserData::getInstance(); }
    const std::filesystem::path& writable() const { return writable_; }

private:
    GameState()
    {
        writable_ = std::filesystem::temp_directory_path() / ("kelvadore-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable_);
        ke::StageServices services;
        services.clock = &clock_;
        services.resources = KELVADORE_FUZZ_RESOURCES;
        services.writable = writable_;
        stage_ = std::make_unique<ke::Stage>(std::move(services));
        UserData::getInstance();
    }

    ke::SteppedClock clock_{1'767'225'600};
    std::filesystem::path writable_;
    std::unique_ptr<ke::Stage> stage_;
};

} // namespace fuzz
