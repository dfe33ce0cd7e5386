#pragma once

#include "Classes/Kit/SceneSkeleton.h"
#include "Classes/State/Records.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/Sprite.h"

#include <memory>
#include <string>

namespace ke
{
struct HttpResponse;
}

// The main menu's buttons, by menu tag.
enum class MenuTag : int
{
    ItemFrame = 0,
    Slot1 = 1, // .. Slot6 = 6
    Skill = 7,
    Hero1 = 8, // .. Hero5 = 12
    Upgrade = 13,
    Enchant = 14,
    Battle = 15,
    FieldWar = 16,
    Union = 17,
    Shop = 18,
    MonthlyPass = 19,
    Coupon = 20,
    RecoverHp = 21,
    Settings = 22,
    Roulette = 23,
    Ranking = 24,
    AntiBreak = 25,
    ProbUp = 26,
    Mail = 27,
    GatePieces = 28,
    Missions = 29,
    OfferWall = 30,
    LeaderBoard = 31,
    LeaderBoard2 = 32,
    Achievements = 33,
    Community = 34,
    Community2 = 35,
};

enum class Reinforce;

// Codes of the main menu's error dialog.
enum class ErrorDialogCode : int
{
    Upgrade = 0,
    Battle = 1,
    Enchant = 2,
    SummonHero = 3,
};

// Node tags of the main menu.
inline constexpr int kHeroMenuTag = 100;
inline constexpr int kItemPreviewTag = 50;
inline constexpr int kSlotPictureTag = 51;    // + slot
inline constexpr int kHeroHighlightTag = 318; // + party place
inline constexpr int kRankLabelTag = 990;
inline constexpr int kGradeIconTag = 991;
inline constexpr int kGradeNameTag = 992;
inline constexpr int kRouletteTag = 1013;
inline constexpr int kHeroPopupTag = 1014;
inline constexpr int kTutorialTag = 1016;

// Where the main menu's pop-ups sit: those of the slot, and the others.
inline constexpr int kHeroSlotZ = 8;
inline constexpr float kHeroSlotScale = 1.1f;
inline constexpr int kHeroPopupZ = 3;

inline constexpr int kEquipSlots = 6;
inline constexpr int kPartyPlaces = 5;

// The main menu: the party, the selected hero's items and statistics, HP, the potion switches, gold, and the way to
// every other screen. Written in several files, one for each thing it does:
//   HeroLayer.cpp        entering, leaving and the per-frame step
//   HeroButtons.cpp      the table of the bar's buttons, the menu dispatch and what the buttons open
//   HeroLayerBuild.cpp   what the scene builds
//   HeroSelection.cpp    the refresh, selecting a hero or an item, the potion switches
//   HeroPurchase.cpp     buying the hero of an empty party place
//   HeroHp.cpp           HP regeneration and recovery
//   HeroRank.cpp         the rank request and the ticker
//   HeroNotices.cpp      the entry notices, the tutorials
//   HeroPopups.cpp       the pop-ups the menu opens
//   HeroReinforce.cpp    upgrade and enchant
//   HeroUnoffered.cpp    what no button reaches yet
class HeroLayer : public SceneSkeleton
{
public:
    HeroLayer();
    ~HeroLayer() override;

    void update(float dt) override;

    void MenuCallback(ke::Node* item);
    void updateHeroStat();
    void showGrade(int grade);
    void selectWeapon(int slot);
    void selectHero(int place);

    // What the buttons do, by the table of buttons.
    void openDungeonLayer();
    void openUnionLayer();
    void openFieldLayer();
    void openSettings();
    void openCoupons();
    void buyMonthlyPass();
    void openOfferWall();
    void openLeaderBoard();
    void openAchievements();
    void openCommunity();

    using SceneSkeleton::showErrorDialog;
    void showErrorDialog(ErrorDialogCode code) { showErrorDialog(static_cast<int>(code)); }

    // The main menu's own pop-ups; the shop, the leader boards and the roulette are the skeleton's.
    void OnShopOkButton(ke::Node* dialog);
    void CouponCallback(ke::Node* sender);
    void SettingCallback(ke::Node* sender);
    void PostBox();
    void GateBox();
    void MissionBox();
    void HeroSkillBox();
    // False when the starter kit cannot be offered.
    bool StarterkitBox();
    void CloseCallbackStarterkit(ke::Node* popup);
    void buyStarterKit(ke::Node* popup);

    // Hero purchase.
    void OnAddHeroOkButton(ke::Node* dialog);
    void RequestBuyHero(int unused);
    void OnMovBuyHeroCompleted(const ke::HttpResponse& response);

    // HP.
    void ChargeHP();
    void OnChargeHPDialogBoxOkButton(ke::Node* dialog);
    void RequestChargeHP();
    void OnMovChargeHPCompleted(const ke::HttpResponse& response);

    // Ranks.
    void requestGetRank(int n) override;
    void RequestRanking();
    void OnMovRankingCompleted(const ke::HttpResponse& response);
    void updateGoogleRank() override;
    void onUpdateGoogleRank(int board, int rank);
    void change_rank_text(ke::Node* label);

    // Entry notices and tutorials.
    void OnQuestDialogBoxOkButton(ke::Node* dialog) override;
    void showAppInstallInfo();
    void showTutorial(int n);
    void OnTutoDialogBoxOkButton(ke::Node* view);

    // Not offered by any button of this build.
    // A speech box whose closing marks the tutorial done.
    void TutoDialogBox(const std::string& text, int face);
    // A quit question whose OK ends the game.
    void ExitDialogBox(const std::string& text);
    void OnExitDialogBoxOkButton(ke::Node* dialog);
    void ReserveGameBox();
    void requestSendRequest();
    void showGooglePlayMenu();
    void hideGooglePlayMenu();
    void reserveShowGooglePlayMenu();
    void scheduledShowGooglePlayMenu();

    // Upgrade and enchant.
    void UpgradeButton();
    void EnchantButton();
    void RequestUpgrade(int itemIndex);
    void RequestEnchant(int itemIndex);
    void OnUpgradeCompleted(const ke::HttpResponse& response);
    void OnEnchantCompleted(const ke::HttpResponse& response);
    void playEffect_enforce();
    void playEffect_enchant();
    void endEffect_enf(ke::Node* animation);
    void endEffect_enc(ke::Node* animation);
    void playEffect_success1();
    void playEffect_success2();
    void playEffect_failure1();
    void playEffect_failure2();
    void endEffect_toff(ke::Node* node);
    void endEffect_ads(ke::Node* node);

    // What the scene shows, for the driver's and the tests' eyes.
    int selectedHeroPlace() const { return selectedHero; }
    int selectedEquipSlot() const { return selectedSlot; }
    int hpPercentShown() const { return drawnHpPercent; }
    const int (&ranks() const)[2] { return myRanks; }

protected:
    void buildScene() override;
    void enteredScene() override;
    void leavingScene() override;
    void refreshFromState() override { updateHeroStat(); }
    void BackAction() override;

private:
    // Builders, run once when the scene is entered.
    void InitBackground();
    void CreateStatBar();
    void CreateHeroMenu();
    void CreateSelectedHeroMenu();
    void CreateHPMenu();
    void CreateItemMenu();
    void CreateStatusPanel();
    void CreatePotionRows();

    void enterFirstModalStep();
    void showItemInSlot(int slot, const _ItemData* item);
    void redoSkillBox();
    void redoStatus(float bonusGap);
    void redoPrices();
    void redoHeroCard();
    void onPotionSwitch(MenuTag tag);
    void offerHero(int place);
    // Adds a pop-up outside the slot and locks the menu; nothing for no pop-up.
    void openPopup(std::shared_ptr<ke::Node> popup, int tag, int z);
    void stepBattleTimer();
    void stepPulse(float dt);
    void stepHp();
    void cutHpBar();
    int maxHp() const;
    void clickWithVibration();
    void startReinforce(Reinforce kind);
    void sendReinforce(Reinforce kind, int itemIndex);
    void onReinforceReply(Reinforce kind, const ke::HttpResponse& response);
    void playForging(Reinforce kind);

    // Flags and switches.
    bool abpOn = false;
    bool pupOn = false;

    // Nodes the scene changes later.
    ke::Sprite* heroCard = nullptr;
    ke::Sprite* hpBar = nullptr;
    ke::Sprite* hpBox = nullptr;
    ke::Label* hpLabel = nullptr;
    ke::Label* levelLabel = nullptr;
    ke::Label* expLabel = nullptr;
    ke::Sprite* heroHighlights[kPartyPlaces]{};
    ke::MenuItemPicture* heroButtons[kPartyPlaces]{};
    // Held until the scene goes, so that coming back from a pop-up does not load it again.
    std::shared_ptr<ke::Sprite> background;
    ke::Sprite* itemPreview = nullptr;
    ke::Sprite* itemSubPreview = nullptr;
    ke::Sprite* slotPictures[kEquipSlots]{};
    ke::Sprite* slotSubPictures[kEquipSlots]{};
    int slotIcons[kEquipSlots]{-1, -1, -1, -1, -1, -1};
    ke::Sprite* skillPicture = nullptr;
    ke::Sprite* skillLock = nullptr;
    int shownGrade = 0;
    ke::Sprite* gradeIcon = nullptr;
    ke::Label* itemNameLabel = nullptr;
    ke::Label* slotNameLabels[kEquipSlots]{};
    ke::Label* slotBonusLabels[kEquipSlots]{};
    ke::Label* skillLabel = nullptr;
    ke::Label* upgradeValue = nullptr;
    ke::Label* enchantValue = nullptr;
    ke::Label* statValues[4]{};
    ke::Label* statBonuses[4]{};
    ke::Label* potionCounts[2]{};
    ke::MenuItemToggle* potionSwitches[2]{};
    ke::Label* battleTimerLabel = nullptr;
    ke::Label* rankLabel = nullptr;
    ke::Label* gradeNameLabel = nullptr;

    int pendingHeroSlot = -1;
    int selectedHero = 0;
    int selectedSlot = -1;
    int drawnHpPercent = 0;
    int hpPercent = 0;
    int upgradeOutcome = 0;
    bool noticeChain = false;
    bool mailNoticePending = false;
    int enchantOutcome = -1;
    int enchantedItem = -1;

    // The rank ticker.
    int rankBoard = -1;
    int myRanks[2]{-1, -1};
    int myScores[2]{-1, -1};
    std::string rankText;

    float pulseTimer = 1.0f;
};
