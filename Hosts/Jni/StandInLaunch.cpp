// The launch of a library built without the game's application: an empty scene that follows pause and resume,
// so that a host can be brought up before the game is there.

#include "Classes/Bridge/Application.h"
#include "Engine/Stage.h"

namespace kelvadore
{
namespace
{
class StandInApplication final : public Application
{
public:
    void didEnterBackground(std::string_view) override { ke::stage().pause(); }
    void willEnterForeground(std::string_view) override { ke::stage().resume(); }
};
} // namespace

std::unique_ptr<Application> launchApplication()
{
    ke::stage().runWithScene(ke::Node::make());
    return std::make_unique<StandInApplication>();
}

} // namespace kelvadore
