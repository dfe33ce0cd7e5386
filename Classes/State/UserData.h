#pragma once

#include "Classes/State/Records.h"
#include "Protocol/Json.h"
#include "Protocol/Scramble.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ke
{
struct HttpResponse;
}

using protocol::JsonView;

inline constexpr int kLanguageKorean = 8;
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kCoinCap = 2'000'000'000;
inline constexpr int kGatePieces = 36;
inline constexpr int kActiveHeroes = 5;
inline constexpr int kInstalledApps = 10;

// The base-data tables, in the order in which they load and refresh.
enum BaseDataKind
{
    kBaseItem = 0,
    kBaseStage = 1,
    kBaseField = 2,
    kBaseDungeon = 3,
    kBaseDataKinds = 4,
};

// The one game state of the process: every table of the game, the player's state, the server clock and the
// download status. Everything runs on the GL thread.
//
// The class is written in several files: UserData.cpp (start values and small rules), UserTables.cpp (table
// getters), UserDocument.cpp (reading the user document), BaseData.cpp (the base-data documents), Login.cpp
// (the login download and base-data refresh), Save.cpp (the local save and its scramblers) and Notices.cpp.
class UserData : public std::enable_shared_from_this<UserData>
{
public:
    // Built on first use (which loads the base data and the local save), kept until the process ends.
    static UserData& getInstance();
    // Forgets the state, as if the process had ended; the next getInstance builds it again from the files.
    static void discardInstance();

    // Only getInstance builds one: the object is far too large for a stack.
    class Token
    {
        friend class UserData;
        explicit Token() = default;
    };
    explicit UserData(Token);
    virtual ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // ---- Tables --------------------------------------------------------------------------------------------

    _ItemBaseInfo itemBase[kItemTypes][kItemLevels]{};
    int itemBaseTopLevel[kItemTypes]{};
    _ItemData items[kItemSlots]{};
    _HeroData heroes[kHeroSlots]{};
    int heroCount = 0;
    _StageBaseInfo stages[kStages]{};
    int stageTop = 0;
    _FieldBaseInfo fields[kFields]{};
    int fieldTop = 0;
    _TerritoryBaseInfo territories[kTerritories]{};
    int territoryTop = 0;
    _PriceTag priceTags[kPriceTags]{};
    _HeroBase heroBase[kHeroTypes]{};
    _FieldScript fieldScripts[kFieldScripts]{};
    int scriptTop = 0;
    _ScriptLine scriptLines[kScriptLines]{};
    int scriptLineTop = 0;
    _DungeonBaseInfo dungeons[kDungeons]{};
    int dungeonTop = 0;
    _MobBaseInfo mobs[kMobs]{};
    int mobTop = 0;
    _DungeonMobState dungeonMobs[kDungeons]{};

    // Null when the key is out of range or above the highest one loaded (item base: range only).
    _ItemBaseInfo* GetItemBaseInfo(int type, int level);
    _StageBaseInfo* GetStageBaseInfo(int level);
    _FieldBaseInfo* GetFieldBaseInfo(int index);
    _TerritoryBaseInfo* GetTerritoryBaseByIndex(int fieldId, int index);
    // The n-th territory of a field in index order, counting from 0.
    _TerritoryBaseInfo* GetTerritoryBaseInfo(int fieldId, int n);
    _FieldScript* GetFieldScript(int index);
    _ScriptLine* GetScriptLines(int line);

    // ---- Identity and server -------------------------------------------------------------------------------

    std::string serverId;
    std::string serverName;
    std::string serverAddress; // host[:port] of the chosen server
    int useridx = -1;
    std::string guestKey; // secret: never logged
    std::string userId = "EMPTY";
    std::string username;
    std::string introduce;

    // ---- Launch and save header ----------------------------------------------------------------------------

    bool is_seen_opening = false;
    int launch_total = 0;
    int last_launched = 0;
    int last_webnotice = 0;
    int last_webnoticeHide = 0;
    int savedtime = 0;

    // ---- Currencies, potions, prices -----------------------------------------------------------------------

    int64_t coin = 0;
    int ruby = 0;
    int abpotion = 0, pupotion = 0, hppotion = 0;
    int rouletteticket = 0;
    int64_t usedcoin = 0;
    int monthpay = 0;
    int naver5000free = 0, starterkit = 0;
    int guildprice = 100000;
    int guildregistprice = 0;
    bool abpOn = false, pupOn = false;

    // ---- The player and the party --------------------------------------------------------------------------

    int level = 0, exp = 0, mexp = 0;
    int nowHP = 0;
    int hpChangedTime = 0;
    int cacheGrade = 0;
    int cacheBaseAtk = 0, cacheBaseDef = 0, cacheBaseSpd = 0, cacheBaseLuk = 0, cacheBaseHp = 0;
    int cacheAddedAtk = 0, cacheAddedDef = 0, cacheAddedSpd = 0, cacheAddedLuk = 0, cacheAddedHp = 0;
    float aadelay = 0;
    int cacheGuildAtk = 0, cacheGuildDef = 0, cacheGuildSpd = 0, cacheGuildLuk = 0, cacheGuildCri = 0,
        cacheGuildAvo = 0;
    int activeHero[kActiveHeroes]{-1, -1, -1, -1, -1};
    int autoheal = 0;

    // ---- Counters kept for the server ----------------------------------------------------------------------

    int cleared = 0, battled = 0;
    int upgraded = 0, successed = 0, failured = 0;
    int enchantCount = 0, enchantSuccesses = 0, enchantFailures = 0;
    int weekly_score = 0;
    int life = 0, lifetime = 0;
    int push_recv_coin = 0, push_recv_ticket = 0, push_recv_potion = 0;
    int week_recv_coin = 0, week_recv_ticket = 0, week_recv_potion = 0;

    // ---- Flags ---------------------------------------------------------------------------------------------

    bool push_enable = true;
    bool is_done_tutorial = false;
    int tutorial_mode = 0;
    bool weekEnable = false;
    bool unreadMessage = false;
    bool notice = false;
    bool guildenable = false, rouletteenable = false, googleplayenable = false;
    int fieldisbeta = 0;
    int installed[kInstalledApps]{};
    bool guildDungeonEntry = false;
    bool wasPaused = false;
    bool starterkitShown = false;

    // ---- Cooldowns, union, gate pieces, field war ----------------------------------------------------------

    int battletime = 0;      // device clock
    int battletimefield = 0; // server clock
    int guild = 0;
    int gatePieces[kGatePieces]{};
    int total_piece = 0;
    int gate_ending = 0;
    int64_t ep2_open = 0, ep2_max = 0;
    int fieldidx = 0, fieldtime = 0, fieldnext = 0;

    // ---- Base data and downloads ---------------------------------------------------------------------------

    int itembasetime = 0, stagebasetime = 0, fieldbasetime = 0, dungeonbasetime = 0;
    bool refreshBaseData[kBaseDataKinds]{}; // raised by the user document, cleared once a table is stored
    bool finished = true;
    bool failed = false;
    bool updateRequired = false;
    bool maintenance = false;
    int baseDataKind = 0;

    // ---- User notice ---------------------------------------------------------------------------------------

    int lastNoticeId = 0;
    int lastNoticeTime = 0; // device clock
    int noticeType = 0;
    std::string noticeText;

    // ---- Roulette statistics -------------------------------------------------------------------------------

    int rouletteSpins = 0;
    int rouletteResults[10]{};

    // ---- State and rules -----------------------------------------------------------------------------------

    void ResetUserData();
    // Slots 0..4 have their own packs, 5..9 the empty one; other slots are refused.
    void ResetPriceData(int slot);

    // Server time: the device clock plus the offset taken from the last user document.
    int getTime() const;
    int setTime(int serverTime);
    int serverTimeOffset() const { return timeOffset_; }
    // The device clock, whole seconds since 1970.
    static int deviceTime();

    // 8 Korean, anything else English.
    static int getCurrentLanguage();
    static bool isKorean() { return getCurrentLanguage() == kLanguageKorean; }

    void SetCoin(int64_t n);
    int64_t AddCoin(int64_t n);
    int64_t UseCoin(int64_t n);
    int AddRuby(int n);
    std::string getGradeName(int grade) const;
    float getDPS() const;

    int getRemainBattleTime() const;
    int getRemainBattleTimeField() const;
    void resetBattleTimeField() { battletimefield = 0; }
    bool goNextField();
    // Counts a battle on the current field and starts its cooldown from the field's and the territory's (the
    // territory is an index of the current field's); returns the cooldown in seconds.
    int setBattleTimeField(int territory);
    bool getCanBattle() const;
    bool getCanBattleField() const;
    void addBattleCount(int n);
    void addClearCount() { ++cleared; }
    int addStageClearCount(int level);
    int getStageClearCount(int level) const;
    int getTotalWinCount() const;
    int addRouletteResult(int k);
    int useRouletteFreeTicket();
    int addRouletteFreeTicket(int n);

    // The statistics come computed from the server; callers still call these where a document was read.
    void CalculateHeroStat() {}
    int UpdateLifeTime() { return 0; }
    int GetLifeSeconds() const { return 0; }
    void SetLife(int) {}

    // ---- User document -------------------------------------------------------------------------------------

    // Applies the "UserData" member of a reply (or of the save, header only). False, with nothing changed, when
    // there is no "UserData" object.
    bool ReadUserDocument(JsonView document, bool headerOnly);

    // ---- Base data -----------------------------------------------------------------------------------------

    void LoadItemBaseData() { LoadBaseData(kBaseItem); }
    void LoadStageBaseData() { LoadBaseData(kBaseStage); }
    void LoadFieldBaseData() { LoadBaseData(kBaseField); }
    void LoadDungeonBaseData() { LoadBaseData(kBaseDungeon); }
    // The downloaded copy when there is one, else the packaged one.
    void LoadBaseData(int kind);
    bool ReadItemBaseDocument(JsonView document);
    bool ReadStageBaseDocument(JsonView document);
    bool ReadFieldBaseDocument(JsonView document);
    bool ReadDungeonBaseDocument(JsonView document);

    // ---- Login download ------------------------------------------------------------------------------------

    void RequestDownloadSave();
    void OnDownloadCompleted(const ke::HttpResponse& response);
    void RequestBaseData(int kind);
    void OnBaseDataCompleted(const ke::HttpResponse& response);
    // The server's ask for an upload; there is nothing to upload, so the login ends as refused.
    void RequestUploadSave() {}
    void OnUploadCompleted(const ke::HttpResponse&) {}

    // ---- Local save ----------------------------------------------------------------------------------------

    // Replaces "userinfo.json" whole; false, with the old file kept, when it cannot be written.
    bool SaveUserData(bool fresh);
    bool SaveUserDataWithCoin(int coin, bool fresh);
    void WriteDocumentWithCoin(rapidjson::Document& document, int coin, int spare, bool fresh);
    void WriteDocument(rapidjson::Document& document);
    bool LoadUserData();
    // A plain, unscrambled user document read whole; false when it does not parse.
    bool LoadUserData(std::string_view text);
    void ReinforceItems(int)
    {
        CalculateHeroStat();
        SaveUserData(false);
    }

    // The scramblers, with the byte and key that client and server share.
    static std::string simpleEncrypt(std::string_view text);
    static std::string simpleDecrypt(std::string_view text) { return simpleEncrypt(text); }
    static std::string simpleEncrypt2(std::string_view text);
    static std::string simpleDecrypt2(std::string_view text) { return simpleEncrypt2(text); }
    static protocol::ScrambleSettings& scrambleSettings();

    // ---- User notices --------------------------------------------------------------------------------------

    void RequestUserNotice();
    void OnUserNoticeCompleted(const ke::HttpResponse& response);
    void setUserNotice(int id, std::string_view name, std::string_view subname, int type, int sub, int value, int time);

private:
    void readUserNotice(JsonView notice);
    void readUserArrays(JsonView user);
    void continueBaseDataChain();

    int timeOffset_ = 0;
};

// Builds the ticker line of a notice into `user.noticeText` when it makes one.
void FormatUserNotice(UserData& user, std::string_view name, std::string_view subname, int type, int sub, int value);
