#pragma once

#include "Classes/App/GameOptions.h"
#include "Engine/Http.h"
#include "Tools/Drive/Commands.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ke::headless
{
class Harness;
}

namespace drive
{

// The real game off screen on a stepped clock, against its server in this process unless a login host is given,
// as the driver and the benchmark run it.
class Game
{
public:
    // Null, with one line saying why in `error`, when the game cannot start here. A transport given in `http`
    // paces its own replies: frames then do not wait for the replies that are out.
    static std::unique_ptr<Game> start(GameOptions options, std::uint32_t seed, std::string* error,
                                       std::unique_ptr<ke::HttpTransport> http = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Session& session();
    ke::headless::Harness& harness();
    // Carries out one driver command and returns its answer.
    std::string execute(const std::string& line);

    struct Parts;

private:
    explicit Game(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace drive
