#pragma once

#include <array>
#include <string>

namespace kelvadore
{

// Every address the game knows before it has spoken to a server. The defaults are this machine and reserved
// example addresses; the program that starts the game sets the real ones.
struct Settings
{
    // HOST[:PORT] of the server that lists the game servers.
    std::string loginHost = "127.0.0.1:8080";
    // HOST[:PORT] of the server that keeps the push switch.
    std::string pushServerHost = "127.0.0.1:8080";

    std::string globalStorePage = "https://store.example.com/apps/kelvadorestrike";
    std::string globalPaidStorePage = "https://store.example.com/apps/kelvadorestrike-paid";
    std::string naverStorePage = "https://store-kr1.example.com/apps/kelvadorestrike";
    std::string oneStorePage = "https://store-kr2.example.com/apps/kelvadorestrike";
    std::string oneStoreShortLink = "https://kr2.example.com/kelvadorestrike";

    // The store pages of the studio's other games.
    std::array<std::string, 5> otherGamePages = {
        "https://store.example.com/apps/kelvadore-tactics", "https://store.example.com/apps/kelvadore-runner",
        "https://store.example.com/apps/kelvadore-puzzle", "https://store.example.com/apps/kelvadore-defense",
        "https://store.example.com/apps/kelvadore-cards"};

    std::string communityPage = "https://community.example.com/kelvadorestrike";
    std::string socialPage = "https://social.example.com/kelvadorestrike";
    // A friend's picture is this, the friend's id, then "/picture?type=normal".
    std::string socialPictureBase = "https://social.example.com/";
};

// The one instance. Set at start-up, before the first scene, and only read after that.
Settings& settings();

} // namespace kelvadore
