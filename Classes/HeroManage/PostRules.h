#pragma once

#include "Protocol/Json.h"

#include <string>
#include <string_view>

class UserData;

// One mail of the player's mail box, as the list reply gives it.
struct _PostItem
{
    std::string name;
    std::string sender; // the row shows this one
    std::string imageUrl;
    std::string message; // decoded, in the language of the moment
    int id = 0;          // the server's, sent back to receive it
    int item_type = 0;
    int item_count = 0;
};

// What a mail may carry.
enum PostItemType
{
    kPostGold = 1,
    kPostPockets = 2,
    kPostAntiBreak = 3,
    kPostProbUp = 4,
    kPostLastItem = 9, // 5 to 9: items without an icon of their own
};

// One element of "PostList": an object with "id", "sender", "msg", "item_type" and "item_count"; false for anything
// else. In Korean the message is "msgkr" unless that holds fewer than 3 bytes. A message that percent-decoding
// refuses is kept as it came.
bool ReadPostItem(protocol::JsonView element, bool korean, _PostItem& out);

bool PostHasItem(int itemType);
// The icon frame beside the amount.
const char* PostItemIcon(int itemType);
// The amount with thousands separators, gold as "2,500G "; a blank for a mail that carries nothing.
std::string PostAmountText(int itemType, int itemCount);

// Applies a receipt reply (parsed as it comes) to the game state: pockets, gold and potions, each only when an
// integer, whatever the result. The result code, 0 when missing; -1 when the body is not a JSON object.
int ApplyPostReceipt(std::string_view body, UserData& user);
