// The login download and every reply that carries a user document, as the server could send them.

#include "Classes/State/Reply.h"
#include "Tools/Fuzz/GameState.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    UserData& user = fuzz::GameState::get().user();
    // The first byte chooses how the body is read and whether only the header is taken, as the save does.
    const bool percentDecode = data[0] & 1;
    const bool headerOnly = data[0] & 2;
    const Reply reply = Reply::fromText({reinterpret_cast<const char*>(data) + 1, size - 1}, percentDecode);
    if (user.ReadUserDocument(reply.root(), headerOnly))
        user.CalculateHeroStat();
    return 0;
}
