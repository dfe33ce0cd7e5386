#pragma once

#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/CallWithNode.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/SharedPopups.h"
#include "Classes/State/Text.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The pop-up slot: the one child of a scene that holds its shop, leader boards, coupons, options or notice.
inline constexpr int kMainMenuPopupSlotTag = 104;
inline constexpr int kScenePopupSlotTag = 102;

// What sits in a pop-up slot, written into the pop-up's BaseLayer kind by its owner.
enum PopupKind
{
    kPopupNone = 0,
    // The main menu's.
    kPopupRanking = 1010,
    kPopupSetting = 1012,
    kPopupShop = 1022,
    kPopupCoupon = 1023,
    // The dungeon's, the field war's and the union scene's.
    kPopupSceneShop = 1003,
    kPopupSceneRanking = 1004,
    kPopupNotice = 1005,
};

// ---- Rolling gold counter ---------------------------------------------------------------------------------------

// The shown gold moves toward the real amount by a random step drawn from the band of the remaining gap, so that a
// big change rolls for a moment and a small one ticks.
struct GoldStepBand
{
    int64_t gapAbove; // the band holds gaps strictly above this
    int lo;
    int hi;
};

inline constexpr GoldStepBand kGoldStepBands[] = {
    {1'000'000, 300'005, 499'999},
    {100'000, 30'005, 49'999},
    {10'000, 3'005, 4'999},
    {1'000, 305, 499},
    {100, 30, 49},
    {0, 5, 9},
};

using RandomIntSource = std::function<int(int lo, int hi)>;

const GoldStepBand& GoldStepBandFor(int64_t gap);
// One frame of the counter: `shown` moved toward `target` by a drawn step, never past it.
int RollGold(int shown, int target, const RandomIntSource& randomInt);

// ---- What sets a scene apart -------------------------------------------------------------------------------------

// Where a scene puts a pop-up it opens: the slot's kind (or, for the roulette, its own tag), its z-order and scale.
struct PopupPlace
{
    int kind;
    int z;
    float scale = 1.0f;
};

// Where the dungeon, the field war and the union scene open the coin shop; the dungeon and the union scene open the
// leader boards here too.
inline constexpr PopupPlace kStageShopPlace{kPopupSceneShop, 15};
inline constexpr PopupPlace kStageBoardsPlace{kPopupSceneRanking, 26, 1.1f};

// The skeleton runs a scene from this: on entering it loads the sheets, plays the music and builds the scene; on
// leaving it stops every timer and unloads what it loaded.
struct SceneDescription
{
    int popupSlotTag;
    const char* sheet = nullptr;               // the scene's own: loaded on entering, removed on leaving
    std::span<const char* const> sharedSheets; // loaded on entering and left for the scenes after
    const char* music = nullptr;               // played on entering
    bool swallowsTouches = true;
    // The dungeon, the field war and the union scene: their button effects are loaded while they run, the
    // full-screen advert is made ready and the banner hidden, and the games-service rank chain runs.
    bool stageServices = true;
    PopupPlace shop;
    PopupPlace ranking;
    int rankingStartTab = 0;
    PopupPlace notice;
    PopupPlace roulette;
};

// ---- The skeleton -----------------------------------------------------------------------------------------------

// Where a scene puts its gold box, in design units.
struct GoldBoxLayout
{
    ke::Vec2 box;
    float boxScale;
    int boxZ;
    ke::Vec2 label;
    float fontSize;
    int labelZ;
};

// What the main menu, the dungeon, the field war and the union scene share: a busy flag that locks the scene's one
// menu (and the Back key) while something modal is up, one pop-up slot, the dialog openers, the error dialog, the
// rolling gold counter and the rank timer.
class SceneSkeleton : public BaseLayer
{
public:
    explicit SceneSkeleton(const SceneDescription& scene);
    ~SceneSkeleton() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool isBusy() const { return busy; }
    bool isLeaving() const { return leaving; }
    ke::Menu* menu() const { return menu_.get(); }
    int popupSlotTag() const { return scene_.popupSlotTag; }
    // The pop-up in the slot, or null; with a kind, only a pop-up of that kind.
    BaseLayer* popupInSlot(int kind = kPopupNone) const;
    int shownGoldAmount() const { return shownGold; }
    int targetGoldAmount() const { return targetGold; }

    // Callbacks that dialogs and pop-ups fire with themselves as the node.
    virtual void OnMessageDialogBoxOkButton(ke::Node* dialog);
    virtual void OnQuestDialogBoxOkButton(ke::Node* dialog);
    virtual void CloseCallback(ke::Node* popup);
    void CloseCallbackWithAds(ke::Node* popup);
    virtual void OnUserDataChangedCallback(ke::Node* popup);

    // The pop-ups that several scenes open, each where the scene's description puts it: the coin shop (and a pack
    // bought in it at once), the leader boards from a tab, the notice and the roulette. Each opens nothing and locks
    // nothing when it cannot be made.
    // Without a sender or a tab, as a button row's handler: the boards open at the scene's first tab.
    void CoinShopCallback(ke::Node* sender);
    void CoinShopCallback() { CoinShopCallback(nullptr); }
    void BuyInCoinShop(int coins, int price);
    void RankingCallback(int startTab);
    void RankingCallback() { RankingCallback(scene_.rankingStartTab); }
    void NoticeCallback();
    void RouletteBox();

    // Back: the host's web view first where the scene says so, then the scene's own action unless busy.
    void onBack() override;

protected:
    // What the scene builds on entering, between loading its sheets and starting its timers; what it does once
    // entered (a tutorial, a first request); what it lets go of on leaving, before its sheet is removed.
    virtual void buildScene() {}
    virtual void enteredScene() {}
    virtual void leavingScene() {}

    // Busy and the menu always change together.
    void SetBusy(bool on);
    // The scene's one menu, at (0, 0); every button of the scene goes into it.
    ke::Menu* CreateMenu(int z, int tag);

    // Dialogs: each locks the scene only once the dialog exists. The message box's Cancel (and the OK of the
    // plain box) closes it and unlocks.
    void MessageDialogBox(DialogText text);
    void MessageDialogBoxWithCallback(DialogText text, CallWithNode ok);
    void MessageDialogBoxWithCallback(DialogText text, CallWithNode ok, CallWithNode cancel);
    void MessageDialogBoxWithCallbackNone(DialogText text, CallWithNode ok);
    void QuestDialogBox(DialogText text, int face);

    // The failure click, a refresh, unlock, then the speech box of the scene's text for the code (none for codes
    // outside the table).
    void showErrorDialog(int code);
    void setErrorDialogTexts(std::span<const Text> texts) { errorTexts_ = texts; }
    static constexpr int kErrorDialogFace = 91;

    // Opens a pop-up of this kind in the slot: nothing when one of the kind is there already; another one is
    // removed first. `make` builds the pop-up and hands it its callbacks.
    BaseLayer* OpenInPopupSlot(int kind, int z, float scale, const std::function<std::shared_ptr<BaseLayer>()>& make);
    void RemovePopup(ke::Node* popup);

    // A full-screen advert (placement 2) after a delay.
    void reserveShowAds(float delay);
    void scheduledShowAds();

    // The gold box: shown and target gold start at the player's gold.
    void CreateGoldBox(const GoldBoxLayout& layout);
    void AddGoldLabel(ke::Label* label);
    void setTargetGold(int gold) { targetGold = gold; }
    // One frame of the counter; the labels change only when the shown amount does.
    void StepGoldCounter();

    // The rank timer: while it runs, each time it runs out the ticker steps and it starts again at 10 s.
    void StepRankTimer(float dt);
    virtual void updateGoogleRank() {}
    // The games-service rank chain of the dungeon, the field war and the union scene: boards 0, 1 and 2 asked for
    // half a second apart. The main menu asks its own server instead.
    virtual void requestGetRank(int board);
    void StartRankChain();
    void scheduledRequestGoogleRank();

    // What a refresh, Back and leaving mean in this scene.
    virtual void refreshFromState() {}
    virtual void BackAction() {}
    void setClosesWebviewFirst(bool on) { closesWebviewFirst_ = on; }
    bool closesWebviewFirst() const { return closesWebviewFirst_; }
    // Stops the rank chain and every timer and the per-frame step before the scene is replaced.
    void PrepareToLeave();
    // Stops everything and changes to that scene target.
    void leaveFor(int target);

    bool busy = false;
    bool leaving = false;
    int shownGold = 0;
    int targetGold = 0;
    ke::Label* goldLabel = nullptr;
    float rankTimer = 0;
    int rankChainBoard = 0;
    bool rankChainArmed[3]{};

private:
    SharedPopupOwner sharedPopupOwner(int startTab = 0);

    SceneDescription scene_;
    std::shared_ptr<ke::Menu> menu_;
    std::span<const Text> errorTexts_;
    std::vector<ke::Label*> extraGoldLabels_;
    bool closesWebviewFirst_ = false;
};
