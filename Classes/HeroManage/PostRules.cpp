/*
 * Turns the mail list's elements into posts, chooses how a row shows what a mail carries, and
 * books a receipt on the player's state. ReadPostItem fills the records that PostView keeps;
 * PostItemIcon and PostAmountText then work from the type and count alone. ApplyPostReceipt serves
 * the receipt of one mail and of all alike.
 */
#include "Classes/HeroManage/PostRules.h"

#include "Classes/HeroManage/RankingRules.h"
#include "Classes/State/Reply.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/AddComma.h"

using protocol::JsonView;

bool ReadPostItem(JsonView element, bool korean, _PostItem& out)
{
    const auto id = element["id"].toInt();
    const auto sender = element["sender"].toString();
    const auto msg = element["msg"].toString();
    const auto type = element["item_type"].toInt();
    const auto count = element["item_count"].toInt();
    // These are optionals, so the test is for presence: an id or a count of 0 passes. `out` is
    // written only after it, and a refused element leaves it as it was.
    if (!element.isObject() || !id || !sender || !msg || !type || !count)
        return false;
    std::string_view message = *msg;
    if (korean)
        if (const auto msgkr = element["msgkr"].toString(); msgkr && msgkr->size() >= 3)
            message = *msgkr;
    out = _PostItem{};
    out.name = std::string(*sender);
    out.sender = std::string(*sender);
    out.message = DecodedForShow(message);
    out.id = *id;
    out.item_type = *type;
    out.item_count = *count;
    return true;
}

bool PostHasItem(int itemType)
{
    return itemType >= kPostGold && itemType <= kPostLastItem;
}

const char* PostItemIcon(int itemType)
{
    switch (itemType)
    {
    case kPostGold:
        return "icon_postcoin2.png";
    case kPostPockets:
        return "icon_ticket.png";
    case kPostAntiBreak:
        return "icon_antibreak.png";
    case kPostProbUp:
        return "icon_probup.png";
    // Types 5 to 9 land here along with mails that carry nothing, so a reused row swaps its former
    // icon for the blank one.
    default:
        return "icon_empty.png";
    }
}

std::string PostAmountText(int itemType, int itemCount)
{
    if (!PostHasItem(itemType))
        return " ";
    // The digits are added to " G" and the whole is turned round: "2,500G ".
    std::string out = itemType == kPostGold ? " G" : "";
    return AddComma(itemCount, out);
}

int ApplyPostReceipt(std::string_view body, UserData& user)
{
    const Reply reply = Reply::fromText(body, false);
    const JsonView root = reply.root();
    if (!root.isObject())
        return -1;
    root.read("ticket", user.rouletteticket);
    if (const auto coin = root["coin"].toInt())
        user.SetCoin(*coin);
    root.read("abpotion", user.abpotion);
    root.read("pupotion", user.pupotion);
    return root["result"].toInt().value_or(0);
}
