/*
 * Builds the single game state and holds its small rules: coins, cooldowns, prices, grades and
 * counters. The constructor fills the tables first, then the start values, then lays the local
 * save over them. Two clocks run side by side: battletime is measured on the device clock,
 * battletimefield on server time, which is the device clock plus timeOffset_. Each deadline must
 * be compared with its own clock.
 */
#include "Classes/State/UserData.h"

#include "Classes/State/StateHost.h"
#include "Engine/Stage.h"
#include "Social/HostCallbacks.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace
{

std::shared_ptr<UserData>& instance()
{
    static std::shared_ptr<UserData> user;
    return user;
}

struct PricePack
{
    int nCount;
    const char* szCount;
    int price;
    const char* priceText[4];
    int nABPotion;
};

// The coin-shop packs as built in; offers in the user document change them until their time runs out.
constexpr PricePack kPricePacks[] = {
    {100000, "100,000 G", 5000, {"$ 4.99", "5,500원 ", "￦ 5,500", "USD 4.99"}, 0},
    {300000, "300,000 G", 3000, {"$ 2.99", "3,300원 ", "￦ 3,300", "USD 2.99"}, 0},
    {4000000, "4,000,000 G", 30000, {"$ 27.99", "33,000원 ", "￦ 33,000", "USD 27.99"}, 60},
    {8000000, "8,000,000 G", 50000, {"$ 45.99", "55,000원 ", "￦ 55,000", "USD 45.99"}, 150},
    {3000000, "3,000,000 G", 19000, {"$ 18.99", "20,900원 ", "￦ 20,900", "USD 18.99"}, 60},
};
constexpr PricePack kEmptyPricePack = {0, "0 G", 0, {"$ 0", "0원 ", "￦ 0", "0 Mol"}, 0};

struct GradeName
{
    const char* korean; // stored with a trailing blank, which the name drops
    const char* english;
};

constexpr GradeName kGradeNames[] = {
    {"평민 ", "Commons"},        {"하급귀족 ", "Low noble"},
    {"젠토르 ", "Gentor"},       {"오네리제 ", "Honerise"},
    {"기사 ", "Knight"},         {"준남작 ", "Baronet"},
    {"남작 ", "Baron"},          {"자작 ", "Viscount"},
    {"백작 ", "Count"},          {"후작 ", "Marquess"},
    {"공작 ", "Duke"},           {"대공 ", "Grand duke"},
    {"왕세자 ", "Prince"},       {"왕 ", "King"},
    {"황태자 ", "Crown Prince"}, {"황제 ", "Emperor"},
};

// How long "do not show again today" hides the web notice, in server time.
constexpr int kWebNoticeHidden = 86400;

// Client types of the English build.
constexpr int kFirstEnglishClient = 31;
constexpr int kLastEnglishClient = 39;
// Seconds; setBattleTimeField never returns less.
constexpr int kFieldCooldownFloor = 5;

} // namespace

UserData& UserData::getInstance()
{
    auto& user = instance();
    if (!user)
    {
        // The pointer is stored only after the constructor has returned, so nothing the
        // constructor calls may come back to getInstance: it would find null and start building
        // again.
        user = std::make_shared<UserData>(Token{});
        kelvadore::hostcallbacks::setNeverSeenHandler(
            []
            {
                // The state is looked up when the handler runs, not captured, so the handler still
                // works after discardInstance.
                UserData& state = getInstance();
                state.last_webnoticeHide = state.getTime() + kWebNoticeHidden;
                state.SaveUserData(false);
            });
    }
    return *user;
}

void UserData::discardInstance()
{
    // Drops only this reference: a pending call that holds the object keeps the old one alive
    // beside the next one.
    instance().reset();
}

UserData::UserData(Token)
{
    for (int slot = 0; slot < kPriceTags; ++slot)
        ResetPriceData(slot);
    guestKey = stateHost().guestKey();
    LoadItemBaseData();
    LoadStageBaseData();
    LoadFieldBaseData();
    LoadDungeonBaseData();
    // Must follow LoadItemBaseData, because the starting items copy their names and stats from the
    // item table.
    ResetUserData();
    // Comes last, since ResetUserData would wipe the header fields read from the save. With no
    // readable save, a first one is written with savedtime 0.
    if (!LoadUserData())
    {
        SaveUserData(true);
        CalculateHeroStat();
    }
}

UserData::~UserData() = default;

void UserData::ResetUserData()
{
    StateHost& host = stateHost();
    guestKey = host.guestKey();
    userId = accountIdOf(host);
    username = host.accountName();

    // Slots 0..9 show one level-0 item of each type until a document arrives.
    for (int k = 0; k < kItemSlots; ++k)
    {
        _ItemData& item = items[k];
        item.index = -1;
        item.type = k;
        item.level = 0;
        if (const _ItemBaseInfo* base = GetItemBaseInfo(k, 0))
        {
            protocol::copyFixedText(item.name, base->name);
            protocol::copyFixedText(item.namekr, base->namekr);
            item.icon = base->icon;
            item.subicon = base->subicon;
            item.atk = base->atk;
            item.def = base->def;
            item.spd = base->spd;
            item.luk = base->luk;
            item.hp = base->hp;
        }
        else
        {
            item.icon = 0;
            item.subicon = -1;
            item.atk = item.def = item.spd = item.luk = item.hp = 0;
        }
        item.atkAdded = item.defAdded = item.spdAdded = item.lukAdded = item.hpAdded = 0;
        item.special_count = 0;
        std::fill(std::begin(item.special_type), std::end(item.special_type), -1);
        std::fill(std::begin(item.special_value), std::end(item.special_value), 0.0f);
    }
    for (_HeroData& hero : heroes)
    {
        hero = _HeroData{};
        hero.index = -1;
        hero.type = -1;
        hero.nowHP = hero.maxHP = 1000;
        hero.item1 = hero.item2 = hero.item3 = hero.item4 = hero.item5 = hero.item6 = -1;
    }

    guestKey = host.guestKey();
    userId = "EMPTY";
    useridx = -1;

    push_enable = true;
    weekEnable = is_done_tutorial = is_seen_opening = false;
    launch_total = last_launched = savedtime = 0;
    std::fill(std::begin(installed), std::end(installed), 0);
    weekly_score = 0;
    cacheBaseAtk = cacheBaseDef = cacheBaseSpd = cacheBaseLuk = cacheBaseHp = 0;
    cacheAddedAtk = cacheAddedDef = cacheAddedSpd = cacheAddedLuk = cacheAddedHp = 0;
    cacheGuildAtk = cacheGuildDef = cacheGuildSpd = cacheGuildLuk = cacheGuildCri = cacheGuildAvo = 0;
    aadelay = 0;
    fieldisbeta = 0;
    abpotion = pupotion = hppotion = rouletteticket = 0;
    rouletteSpins = 0;
    std::fill(std::begin(rouletteResults), std::end(rouletteResults), 0);
    std::fill(std::begin(activeHero), std::end(activeHero), -1);
    std::fill(gatePieces, gatePieces + 5, 0);
    naver5000free = starterkit = 0;
    push_recv_coin = push_recv_ticket = push_recv_potion = 0;
    week_recv_coin = week_recv_ticket = week_recv_potion = 0;
    coin = 0;
    ruby = 0;
    cleared = battled = battletime = battletimefield = 0;
    usedcoin = 0;
    upgraded = successed = failured = 0;
    enchantCount = enchantSuccesses = enchantFailures = 0;
    fieldidx = fieldtime = fieldnext = 0;
}

void UserData::ResetPriceData(int slot)
{
    if (slot < 0 || slot >= kPriceTags)
        return;
    // Slots past the built-in packs, 5 and up, take the empty pack, so every valid slot ends up
    // filled.
    const PricePack& pack = slot < static_cast<int>(std::size(kPricePacks)) ? kPricePacks[slot] : kEmptyPricePack;
    _PriceTag& tag = priceTags[slot];
    tag = _PriceTag{};
    tag.nCount = pack.nCount;
    tag.szCount = pack.szCount;
    tag.price = pack.price;
    for (int i = 0; i < 4; ++i)
        tag.priceText[i] = pack.priceText[i];
    tag.nABPotion = pack.nABPotion;
    tag.colorR = tag.colorG = tag.colorB = 255;
}

int UserData::deviceTime()
{
    // The stage's clock is preferred; the system clock serves while no stage exists. Rounding is
    // down to whole seconds.
    if (ke::Stage* stage = ke::Stage::current())
        return static_cast<int>(std::floor(stage->clock().wallSeconds()));
    return static_cast<int>(std::time(nullptr));
}

// Times are the low 32 bits of Unix seconds, as the server sends them; the offset wraps with them.
int UserData::getTime() const
{
    return static_cast<int>(static_cast<uint32_t>(deviceTime()) + static_cast<uint32_t>(timeOffset_));
}

int UserData::setTime(int serverTime)
{
    // With a server time of 1000 and a device time of 990 the offset is 10, so getTime gives 1005
    // five device seconds later. Unsigned subtraction keeps a wrap defined.
    timeOffset_ = static_cast<int>(static_cast<uint32_t>(serverTime) - static_cast<uint32_t>(deviceTime()));
    return serverTime;
}

int UserData::getCurrentLanguage()
{
    StateHost& host = stateHost();
    const int clientType = host.clientType();
    // The build decides before the device does: 31 to 39 are English, other nonzero types Korean,
    // and only type 0 asks for the device's language.
    if (clientType >= kFirstEnglishClient && clientType <= kLastEnglishClient)
        return kLanguageEnglish;
    if (clientType != 0)
        return kLanguageKorean;
    return host.deviceLanguage() == kLanguageKorean ? kLanguageKorean : kLanguageEnglish;
}

void UserData::SetCoin(int64_t n)
{
    coin = std::clamp<int64_t>(n, 0, kCoinCap);
}

int64_t UserData::AddCoin(int64_t n)
{
    // SetCoin applies the limits: 1,999,999,990 plus 50 becomes 2,000,000,000, and a negative n
    // cannot take the balance below 0.
    SetCoin(coin + n);
    return coin;
}

int64_t UserData::UseCoin(int64_t n)
{
    // Spending more than is held leaves 0 and reports no shortage, so a caller that cares must
    // compare first.
    coin = std::max<int64_t>(coin - n, 0);
    return coin;
}

int UserData::AddRuby(int n)
{
    // A negative n spends; the floor is 0, and unlike coins there is no cap.
    ruby = std::max(ruby + n, 0);
    return ruby;
}

std::string UserData::getGradeName(int grade) const
{
    // Grades count from 1, the table from 0. Grade 0 or below reads as 1, and 99 reads as 16, the
    // last entry.
    const GradeName& name = kGradeNames[std::clamp(grade, 1, 16) - 1];
    if (!isKorean())
        return name.english;
    std::string korean = name.korean;
    std::erase(korean, ' ');
    return korean;
}

float UserData::getDPS() const
{
    int attack = cacheBaseAtk + cacheAddedAtk;
    // The guild bonus is a percentage in whole numbers: 150 attack with 15 gives 150 * 115 / 100 =
    // 172.
    if (cacheGuildAtk > 0)
        attack = attack * (cacheGuildAtk + 100) / 100;
    // A delay of 0, as before any document, would divide by zero, so it gives 0.
    return aadelay > 0 ? static_cast<float>(attack) / aadelay : 0.0f;
}

int UserData::getRemainBattleTime() const
{
    return battletime - deviceTime();
}

int UserData::getRemainBattleTimeField() const
{
    // Negative once the cooldown has ended.
    return battletimefield - getTime();
}

bool UserData::goNextField()
{
    if (!GetFieldBaseInfo(fieldidx + 1))
        return false;
    resetBattleTimeField();
    return true;
}

int UserData::setBattleTimeField(int territory)
{
    _FieldBaseInfo* field = GetFieldBaseInfo(fieldidx);
    const _TerritoryBaseInfo* land = GetTerritoryBaseByIndex(fieldidx, territory);
    if (field)
        ++field->battleCount;
    // A missing field or territory counts as 0 seconds. A field of 60 with a territory of -20
    // gives 40; a sum of 3 is raised to 5.
    const int cooldown =
        std::max((field ? field->cooltime : 0) + (land ? land->cooltime_added : 0), kFieldCooldownFloor);
    battletimefield = getTime() + cooldown;
    SaveUserData(false);
    return cooldown;
}

bool UserData::getCanBattle() const
{
    return battletime <= 0 || battletime <= deviceTime();
}

bool UserData::getCanBattleField() const
{
    // An end of 0 means no cooldown, even if the wrapped clock reads negative.
    return battletimefield <= 0 || battletimefield <= getTime();
}

void UserData::addBattleCount(int n)
{
    // Slow parties wait longer: up to two more minutes on top of three.
    const int speed = cacheBaseSpd + cacheAddedSpd;
    // Speed 250 adds 250 * 120 / 500 = 60 seconds, for 240 in all. Speeds of 5 or less get the
    // full 120, which also bounds negative ones.
    const int bonus = speed > 500 ? 0 : speed <= 5 ? 120 : (500 - speed) * 120 / 500;
    const int end = deviceTime() + 180 + bonus;
    if (n > 0)
        battletime = end;
    // With n of 0 or less no cooldown starts, but a stored end later than this one is pulled in.
    battletime = std::min(battletime, end);
    ++battled;
}

int UserData::addStageClearCount(int stageLevel)
{
    if (stageLevel < 0 || stageLevel > stageTop || stageLevel >= kStages)
        return 0;
    _StageBaseInfo& stage = stages[stageLevel];
    // Only the first clear pays the reward. A 0 can therefore mean a repeat, a refused level or a
    // stage without reward.
    return ++stage.cleared == 1 ? stage.reward : 0;
}

int UserData::getStageClearCount(int stageLevel) const
{
    if (stageLevel < 0 || stageLevel > stageTop || stageLevel >= kStages)
        return 0;
    return stages[stageLevel].cleared;
}

int UserData::getTotalWinCount() const
{
    int total = 0;
    // stageTop is itself a valid level, hence <=; the second test keeps the index inside the
    // array.
    for (int k = 0; k <= stageTop && k < kStages; ++k)
        total += stages[k].cleared;
    return total;
}

int UserData::addRouletteResult(int k)
{
    // A result outside 0..9 is not counted as a spin either, so the total matches the sum of the
    // results.
    if (k < 0 || k >= 10)
        return 0;
    ++rouletteSpins;
    return ++rouletteResults[k];
}

int UserData::useRouletteFreeTicket()
{
    rouletteticket = std::max(rouletteticket - 1, 0);
    return rouletteticket;
}

int UserData::addRouletteFreeTicket(int n)
{
    // A negative count is taken as 0 before adding: -3 plus 2 gives 2.
    rouletteticket = std::max(rouletteticket, 0) + n;
    return rouletteticket;
}
