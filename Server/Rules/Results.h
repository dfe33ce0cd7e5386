#pragma once

namespace kvs
{

// The "result" of every reply. The client knows 100 and the codes of each page; the refusals below are the
// server's own and fall into every screen's generic failure.
enum Result : int
{
    kResultOk = 100,

    kResultBadField = 400,    // a field is missing, malformed, negative or oversized
    kResultWrongKey = 401,    // the login key or the guest key does not belong to the player
    kResultUnknown = 404,     // no such player, or no such page
    kResultServerFault = 599, // the server failed; nothing was changed

    kResultNotEnoughGold = 800, // a hero or HP the player cannot pay for
    kResultNoPotion = 840,      // a skill's training asked for a prob-up potion that the player does not have

    kResultNameNotNow = 800,   // renamed too recently
    kResultNameNoMore = 870,   // no renaming left
    kResultNameUnusable = 880, // not a name that can be used
    kResultNameTaken = 890,    // another player has it

    kResultLoginOutdated = 910, // the login download: the client must be updated first
    kResultListOutdated = 998,  // the server list: the client must be updated first
};

} // namespace kvs
