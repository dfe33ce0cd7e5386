#pragma once

namespace protocol
{

// The integer "result" that every reply begins with. 100 is done on every page; any other code means what its page
// says, so one number can mean two things on two pages. A code that a screen does not know falls into its generic
// failure.
inline constexpr int kResultOk = 100;

// Any page that reads a form or a key.
inline constexpr int kResultBadField = 400; // a field is missing, malformed, negative or oversized
inline constexpr int kResultWrongKey = 401; // the login key or the guest key does not belong to the player

// The server list, on the login host.
inline constexpr int kResultListMaintenance = 500; // the servers are down until "mttime"
inline constexpr int kResultListOutdated = 998;    // the client must be updated first

// The login download.
inline constexpr int kResultLoginMaintenance = 900;
inline constexpr int kResultLoginOutdated = 910; // the client must be updated first
inline constexpr int kResultLoginUpload = 999;   // the server asks for the save

// Buying a hero, charging HP, training a skill.
inline constexpr int kResultNotEnoughGold = 800;
inline constexpr int kResultNoPotion = 840; // a skill's training asked for a prob-up potion that the player lacks

// Renaming.
inline constexpr int kResultNameNotNow = 800;   // renamed too recently
inline constexpr int kResultNameNoMore = 870;   // no renaming left
inline constexpr int kResultNameUnusable = 880; // not a name that can be used
inline constexpr int kResultNameTaken = 890;    // another player has it

// Coupons.
inline constexpr int kResultNoSuchCoupon = 410;      // no coupon has this number, or not yet
inline constexpr int kResultEventCouponUsed = 411;   // the player has redeemed a coupon of this event already
inline constexpr int kResultCouponExpired = 420;     // its days are over
inline constexpr int kResultCouponSpent = 421;       // a coupon for one player only, and someone has redeemed it
inline constexpr int kResultCouponsUnreadable = 422; // the server could not read its coupons

// The dungeon walk and its battle reports. The walk takes 500 and the field's 940 and 941 as a step not taken.
inline constexpr int kResultWalkHeld = 500;
inline constexpr int kResultHpTooLow = 501;         // the player is asked to heal first
inline constexpr int kResultCannotWalk = 502;       // no such dungeon, or one the player may not enter
inline constexpr int kResultForgedReport = 950;     // a token does not vouch for the report it came with
inline constexpr int kResultImpossibleReport = 951; // the combat rules cannot give these counters
inline constexpr int kResultNoFight = 952;          // no monster stands there for the player

// The field war.
inline constexpr int kResultCannotBattleYet = 930; // the cooldown runs and no instant battle was paid for
inline constexpr int kResultNotAttackable = 940;   // the player's own, or touching none of the player's land
inline constexpr int kResultNotOnField = 941;      // not on the field the player fights on, or not open to them
inline constexpr int kResultWeekTurned = 950;      // the week's battle has ended; the next week's starts now
inline constexpr int kResultWarClosed = 951;       // the week's battle is over and the next has not begun

// The roulette.
inline constexpr int kResultPocketsTooDear = 960; // not enough gold for the pack
inline constexpr int kResultNoPockets = 961;      // a spin without a pocket
inline constexpr int kResultNoSuchPack = 962;     // pockets are sold in packs of the listed sizes only

// The receipt pages.
inline constexpr int kResultReceiptCredited = 977;  // this receipt has paid already
inline constexpr int kResultStarterKitBought = 978; // the starter kit is sold once to a player

// The union pages.
inline constexpr int kResultUnionInfo = 110;       // the next level's price
inline constexpr int kResultUnionOffers = 120;     // the buff offers
inline constexpr int kResultNoUnion = 601;         // the player belongs to no union
inline constexpr int kResultUnionGone = 602;       // no such union
inline constexpr int kResultNotMaster = 609;       // only the master may
inline constexpr int kResultInUnion = 610;         // the player belongs to a union already
inline constexpr int kResultUnionNameTaken = 611;  // another union has the name
inline constexpr int kResultUnionClosed = 612;     // the union takes no sign-ups
inline constexpr int kResultUnionFull = 613;       // the union holds as many members as it can
inline constexpr int kResultMasterStays = 617;     // the master can neither leave nor be expelled
inline constexpr int kResultUnionNoGold = 630;     // the player lacks the gold
inline constexpr int kResultUnionFundsShort = 631; // the union's donations do not cover it
inline constexpr int kResultUnionTopLevel = 632;   // the union cannot rise further
inline constexpr int kResultBuffInUse = 640;       // a buff of that kind is running

} // namespace protocol
