/*
 * Turns the server's reply to an upgrade or enchant into changed player data and into a
 * description of what to show. ReadOutcome yields a code whose sign picks the path: below 0 it
 * belongs to RefusalFor, from 0 up to ApplyReinforceResult and the presentation functions. Only
 * the two Apply functions and their helpers write into UserData; the rest work out their results
 * from their arguments. A reply must be applied once only, because the success and failure tallies
 * go up by one with each call.
 */
#include "Classes/HeroManage/ReinforceRules.h"

#include "Classes/State/UserData.h"
#include "Protocol/Pages.h"

#include <fmt/printf.h>

#include <cstring>

using protocol::JsonView;

namespace
{
// Refusal and Presentation carry pointers to texts like these, so the texts need static storage
// and must not become locals of the functions that pick them.
constexpr Text kChooseForUpgrade{"강화할 장비를 먼저 선택해주세요.", "Choose equipment that you want to upgrade."};
constexpr Text kChooseForEnchant{"인챈트 할 장비를 먼저 선택해주세요.", "Choose equipment that you want to enchant."};

// Refusals.
constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough golds."};
constexpr Text kBestClass{"최고등급입니다.\n더 이상 강화할 수 없습니다.",
                          "This is Best class.\nNot able to upgrade anymore."};
constexpr Text kBestEnchant{"최고 인챈트입니다.\n인챈트를 다시 할 수 없습니다.",
                            "This is Best enchant.\nNot able to enchant more."};
constexpr Text kNoAntiBreak{"깨짐 방지 포션이 없습니다.", "You don't have Anti-Broken Potion"};
constexpr Text kNoProbUp{"강화확률 증가 포션이 없습니다.", "You don't have Prob-up Potion"};
constexpr Text kNotEnchantable{"인챈트를 할 수 없는 장비입니다.", "Not able to enchant this equipment."};
constexpr Text kUpgradeFailed{"강화를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
                              "An Error occured to upgrade.\nPlease wait for second and\nretry again."};
constexpr Text kEnchantFailed{"인챈트를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
                              "An Error occured to enchant.\nPlease wait for second and\nretry again."};

// Outcomes.
constexpr Text kUpgradeLevelDown{"강화에 실패했습니다.\n강화도가 1단계 내려갔습니다.",
                                 "Fail to upgrade.\nPower went 1 level down."};
constexpr Text kUpgradeReset{"강화에 실패했습니다.\n장비가 초기화 되었습니다.",
                             "Fail to upgrade.\nEquipment got initialization"};
constexpr Text kEnchantFailure{"인챈트에 실패했습니다.", "Fail to enchant."};
constexpr Text kEnchantLost{"인챈트에 대실패했습니다.\n부가 능력치가 사라졌습니다.",
                            "Fail to enchant.\nAdded Stat was gone."};
// EnchantDialogText runs this and the next text through sprintf with a single string, so a literal
// percent sign added here would have to be doubled.
constexpr Text kEnchantSuccess{"인챈트에 성공했습니다.\n%s로 변경되었습니다. ",
                               "Success to enchant.\nAdded stat will be %s."};
constexpr Text kEnchantMax{"인챈트에 성공했습니다.\n부가 능력치가 현재 무기의 최대인 %s가 되었습니다. ",
                           "Success to enchant.\nAdded stat will be MAX %s."};

constexpr int kUpgradeAchievement = 2;
constexpr int kEnchantAchievement = 3;

void readCoin(UserData& user, JsonView result)
{
    // An answer without the amount says nothing about the player's gold.
    if (const auto coin = result["coin"].toTime())
        user.SetCoin(*coin);
}

void readHp(UserData& user, JsonView result)
{
    result.read("nowHP", user.nowHP);
    result.readTime("hpChangedTime", user.hpChangedTime);
}

// The total is taken from the reply's "count", while the success and failure tallies are raised
// locally. Level down and reset count as failures, since they lie below kOutcomeSuccess.
void countAttempt(UserData& user, JsonView result, Reinforce kind, int outcome)
{
    const bool success = outcome >= kOutcomeSuccess;
    if (kind == Reinforce::Upgrade)
    {
        result.read("count", user.upgraded);
        // The conditional yields the chosen field itself and not a copy, which works only while
        // both tallies have the same type.
        ++(success ? user.successed : user.failured);
    }
    else
    {
        result.read("count", user.enchantCount);
        ++(success ? user.enchantSuccesses : user.enchantFailures);
    }
}

void readStatistics(UserData& user, JsonView result)
{
    result.read("abpotion", user.abpotion);
    result.read("pupotion", user.pupotion);
    struct Key
    {
        const char* name;
        int UserData::*field;
    };
    // Each row ties a reply key to the int field it fills, so a further cached statistic needs
    // just another row.
    static constexpr Key kCaches[] = {
        {"cacheBaseAtk", &UserData::cacheBaseAtk},   {"cacheBaseDef", &UserData::cacheBaseDef},
        {"cacheBaseSpd", &UserData::cacheBaseSpd},   {"cacheBaseLuk", &UserData::cacheBaseLuk},
        {"cacheBaseHp", &UserData::cacheBaseHp},     {"cacheAddedAtk", &UserData::cacheAddedAtk},
        {"cacheAddedDef", &UserData::cacheAddedDef}, {"cacheAddedSpd", &UserData::cacheAddedSpd},
        {"cacheAddedLuk", &UserData::cacheAddedLuk}, {"cacheAddedHp", &UserData::cacheAddedHp},
    };
    for (const Key& key : kCaches)
        result.read(key.name, user.*key.field);
    result.read("aadelay", user.aadelay);
}

// Returns the first match as a pointer into user.items, to be used before that container changes,
// or null when the player has no such item.
_ItemData* findOwnedItem(UserData& user, int index)
{
    for (_ItemData& item : user.items)
        if (item.index == index)
            return &item;
    return nullptr;
}
} // namespace

std::string_view ReinforcePage(Reinforce kind)
{
    return kind == Reinforce::Upgrade ? protocol::kPageUpgrade : protocol::kPageEnchant;
}

const char* ReinforceTag(Reinforce kind)
{
    return kind == Reinforce::Upgrade ? "upgrade" : "enchant";
}

// The reply's member is named like the tag, so changing a tag also changes which member is looked
// up.
const char* ReinforceMember(Reinforce kind)
{
    return ReinforceTag(kind);
}

const Text& ChooseEquipmentText(Reinforce kind)
{
    return kind == Reinforce::Upgrade ? kChooseForUpgrade : kChooseForEnchant;
}

int ReadOutcome(JsonView result)
{
    // Falling back to a refusal code keeps a reply without a readable outcome from being counted
    // as an attempt.
    return result["success"].toInt().value_or(kOutcomeNotEnoughGold);
}

int ApplyReinforceResult(UserData& user, JsonView result, Reinforce kind, int outcome)
{
    if (kind == Reinforce::Upgrade)
    {
        readHp(user, result);
        readCoin(user, result);
    }
    else
    {
        readCoin(user, result);
        readHp(user, result);
    }
    countAttempt(user, result, kind, outcome);
    readStatistics(user, result);
    // Only the upgrade takes a new grade from the reply; an enchant leaves cacheGrade as it was.
    if (kind == Reinforce::Upgrade)
        result.read("cacheGrade", user.cacheGrade);

    int applied = -1;
    const JsonView resultItem = result.object("resultItem");
    // The index is known to be readable once ApplyResultItem returns true, so -1 comes back only
    // for an item that was turned down.
    if (ApplyResultItem(user, resultItem, kind))
        applied = resultItem["index"].toInt().value_or(-1);
    // Runs last, when both the caches and the item hold their new values, and also when no item
    // was applied, since the caches may have changed by themselves.
    user.CalculateHeroStat();
    return applied;
}

bool ApplyResultItem(UserData& user, JsonView resultItem, Reinforce kind)
{
    if (!resultItem.isObject())
        return false;
    const int type = resultItem["type"].toInt().value_or(-1);
    const int level = resultItem["level"].toInt().value_or(-1);
    const auto index = resultItem["index"].toInt();
    // Missing numbers were read as -1 and fail here too. All the checks come before the first
    // write, so a rejected object leaves the item untouched. An enchant reply also needs a valid
    // type and level, although neither is stored for it.
    if (!index || *index < 0 || type < 0 || type >= kItemTypes || level < 0 || level >= kItemLevels)
        return false;
    _ItemData* item = findOwnedItem(user, *index);
    // A valid item that the player does not own still counts as applicable: nothing is written,
    // but the caller gets its index.
    if (!item)
        return true;
    if (kind == Reinforce::Upgrade)
        item->level = level;
    resultItem.read("name", item->name);
    resultItem.read("namekr", item->namekr);
    // Icon, subicon and setid are overwritten even when the reply lacks them, with 0, -1 and -1,
    // so no old value survives.
    item->icon = resultItem["icon"].toInt().value_or(0);
    item->subicon = resultItem["subicon"].toInt().value_or(-1);
    item->setid = resultItem["setid"].toInt().value_or(-1);
    resultItem.read("atk", item->atk);
    resultItem.read("def", item->def);
    resultItem.read("spd", item->spd);
    resultItem.read("luk", item->luk);
    resultItem.read("hp", item->hp);
    resultItem.read("atkAdded", item->atkAdded);
    resultItem.read("defAdded", item->defAdded);
    resultItem.read("spdAdded", item->spdAdded);
    resultItem.read("lukAdded", item->lukAdded);
    resultItem.read("hpAdded", item->hpAdded);
    // One special is read from the reply and goes into slot 0. Without its keys, count and type
    // become -1 and the value 0.
    item->special_count = resultItem["sp_count"].toInt().value_or(-1);
    item->special_type[0] = resultItem["sp_type"].toInt().value_or(-1);
    const auto value = resultItem["sp_value"].toNumber();
    item->special_value[0] = value ? protocol::toFloat(*value) : 0.0f;
    return true;
}

// Reads caches that readStatistics refreshes, so it gives the new score only after the reply was
// applied. HP is left out. The addition is unsigned because signed overflow is undefined; a sum of
// 2,147,483,648 comes back as -2,147,483,648.
int64_t PowerScore(const UserData& user)
{
    // The sum wraps as the 32-bit counter of the leader board always did.
    uint32_t sum = 0;
    for (const int part : {user.cacheBaseAtk, user.cacheAddedAtk, user.cacheBaseDef, user.cacheAddedDef,
                           user.cacheBaseSpd, user.cacheAddedSpd, user.cacheBaseLuk, user.cacheAddedLuk})
        sum += static_cast<uint32_t>(part);
    return static_cast<int32_t>(sum);
}

int ReinforceAchievement(Reinforce kind)
{
    return kind == Reinforce::Upgrade ? kUpgradeAchievement : kEnchantAchievement;
}

bool AnalyticsEvent::operator==(const AnalyticsEvent& other) const
{
    // Compares the characters, since equal literals need not share an address. None of the four
    // strings may be null.
    return std::strcmp(screen, other.screen) == 0 && std::strcmp(section, other.section) == 0 &&
           std::strcmp(event, other.event) == 0 && std::strcmp(description, other.description) == 0;
}

AnalyticsEvent RequireEvent(Reinforce kind)
{
    if (kind == Reinforce::Upgrade)
        return {"HeroManage", "Equipment", "Upgrade Require", "Equip Upgrade"};
    return {"HeroManage", "Equipment", "Enchant Require", "Equip Enchant"};
}

// For an enchant only the description tells success from failure.
AnalyticsEvent ResultEvent(Reinforce kind, bool success)
{
    if (kind == Reinforce::Upgrade)
        return success ? AnalyticsEvent{"HeroManage", "Equipment", "Upgrade Success", "Equip Upgrade : Success"}
                       : AnalyticsEvent{"HeroManage", "Equipment", "Upgrade Failure", "Equip Upgrade : Failure"};
    // The enchant's failures have always been filed under its success event.
    return success ? AnalyticsEvent{"HeroManage", "Equipment", "Enchant Success", "Equip Enchant : Success"}
                   : AnalyticsEvent{"HeroManage", "Equipment", "Enchant Success", "Equip Enchant : Failure"};
}

Refusal RefusalFor(Reinforce kind, int outcome)
{
    const bool upgrade = kind == Reinforce::Upgrade;
    switch (outcome)
    {
    case kOutcomeNotEnoughGold:
        return {RefusalBox::GoldToShop, 0, &kNotEnoughGold};
    case kOutcomeAtTop:
        return upgrade ? Refusal{RefusalBox::Speech, kFaceNotice, &kBestClass}
                       : Refusal{RefusalBox::Speech, kFaceEnchantRefusal, &kBestEnchant};
    case kOutcomeNoAntiBreakPotion:
        return {RefusalBox::Speech, kFaceNotice, &kNoAntiBreak};
    case kOutcomeNoProbUpPotion:
        return {RefusalBox::Speech, kFaceNotice, &kNoProbUp};
    case kOutcomeNotEnchantable:
        // An upgrade reply with this code leaves the switch and gets the general "try again" text,
        // as an unknown code does.
        if (!upgrade)
            return {RefusalBox::Speech, kFaceEnchantRefusal, &kNotEnchantable};
        break;
    default:
        break;
    }
    return {RefusalBox::Speech, kFaceNotice, upgrade ? &kUpgradeFailed : &kEnchantFailed};
}

// Only level down and reset open a speech box; the other known outcomes rely on lettering and
// sound. Reset vibrates for 400 ms, twice as long as level down.
Presentation UpgradePresentation(int outcome)
{
    Presentation p;
    switch (outcome)
    {
    case kOutcomeFailure:
        p.picture = OutcomePicture::Failure1;
        p.sound = kFailureSound;
        break;
    case kOutcomeLevelDown:
    case kOutcomeReset:
        p.picture = OutcomePicture::Failure2;
        p.dialog = outcome == kOutcomeLevelDown ? &kUpgradeLevelDown : &kUpgradeReset;
        p.sound = kFailureSound;
        p.vibrationMs = outcome == kOutcomeLevelDown ? 200 : 400;
        break;
    case kOutcomeSuccess:
        p.picture = OutcomePicture::Success1;
        p.sound = kSuccessSound;
        p.vibrationPattern = kSuccessVibration;
        break;
    case kOutcomeGreatSuccess:
    case kOutcomeSuperSuccess:
        p.picture = OutcomePicture::Success2;
        p.sound = kSuccessSound;
        p.vibrationPattern = kGreatSuccessVibration;
        break;
    // Refusal codes below 0 would land here as well, leaving every field but the unlock flag at
    // its default.
    default:
        p.unlocksAtOnce = true;
        break;
    }
    return p;
}

// Sets no picture: each known outcome is told by a speech box instead. Level down and reset look
// the same here, because both mean that the bonuses are gone.
Presentation EnchantPresentation(int outcome)
{
    Presentation p;
    switch (outcome)
    {
    case kOutcomeFailure:
        p.dialog = &kEnchantFailure;
        p.sound = kFailureSound;
        break;
    case kOutcomeLevelDown:
    case kOutcomeReset:
        p.dialog = &kEnchantLost;
        p.sound = kFailureSound;
        p.vibrationMs = 200;
        break;
    case kOutcomeSuccess:
        p.dialog = &kEnchantSuccess;
        p.sound = kSuccessSound;
        p.vibrationPattern = kSuccessVibration;
        break;
    case kOutcomeGreatSuccess:
    case kOutcomeSuperSuccess:
        p.dialog = &kEnchantMax;
        p.sound = kSuccessSound;
        p.vibrationPattern = kGreatSuccessVibration;
        break;
    default:
        p.unlocksAtOnce = true;
        break;
    }
    return p;
}

std::string EnchantDialogText(int outcome, const std::string& bonusList)
{
    const Presentation p = EnchantPresentation(outcome);
    if (!p.dialog)
        return {};
    // Only the success texts have a place for the bonus list; the failure texts are returned
    // unformatted.
    if (outcome >= kOutcomeSuccess)
        return fmt::sprintf(p.dialog->get(), bonusList);
    return p.dialog->get();
}

// Of the 101 values r can take, a plain success accepts 6 (0 to 5) and a super success 21 (0 to
// 20). A great success, and a super success on client type 0 or 22, ignore the draw.
bool UpgradeShowsAdvert(int outcome, int clientType, int r)
{
    switch (outcome)
    {
    case kOutcomeGreatSuccess:
        return true;
    case kOutcomeSuperSuccess:
        return clientType == 22 || clientType == 0 || r <= 20;
    case kOutcomeSuccess:
        return r <= 5;
    default:
        return false;
    }
}

// None gives two null paths, so test them before loading a picture. Leaving out a default case
// lets the compiler warn about a new picture without lettering.
OutcomeLettering LetteringFor(OutcomePicture picture)
{
    switch (picture)
    {
    case OutcomePicture::Success1:
        return {"Images/Text/success_kr.png", "Images/Text/success_en.png"};
    case OutcomePicture::Success2:
        return {"Images/Text/success2_kr.png", "Images/Text/success2_en.png"};
    case OutcomePicture::Failure1:
        return {"Images/Text/failure_kr.png", "Images/Text/failure_en.png"};
    case OutcomePicture::Failure2:
        return {"Images/Text/failure2_kr.png", "Images/Text/failure2_en.png"};
    case OutcomePicture::None:
        break;
    }
    return {nullptr, nullptr};
}
