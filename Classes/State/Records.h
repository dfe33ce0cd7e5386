#pragma once

#include <cstdint>
#include <string>

// The records of the game's tables. Plain data, zero when made with {}; field names are the JSON keys that fill
// them. Fixed texts hold NUL-terminated UTF-8.

inline constexpr int kItemTypes = 10;
inline constexpr int kItemLevels = 50;
inline constexpr int kItemSlots = 256;
inline constexpr int kHeroSlots = 64;
inline constexpr int kStages = 20;
inline constexpr int kFields = 10;
inline constexpr int kTerritories = 100;
inline constexpr int kPriceTags = 10;
inline constexpr int kHeroTypes = 5;
inline constexpr int kFieldScripts = 32;
inline constexpr int kScriptLines = 256;
inline constexpr int kDungeons = 512;
inline constexpr int kMobs = 1024;
inline constexpr int kHeroSkills = 5;
inline constexpr int kTerritoryClosed = 6;
inline constexpr int kScriptLinesPerScript = 20;

// An item type at one reinforcement level.
struct _ItemBaseInfo
{
    int type;
    int level;
    char name[64];
    char namekr[64];
    int icon;
    int subicon;
    int setid;
    int atk, atk_added_min, atk_added_max;
    int def, def_added_min, def_added_max;
    int spd, spd_added_min, spd_added_max;
    int luk, luk_added_min, luk_added_max;
    int hp, hp_added_min, hp_added_max;
    int enf_price;
    int enc_price;
    float prob_superfail, prob_largefail, prob_fail, prob_success, prob_largesuccess, prob_supersuccess;
    int sp_type[3];
    float sp_min[3];
    float sp_max[3];
    int set_type[3];
    float set_value[3];
};

// An item the player owns; `index` -1 is an empty slot.
struct _ItemData
{
    int index;
    int type;
    int level;
    char name[64];
    char namekr[64];
    int icon, subicon, setid;
    int atk, atkAdded;
    int def, defAdded;
    int spd, spdAdded;
    int luk, lukAdded;
    int hp, hpAdded;
    int special_count;
    int special_type[3];
    float special_value[3];
};

struct _HeroSkill
{
    int type;
    int level;
    int exp;
    int value;
    int avoid;
    int critical;
    int prob;
};

// A hero the player owns; `index` -1 is an empty slot.
struct _HeroData
{
    int index;
    int type;
    int level, exp;
    int icon;
    int nowHP, maxHP;
    int hpChangedTime;
    int atkCache, atkBase, atkAdded;
    int defCache, defBase, defAdded;
    int spdCache, spdBase, spdAdded;
    int lukCache, lukBase, lukAdded;
    int item1, item2, item3, item4, item5, item6;
    _HeroSkill skill[kHeroSkills];
    int uptime[kHeroSkills];
    std::string skillName[kHeroSkills];
    std::string skillNamekr[kHeroSkills];
};

// A hero type.
struct _HeroBase
{
    int type;
    int price;
    int hp, atk, def, spd, luk;
    std::string extra;
    std::string extrakr;
};

struct _StageBaseInfo
{
    int level;
    char name[64];
    char namekr[64];
    char place[64];
    char placekr[64];
    int icon;
    int hp, atk, def, spd, luk;
    int reward;
    int cleared;
};

struct _FieldBaseInfo
{
    int index;
    char name[32];
    char namekr[32];
    int icon;
    int backimage;
    int open_grade;
    int cooltime;
    int openscript, endscript;
    int reward;
    // the player's
    int lastProcessTime;
    int item_used0, item_used1, item_used2;
    int locked;
    int readScript;
    int battleCount;
};

struct _TerritoryBaseInfo
{
    int index;
    char name[32];
    char namekr[32];
    int field_id;
    int icon;
    int posx, posy;
    int closed[kTerritoryClosed];
    int owner; // above 0 the player's, 0 an enemy's, below 0 nobody's
    int nowHP, hp;
    int hp_recovertime, hp_recovermin;
    int atk, def, spd, luk;
    int cooltime_added, cooltime_battle;
    int occupation;
    int reward;
    // the player's
    int reward_receive;
    int hp_full_time;
    int next_attack_time;
};

struct _FieldScript
{
    int index;
    int lines[kScriptLinesPerScript];
};

// One line of a field script; its number is its slot.
struct _ScriptLine
{
    char name[32];
    char namekr[32];
    int icon;
    char text[256];
    char textkr[256];
};

struct _DungeonBaseInfo
{
    int index;
    char name[128];
    char namekr[128];
    int icon;
    int background;
    int bgm;
    int type;
    int nameColorR, nameColorG, nameColorB;
    int show_enabled;
    int play_enabled;
    int prevDungeon;
    int needGrade;
    int play_enabled_reason, play_enabled_value;
    int length;
    int openDate, closeDate;
    int openWeekday;
    int openTime, closeTime;
    int progress;
    int status;
    int kill_midboss, kill_boss;
};

struct _MobBaseInfo
{
    int index;
    char name[32];
    char namekr[32];
    int icon;
    int background;
};

// The monster standing in one dungeon; its slot is the dungeon's index.
struct _DungeonMobState
{
    int index;
    int enemyIndex;
    int64_t nowHP, maxHP;
    int atk, def, spd, luk;
    float atkdelay;
    int open_time, close_time, end_time;
};

// A coin-shop pack.
struct _PriceTag
{
    int nCount;
    std::string szCount;
    int price;
    std::string priceText[4]; // dollars, won, won sign, currency code
    int nABPotion;
    int nABPotionAdded;
    int limitTime;
    int colorR, colorG, colorB;
};
