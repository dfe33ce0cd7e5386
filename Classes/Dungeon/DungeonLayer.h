#pragma once

#include "Classes/Dungeon/CombatRules.h"
#include "Classes/Dungeon/DungeonRules.h"
#include "Classes/Kit/SceneSkeleton.h"
#include "Engine/DigitLabel.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ke
{
struct HttpResponse;
}

// The dungeon scene's buttons, by menu tag.
enum DungeonButton
{
    kDungeonClose = 100,
    kDungeonShop = 110,
    kDungeonRank = 111,
    kDungeonExplore = 112,
    kDungeonAttack = 113,
    kDungeonHeal = 114,
    kDungeonAutoplayOn = 115,
    kDungeonAutoplayOff = 116,
    kDungeonAchievements = 117,
    kDungeonShare = 118,
    kDungeonSocialPage = 119,
    kDungeonCommunityPage = 120,
    kDungeonPause = 121,
    kDungeonAutoHeal = 122,
    kDungeonShopPurchase = 190,
};

// Node tags of the dungeon scene.
inline constexpr int kDungeonMenuTag = 1;
inline constexpr int kDungeonListTag = 1001;
inline constexpr int kDungeonStoryTag = 1010;
inline constexpr int kDungeonRouletteTag = 1011;
inline constexpr int kDungeonResultTag = 43144;
inline constexpr int kListBackgroundColumnTag = 510;
inline constexpr int kListBackgroundWindowTag = 511;
inline constexpr int kStepCounterTag = 77;
inline constexpr int kStepCaptionTag = 78;
inline constexpr int kEncounterLabelTag = 990;
inline constexpr int kEncounterVsTag = 991;
inline constexpr int kHeroBarTag = 992;
inline constexpr int kEnemyBarTag = 993;
inline constexpr int kTitleBannerTag = 81123;

using combat::BattleCounters;

// The dungeon scene: the dungeon list, and the walk through the chosen dungeon one step at a time, with its fights,
// healing, pause and the end of a run. Written in several files, one for each thing it does:
//   DungeonLayer.cpp        entering, leaving, the two modes, the per-frame step and touches
//   DungeonButtons.cpp      the table of buttons, what each does and which mode shows it
//   DungeonLayerBuild.cpp   what the scene builds: background, status bar, the heads-up display
//   DungeonPopups.cpp       the tutorials and the ending cut-scene the scene opens
//   DungeonWalk.cpp         the walk, its reply, the step events, the start of an encounter, the union's damage list
//   DungeonListView.cpp     the list of dungeons
// and, for the fight and the end of a run, the files named in their sections below.
class DungeonLayer : public SceneSkeleton
{
public:
    DungeonLayer();
    ~DungeonLayer() override;

    void update(float dt) override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch& touch) override;

    void ButtonCallback(ke::Node* sender);
    // The handlers of the button table (DungeonButtons.cpp) that are more than one call the scene has already.
    void OpenAchievements();
    void share();
    // The explore button of a list row.
    void openDungeon(int index);
    // Back to list mode.
    void CreateDungeonSelect();
    void showDungeonUI();
    void hideDungeonUI();
    void endEffect_none(ke::Node* node);

    // The dialog openers of the scene; the plain message box also holds off the next walk.
    void MessageDialogBox(DialogText text);
    using SceneSkeleton::MessageDialogBoxWithCallback;
    using SceneSkeleton::MessageDialogBoxWithCallbackNone;
    using SceneSkeleton::QuestDialogBox;
    void OnQuestDialogBoxOkButton(ke::Node* dialog) override;

    // Tutorials and the ending; the shop, the leader boards and the roulette (which no button of this scene opens)
    // are the skeleton's.
    void showTutorial(int n);
    void OnTutoDialogBoxOkButton(ke::Node* view);
    // False when the cut-scene could not be made.
    bool CutsceneBox(int id);
    void CloseCutsceneCallback(ke::Node* view);

    // ---- The walk (DungeonWalk.cpp) --------------------------------------------------------------------------

    void RequestDungeonWalk(bool animate);
    void OnProcessCompleted(const ke::HttpResponse& response);
    void playEffect_walk(int picture);
    void endEffect_walk(ke::Node* node);
    void playSound_walk(ke::Node* node);
    void playEffect_item(int kind, int value);
    void endEffect_item(ke::Node* node);
    void CreateEnemy();
    void endEffect_show(ke::Node* node);
    void autoplayEnable();
    void OnMessageDialogBoxOkButton(ke::Node* dialog) override;
    // The walk's error dialog, by the reply's result.
    void showErrorDialog(int result);
    // The union's damage list of a walk or battle reply.
    void ShowGuildDamage(protocol::JsonView list, GuildDamageStyle style);
    void ClearGuildDamage();

    // ---- The fight and the battle report (DungeonCombat.cpp, its pictures in DungeonEffects.cpp) -------------

    // Which encounter a report or heal was sent in, so that a late reply ends nothing and starts nothing.
    struct FightTicket
    {
        bool inFight = false;
        std::weak_ptr<ke::Node> enemy;
    };

    void doAttackByTouch();
    // The automatic hero attack and the monster's attack.
    void doAttackByTimer(float dt);
    // The report timer and the critical and skill cooldowns, under the same conditions as doAttackByTimer.
    void StepReportTimer(float dt);
    void RequestDungeonBattleDmg();
    void OnBattleDmgCompleted(const ke::HttpResponse& response, const FightTicket& fight);
    // The older fight request, which no screen sends: the same reply as a report.
    void RequestDungeonBattle();
    void OnBattleCompleted(const ke::HttpResponse& response, const FightTicket& fight);
    void endEffect_battle(ke::Node* node);
    void endBattle();
    void RemoveEnemy();
    void endEffect_dead(ke::Node* node);
    void changeEffect_mobhp(ke::Node* node);
    void changeEffect_playerhp(ke::Node* node);
    void updatePlayerHPbar(int64_t percent);
    void updateEnemyHPbar(int64_t percent);

    void playEffect_vib_enemy(float delay);
    void playEffect_dmg_enemy(float delay, float scale, int64_t damage, int cell);
    void playEffect_dmg_enemyWithPos(ke::Vec2 at, int64_t damage, float scale, float delay, bool last);
    void playEffect_normalatk_v2(float delay, int cell);
    void playEffect_normalatk2_v2(float delay);
    void playEffect_critical(float delay);
    void playEffect_skill(int type);
    void playEffect_skill_name(float delay);
    // A dungeon's title across the screen; touches wait while it shows.
    void showTitle(const std::string& text);
    void playEffect_skill_sword(float delay);
    void playEffect_skill_spear(float delay);
    void playEffect_skill_axe(float delay);
    void playEffect_skill_arrow(float delay);
    void playEffect_skill_arrowsub(float delay, ke::Vec2 at, bool last);
    void playEffect_skill_heal(float delay);
    void playEffect_hit(int64_t damage);
    void playEffect_skill_sound(ke::Node* node);
    void playEffect_arrow_sound(ke::Node* node);
    void playEffect_heal_sound(ke::Node* node);
    // A hero blow played again from attackKind and lastDamage, with the older slashes; no screen calls them.
    void playEffect_attack(int kind);
    void playEffect_heal(float delay);
    void playEffect_normalatk(float delay);
    void playEffect_normalatk2(float delay);

    // ---- Healing, pause and the end of a run (DungeonHeal.cpp, DungeonPause.cpp, DungeonRunEnd.cpp) ----------

    // One point of HP a second while nothing is up.
    void RegenerateHp();
    void playEffect_hpup(float delay, int amount);
    void DungeonHeal();
    void RequestDungeonHeal();
    void OnDungeonHealCompleted(const ke::HttpResponse& response);
    void OnHealDialogBoxOkButton(ke::Node* dialog);
    void OnShopDialogBoxOkButton(ke::Node* dialog);
    void endEffect_hit(ke::Node* node);
    void onBack() override;
    void showPause(int mode);
    void hidePause();
    // The pause and the question whether to stop the fight.
    void AskStopFight();
    void OnExitCancelButton(ke::Node* dialog);
    void OnToListButton(ke::Node* dialog);
    void OnToMainmenuButton(ke::Node* dialog);
    void OnMessageDialogBoxCancelButton(ke::Node* dialog);
    void playEffect_defeat();
    void endEffect_defeat(ke::Node* node);
    void playEffect_timeover();
    void endEffect_timeover(ke::Node* node);
    void playEffect_clear(int kind);
    void endEffect_clear(ke::Node* node);
    void ResultBox();
    void OnResultBoxOkButton(ke::Node* dialog);
    void playEffect_reward(int gold, int exp);
    void endEffect_reward(ke::Node* node);
    void playEffect_lvup(int gold);
    void endEffect_lvup(ke::Node* node);

    // What the scene shows, for the driver's and the tests' eyes.
    bool inListMode() const { return listMode; }
    int openDungeonIndex() const { return dungeonIndex; }
    bool isWalking() const { return walkInFlight; }
    bool isAutoExploring() const { return autoExplore; }
    bool isPaused() const { return paused; }
    ke::Sprite* enemy() const { return enemySprite; }

protected:
    void buildScene() override;
    void enteredScene() override;
    void leavingScene() override;
    void refreshFromState() override;

private:
    // Builders (DungeonLayerBuild.cpp, the buttons in DungeonButtons.cpp).
    void InitBackground(int picture);
    void CreateStatBar();
    void CreateButtons();
    void CreateHudLabels();
    void RefreshStatBar();
    // An encounter always shows progress and length.
    void UpdateStepCounter(bool encounter = false);
    void setButtonShown(int tag, bool shown);
    // The buttons of the list or of a dungeon shown, the others hidden.
    void showModeButtons(bool inDungeon);
    // Every child under the tag, since bars and banners may be made of several.
    void setTaggedShown(int tag, bool shown);
    ke::Node* button(int tag) const;
    void playDungeonMusic(int bgm);
    // True when a shop, a message box or a speech box is up: the return from the background waits for it.
    bool modalUp() const;
    // The fight's own: whether anything besides the fight holds the scene (a dialog, a pop-up, a walk, the pause,
    // the end of a run), so that the end of a blow or a heal reply must leave busy as it is.
    bool heldElsewhere() const;
    FightTicket currentFight() const;
    bool isCurrent(const FightTicket& fight) const;
    void onFightReply(const ke::HttpResponse& response, const FightTicket& fight);

    // ---- Scene state ------------------------------------------------------------------------------------------

    bool bannerShowing = false;
    bool walkInFlight = false;
    bool walkQueued = false;
    bool listMode = false;
    bool autoExplore = true;
    bool autoHeal = true;
    int autoHealsLeft = 10;
    bool paused = false;
    bool returnToUnion = false;
    int dungeonIndex = -1;
    int backgroundId = -1;
    int dungeonType = 0;
    int stepResult = 0;
    int stepValue = 0;
    // A walk reply brought a step: its event plays at the end of the running walk step, once.
    bool stepArrived = false;
    int battleResult = 0;
    StepRewards rewards;
    int levelUpCoin = 0;
    float autoAttackInterval = -1;
    float autoAttackCountdown = -1;
    int64_t heroHpPercent = 100;
    int64_t enemyHpPercent = 100;
    bool busyBeforePause = false;
    bool rewardShowing = false;

    // The fight.
    BattleCounters counters;
    float reportTimer = -1;
    float enemyAttackInterval = -1;
    float enemyAttackCountdown = -1;
    float critCooldown = 0;
    float skillCooldown = 0;
    float swordSoundGate = 0;
    int attackKind = 0;
    int64_t lastDamage = 0;
    int64_t skillAmount = 0;
    std::string lastSkillName;
    std::string lastSkillNameKr;
    // The HP that the hero's label last showed, so that a gain can rise above the bar.
    int shownHeroHp = 0;
    // The monster's countdown when Back stopped it, for the question's Cancel to start it again.
    float enemyCountdownBeforeStop = -1;
    // Set from a defeat, time-over or clear until the run has ended or goes on.
    bool runEnding = false;

    // ---- Nodes the scene changes later (owned by the layer) ---------------------------------------------------

    ke::Sprite* background = nullptr;
    ke::Sprite* walkSprite = nullptr;
    // Non-null exactly while an encounter is on screen.
    ke::Sprite* enemySprite = nullptr;
    ke::Sprite* listGoldBox = nullptr;
    ke::Label* listGoldLabel = nullptr;
    ke::Sprite* dungeonGoldBox = nullptr;
    ke::Label* dungeonGoldLabel = nullptr;
    ke::Sprite* rankCaption = nullptr;
    ke::DigitLabel* levelLabel = nullptr;
    ke::Sprite* expCaption = nullptr;
    ke::DigitLabel* expLabel = nullptr;
    ke::Sprite* stepCaption = nullptr;
    ke::DigitLabel* stepLabel = nullptr;
    ke::Label* nameLabel = nullptr;
    ke::Label* heroHpLabel = nullptr;
    ke::Label* dpsLabel = nullptr;
    ke::Label* enemyNameLabel = nullptr;
    ke::Label* enemyHpLabel = nullptr;
    ke::MenuItemToggle* autoHealSwitch = nullptr;
    ke::Label* autoHealLabel = nullptr;
    ke::Node* pauseOverlay = nullptr;
    ke::Node* guildDamageLayer = nullptr;
};
