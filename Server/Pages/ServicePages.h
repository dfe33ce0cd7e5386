#pragma once

#include "Server/Pages/Pages.h"

#include <cstdint>

namespace kvs
{

// The pop-ups that every scene opens: the coin shop's receipts, the roulette, the leader boards and the weekly
// notice, coupons, the mail box and the push option.
Reply receiptPage(const Form& form, PageContext& context);
Reply pocketPurchasePage(const Form& form, PageContext& context);
Reply roulettePage(const Form& form, PageContext& context);
Reply leaderBoardPage(const Form& form, PageContext& context);
Reply weeklyNoticePage(const Form& form, PageContext& context);
Reply couponPage(const Form& form, PageContext& context);
Reply mailListPage(const Form& form, PageContext& context);
Reply mailReceiptPage(const Form& form, PageContext& context);
Reply pushKeyPage(const Form& form, PageContext& context);

// Brings the player's mail box up to date before anything counts it: mail left too long goes, and the days of
// monthly passes that have begun arrive.
void deliverMail(PlayerStore& store, int playerIdx, std::int64_t now);

// The user document's members for the shop and the roulette: the roulette is open, whether the starter kit is
// still for sale, and when the monthly pass ends.
void putShopState(JsonWriter& json, PlayerStore& store, int playerIdx);

} // namespace kvs
