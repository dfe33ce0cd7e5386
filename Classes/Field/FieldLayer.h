#pragma once

#include "Classes/Kit/SceneSkeleton.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"

#include <string>

namespace ke
{
struct HttpResponse;
}

class FieldPageLayer;
struct _TerritoryBaseInfo;

// The field war's buttons, by menu tag.
enum FieldButton
{
    kFieldClose = 100,
    kFieldShop = 110,
    kFieldRank = 111,
    kFieldNotice = 112,
};

// Node tags of the field war.
inline constexpr int kFieldMenuTag = 1;
inline constexpr int kFieldCooldownTag = 77;
inline constexpr int kFieldTickerTag = 970;
inline constexpr int kFieldWeekScoreTag = 990;
inline constexpr int kFieldGradePictureTag = 991;
inline constexpr int kFieldGradeNameTag = 992;
inline constexpr int kFieldInstantPriceTag = 993;
inline constexpr int kFieldResultTag = 43144;
inline constexpr int kFieldTitleTextTag = 81123;

// The weekly field war: a map of territories polled from the server about every 30 seconds, attacks on the
// enemy's territories along the border, and the move to the next field once one is taken. Written in three files:
//   FieldLayer.cpp     entering and leaving, the per-frame step, touches and leaving
//   FieldBattle.cpp    the poll and the attack, their replies, the arrangement of the map, the campaign
//   FieldScreen.cpp    what surrounds the map: its buttons, and the gold, grade, cooldown, price, weekly score,
//                      ticker and title
class FieldLayer : public SceneSkeleton
{
public:
    FieldLayer();
    ~FieldLayer() override;

    void update(float dt) override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch& touch) override;

    // The buttons' one handler: the row's own, with its click (the shop, boards and notice open through the skeleton).
    void ButtonCallback(ke::Node* sender);
    void BackAction() override;

    // ---- The poll, the attack and the campaign (FieldBattle.cpp) ---------------------------------------------

    void battleProcess(bool forced);
    void RequestProcess();
    void OnProcessCompleted(const ke::HttpResponse& response);
    // Focus types, predicted counter-attacks, timers and gauges of the field on the page, as at `clock`.
    void fieldRearray(int clock);
    // A touched territory: a battle, the instant-battle question or the reason why not.
    void attack(int slot, bool confirmed);
    void RequestBattle(int slot, int territoryIndex, int force);
    void OnBattleCompleted(const ke::HttpResponse& response);
    void showErrorDialog(int code);
    void playEffect_attack(int kind, int slot);
    void endEffect_battle(ke::Node* node);

    // False when the script's first line cannot be shown.
    bool StartQuestDialogBox(int script);
    void OnQuestDialogBoxOkButton(ke::Node* dialog) override;
    void OnMessageDialogBoxOkButton(ke::Node* dialog) override;
    void OnMessageDialogBoxCancelButton(ke::Node* dialog);
    void InitPageLayer();
    void openNextStage();
    void OnResultBoxOkButton(ke::Node* node);
    void OnCloseFieldkButton(ke::Node* node);
    // The campaign reward; no step of the war opens it.
    void ResultBox();

    // ---- The screen (FieldScreen.cpp) ------------------------------------------------------------------------

    void showInstantPrice(int price);
    void showGrade(int grade);
    void showTitle(const std::string& text);
    void updateGoogleRank() override;
    void request_user_notice();
    void update_user_notice();

    // What the scene is doing, for the tests' and the driver's eyes.
    FieldPageLayer* page() const { return page_; }
    int pageField() const { return pageField_; }
    bool processInFlight() const { return processInFlight_; }
    bool processPending() const { return processPending_; }
    bool isArranged() const { return arranged_; }
    bool titleShowing() const { return titleShowing_; }
    bool endScriptPending() const { return endScriptPending_; }
    int runningScript() const { return runningScript_; }
    int noticeShown() const { return noticeShown_; }
    ke::Label* cooldownLabel() const { return cooldownLabel_; }
    ke::Label* instantPriceLabel() const { return instantPriceLabel_; }
    ke::Label* weekScoreLabel() const { return weekScoreLabel_; }
    ke::Label* tickerLabel() const { return tickerLabel_; }

protected:
    void buildScene() override;
    void enteredScene() override;
    void leavingScene() override;
    void refreshFromState() override;

private:
    void InitBackground();
    void CreateStatBar();
    void CreateButtons();
    void endTitle();
    void StepCooldownLabels();
    void StepNotices();
    void StepSlots(int now);
    // The timer and gauge of one slot: recovering, counting to a counter-attack, or blank.
    void ShowSlotCountdown(int slot, const _TerritoryBaseInfo& territory, int clock, bool hideWholeGauge);
    // A successful reply: the map again, or the end of the field when the player was moved on.
    void FollowProgress();
    void WeekEnded(int result);
    void ShowScriptLine(int line);
    void ResetScript();
    int InstantPrice() const;

    bool titleShowing_ = false;
    bool processInFlight_ = false;
    bool processPending_ = false;
    bool arranged_ = false;
    bool rearrangeRequested_ = false;
    bool endScriptPending_ = false;
    FieldPageLayer* page_ = nullptr;
    // The map, its colours and its touches all read this field, which may lag behind the player's own
    // (`fieldidx`) from the reply that moves them on until the next field opens on the page.
    int pageField_ = 0;
    // The field whose end has been told: replies that keep showing the player moved on from it tell it no more.
    int endToldField_ = -1;
    int touchedTerritory_ = -1;
    int attackedTerritory_ = 0;
    int runningScript_ = -1;
    int scriptLine_ = 0;

    int gradeShown_ = 0;
    int instantPriceShown_ = -1;
    int noticeShown_ = -2;
    int noticeTime_ = 0;
    ke::Sprite* gradePicture_ = nullptr;
    ke::Label* gradeLabel_ = nullptr;
    ke::Label* weekScoreLabel_ = nullptr;
    ke::Label* cooldownLabel_ = nullptr;
    ke::Label* instantPriceLabel_ = nullptr;
    ke::Label* tickerLabel_ = nullptr;
};
