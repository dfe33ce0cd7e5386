// Every test's scenes open the shop, the leader boards, the notice and the roulette as the game's do: through the
// application's table.

#include "Classes/App/AppDelegate.h"

#include <gtest/gtest.h>

namespace
{
class SharedPopups : public ::testing::Environment
{
public:
    void SetUp() override { RegisterSharedPopups(); }
};

[[maybe_unused]] const ::testing::Environment* const kSharedPopups =
    ::testing::AddGlobalTestEnvironment(new SharedPopups);
} // namespace
