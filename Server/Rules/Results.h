#pragma once

#include "Protocol/Results.h"

namespace kvs
{

// The server's own refusals, which no screen tells apart: they fall into every screen's generic failure.
enum Result : int
{
    kResultUnknown = 404,     // no such player, or no such page
    kResultServerFault = 599, // the server failed; nothing was changed
};

// The codes that the pages answer, as client and server share them.
using protocol::kResultBadField;
using protocol::kResultBuffInUse;
using protocol::kResultCannotBattleYet;
using protocol::kResultCannotWalk;
using protocol::kResultCouponExpired;
using protocol::kResultCouponSpent;
using protocol::kResultCouponsUnreadable;
using protocol::kResultEventCouponUsed;
using protocol::kResultForgedReport;
using protocol::kResultHpTooLow;
using protocol::kResultImpossibleReport;
using protocol::kResultInUnion;
using protocol::kResultListMaintenance;
using protocol::kResultListOutdated;
using protocol::kResultLoginMaintenance;
using protocol::kResultLoginOutdated;
using protocol::kResultLoginUpload;
using protocol::kResultMasterStays;
using protocol::kResultNameNoMore;
using protocol::kResultNameNotNow;
using protocol::kResultNameTaken;
using protocol::kResultNameUnusable;
using protocol::kResultNoFight;
using protocol::kResultNoPockets;
using protocol::kResultNoPotion;
using protocol::kResultNoSuchCoupon;
using protocol::kResultNoSuchPack;
using protocol::kResultNotAttackable;
using protocol::kResultNotEnoughGold;
using protocol::kResultNotMaster;
using protocol::kResultNotOnField;
using protocol::kResultNoUnion;
using protocol::kResultOk;
using protocol::kResultPocketsTooDear;
using protocol::kResultReceiptCredited;
using protocol::kResultStarterKitBought;
using protocol::kResultUnionClosed;
using protocol::kResultUnionFull;
using protocol::kResultUnionFundsShort;
using protocol::kResultUnionGone;
using protocol::kResultUnionInfo;
using protocol::kResultUnionNameTaken;
using protocol::kResultUnionNoGold;
using protocol::kResultUnionOffers;
using protocol::kResultUnionTopLevel;
using protocol::kResultWalkHeld;
using protocol::kResultWarClosed;
using protocol::kResultWeekTurned;
using protocol::kResultWrongKey;

} // namespace kvs
