#pragma once

#include <cstdint>
#include <string>

namespace kvs
{

// The notice of the week that the leader boards and the field war show, for the week (Monday to Sunday, UTC) that
// holds `now`.
std::string weeklyNotice(bool korean, std::int64_t now);

} // namespace kvs
