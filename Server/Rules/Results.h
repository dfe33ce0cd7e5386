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

    // The union pages.
    kResultUnionInfo = 110,       // the next level's price
    kResultUnionOffers = 120,     // the buff offers
    kResultNoUnion = 601,         // the player belongs to no union
    kResultUnionGone = 602,       // no such union
    kResultNotMaster = 609,       // only the master may
    kResultInUnion = 610,         // the player belongs to a union already
    kResultUnionNameTaken = 611,  // another union has the name
    kResultUnionClosed = 612,     // the union takes no sign-ups
    kResultUnionFull = 613,       // the union holds as many members as it can
    kResultMasterStays = 617,     // the master can neither leave nor be expelled
    kResultUnionNoGold = 630,     // the player lacks the gold
    kResultUnionFundsShort = 631, // the union's donations do not cover it
    kResultUnionTopLevel = 632,   // the union cannot rise further
    kResultBuffInUse = 640,       // a buff of that kind is running

    kResultLoginOutdated = 910, // the login download: the client must be updated first
    kResultListOutdated = 998,  // the server list: the client must be updated first
};

} // namespace kvs
