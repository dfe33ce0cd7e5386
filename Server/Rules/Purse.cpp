/*
 * Works on a copy of the purse and returns it with at most one balance changed, so the caller must
 * keep the result.
 */
#include "Server/Rules/Purse.h"

namespace kvs
{

Purse pay(Purse purse, int mailItem, std::int64_t count)
{
    // A zero or negative count is ignored, so paying cannot take anything away.
    if (count <= 0)
        return purse;
    switch (mailItem)
    {
    case kMailGold:
        purse.coin = addGold(purse.coin, count);
        break;
    case kMailRouletteTickets:
        purse.pockets = addCount(purse.pockets, count);
        break;
    case kMailAntiBreakPotions:
        purse.abpotion = addCount(purse.abpotion, count);
        break;
    case kMailProbUpPotions:
        purse.pupotion = addCount(purse.pupotion, count);
        break;
    default:
        break;
    }
    return purse;
}

} // namespace kvs
