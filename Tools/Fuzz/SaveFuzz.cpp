// The local save as any file in its place, scrambled or plain, and the scramblers that write it.

#include "Protocol/Scramble.h"
#include "Tools/Fuzz/GameState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzz::GameState& game = fuzz::GameState::get();
    UserData& user = game.user();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Both scramblers undo themselves, with any byte and any key (a key of the wrong length means the default).
    const std::string_view key = text.substr(0, protocol::kScrambleKeyLength + (data[0] & 1));
    if (protocol::scrambleBytes(protocol::scrambleBytes(text, data[0]), data[0]) != text ||
        protocol::scrambleKeyed(protocol::scrambleKeyed(text, key), key) != text)
        std::abort();

    // The first byte chooses whether the file holds the text as the game writes it, scrambled, or as it is.
    const std::string file = data[0] & 2 ? UserData::simpleEncrypt(text) : std::string(text);
    std::ofstream(game.writable() / "userinfo.json", std::ios::binary | std::ios::trunc) << file;
    if (!user.LoadUserData())
        return 0;
    // What was taken is written back and read again the same way.
    const int launches = user.launch_total;
    if (!user.SaveUserData(false) || !user.LoadUserData() || user.launch_total != launches + 1)
        std::abort();
    return 0;
}
