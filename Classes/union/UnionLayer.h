#pragma once

#include "Classes/Kit/LiveInstance.h"
#include "Classes/Kit/SceneSkeleton.h"
#include "Classes/Kit/TableButton.h"
#include "Classes/State/Reply.h"
#include "Classes/union/UnionRules.h"
#include "Engine/EditBox.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/Sprite.h"
#include "Protocol/UnionActions.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ke
{
struct HttpResponse;
}

class UMemberListView;

// The union scene's buttons, by menu tag. The leave and dissolve buttons share a tag: the master's covers the
// member's.
enum UnionButton
{
    kUnionClose = 100,
    kUnionShop = 110,
    kUnionRank = 111,
    kUnionFound = 112,
    kUnionSearch = 113,
    kUnionLeave = 114,
    kUnionDonate = 115,
    kUnionMyIntro = 116,
    kUnionDungeon = 117,
    kUnionIntro = 120,
    kUnionLevel = 121,
    kUnionBuff = 122,
    kUnionSignup = 123,
    kUnionShare = 130,
    kUnionRoulette = 131,
    kUnionSocialPage = 132,
    kUnionCommunityPage = 133,
};

// Node tags of the union scene and its pop-ups.
inline constexpr int kUnionBrowserTag = 1001;
inline constexpr int kUnionMakeTag = 1005;
inline constexpr int kUnionMemberListTag = 1006;
inline constexpr int kUnionGiveTag = 1007;
inline constexpr int kUnionLevelTag = 1008;
inline constexpr int kUnionBuffTag = 1009;
inline constexpr int kUnionCutsceneTag = 1010;
inline constexpr int kUnionRouletteTag = 1011;
inline constexpr int kUnionSearchBoxTag = 1900;
inline constexpr int kUnionIntroBoxTag = 1901;
inline constexpr int kUnionMyIntroBoxTag = 1902;
inline constexpr int kUnionPopupZ = 15;
inline constexpr float kUnionPopupScale = 1.1f;

// What the member page is asked to do.
enum UnionMemberAction
{
    kUnionMemberJoin = protocol::kUnionMemberJoin,
    kUnionMemberLeave = protocol::kUnionMemberLeave,
    kUnionMemberExpel = protocol::kUnionMemberExpel,
    kUnionMemberIntroduce = protocol::kUnionMemberIntroduce,
};

// What the manage page is asked to do.
enum UnionManageAction
{
    kUnionManageDonate = protocol::kUnionManageDonate,
    kUnionManageLevelInfo = protocol::kUnionManageLevelInfo,
    kUnionManageLevelUp = protocol::kUnionManageLevelUp,
    kUnionManageBuffOffers = protocol::kUnionManageBuffOffers,
    kUnionManageBuyBuff = protocol::kUnionManageBuyBuff,
    kUnionManageIntroduce = protocol::kUnionManageIntroduce,
    kUnionManageOpenSignup = protocol::kUnionManageOpenSignup,
    kUnionManageCloseSignup = protocol::kUnionManageCloseSignup,
    kUnionManageDissolve = protocol::kUnionManageDissolve,
};

// The union scene: with no union, the browser with its search bar and the found button; as a member, the own
// union's panel with its members and the member buttons; as the master, the master buttons too. Every successful
// action re-reads the user document, chooses the mode again and, in a member mode, refreshes the own union with
// exactly one list request. Written in several files:
//   UnionLayer.cpp        what it builds, the modes, the button table and its handlers, Back and the per-frame step
//   UnionRequests.cpp     the list, member and manage requests, their replies and the dialogs
//   UnionPanel.cpp        the own union's panel and the reading of the list reply
//   UMemberListView.cpp   the member table
//   UnionOpeners.cpp      the pop-ups the scene opens
class UnionLayer : public SceneSkeleton, public LiveInstance<UnionLayer>, public ke::EditBoxDelegate
{
public:
    UnionLayer();

    void update(float dt) override;
    bool onTouchBegan(const ke::Touch&) override { return true; }

    // Edit box: only a changed text does anything.
    void textChanged(ke::EditBox& box, const std::string& text) override;

    void ButtonCallback(ke::Node* sender);

    // ---- Modes -----------------------------------------------------------------------------------------------

    void showGuildList();
    // The flag has no effect.
    void showGuildInfo(int guildIndex, bool flag);
    // Into the union dungeon; the dungeon brings the player back here.
    void openDungeonLayer();
    // A title bar across the middle that fades in and out, then goes.
    void showTitle(const std::string& text);
    void endEffect_open(ke::Node* bar);
    // To the main menu without Back's checks, keeping the way back from the dungeon as it is.
    void OnToMainmenuButton(ke::Node* sender);

    // ---- Requests (UnionRequests.cpp) ------------------------------------------------------------------------

    // Dropped while a list request is out or a plain message is up; callers pass -1.
    void RequestUnionList(int guildIndex);
    void RequestUnionMember(int type, int target);
    void RequestUnionMyIntroduce(const std::string& text);
    // The buff purchase passes the offer's index, sent as "bidx".
    void RequestUnionManage(int type, std::optional<int> buff = std::nullopt);
    void RequestUnionIntroduce(const std::string& text);

    void OnProcessCompleted(const ke::HttpResponse& response);
    void OnMemberCompleted(const ke::HttpResponse& response);
    void OnManageCompleted(const ke::HttpResponse& response);

    // ---- Dialogs ---------------------------------------------------------------------------------------------

    // OK only; also holds off the list refresh until it is closed.
    void MessageDialogBox(DialogText text);
    void MessageDialogBoxWithCallback(DialogText text, CallWithNode ok, CallWithNode cancel);
    void QuestDialogBox(DialogText text, int face);
    void OnMessageDialogBoxOkButton(ke::Node* dialog) override;
    void OnMessageDialogBoxCancelButton(ke::Node* dialog);
    void OnQuestDialogBoxOkButton(ke::Node* dialog) override;
    void showErrorDialog(int code);

    // The confirmations: each closes its dialog, then sends.
    void OnMDUnionSigninButton(ke::Node* dialog);
    void OnMDUnionSignOutButton(ke::Node* dialog);
    void OnMDUnionForceSignoutButton(ke::Node* dialog);
    void OnMDUniondismissButton(ke::Node* dialog);
    void OnMDUnionChangeGIntroButton(ke::Node* dialog);
    void OnMDUnionChangeMyIntroButton(ke::Node* dialog);

    // The union the browser's row asks to join, or the member the member row asks to expel.
    void setJoinTarget(int target) { joinTarget = target; }
    int joinTargetIndex() const { return joinTarget; }

    // ---- Pop-ups (UnionOpeners.cpp) --------------------------------------------------------------------------

    void UnionMakeBox();
    void UnionGiveBox();
    void UnionLevelBox();
    void UnionBuffBox();
    void CutsceneBox(int id);
    void CloseCutsceneCallback(ke::Node* view);
    // The close callback of every pop-up the scene opens; also clears the pop-up-open flag.
    void CloseCallback(ke::Node* popup) override;

    // ---- What the scene shows, for the pop-ups', the driver's and the tests' eyes -----------------------------

    bool isMaster() const { return master; }
    bool isPopupOpen() const { return popupOpen; }
    bool isListPending() const { return listPending; }
    const _MyUnionInfo& myUnion() const { return myUnion_; }
    ke::EditBox* editBox() const { return editBox_; }
    ke::Node* browserLayer() const { return browserLayer_; }
    UMemberListView* memberList() const;
    ke::Menu* noUnionMenu() const { return noUnionMenu_; }
    ke::Menu* memberMenu() const { return memberMenu_; }
    ke::Menu* masterMenu() const { return masterMenu_; }
    ke::Label* tickerLabel() const { return tickerLabel_; }

protected:
    void buildScene() override;
    void leavingScene() override;
    void refreshFromState() override;
    void BackAction() override;

private:
    // The buttons of the four menus, each with what pressing it does.
    static std::span<const ButtonRow<UnionLayer>> buttons();
    // The handlers of the rows that do more than open one thing.
    void RankTapped();
    void SearchTapped();
    void LeaveTapped();
    void MyIntroTapped();
    void IntroTapped();

    // Builders (UnionLayer.cpp, UnionPanel.cpp).
    void InitBackground(int background);
    void CreateButtons();
    void CreateSearchBar();
    void BuildInfoPanel();
    // The list reply's "Guilds" and "GuildMembers".
    void ReadUnionReply(protocol::JsonView guilds, protocol::JsonView members);
    void ShowMyUnion(const UnionRankLine& rank);
    void UpdateBuffTicker();
    void RefreshSignupToggle();
    void OpenEditBox(int tag, const Text& placeholder, const std::string& text);
    // Adds a union pop-up under its tag: busy, the pop-up-open flag, the scale of the union's pop-ups.
    void OpenUnionPopup(int tag, const std::function<std::shared_ptr<BaseLayer>()>& make);
    // The union browser inside the browser layer, and its search (UnionOpeners.cpp).
    void AddBrowser();
    void SearchBrowser(const std::string& keyword);
    void share();
    // Every request and every dialog holds the scene the same way.
    void HoldForRequest();
    void ReleaseAfterDialog(ke::Node* dialog);
    // Reads a successful member or manage reply, then chooses the mode again; false (with the error shown) for any
    // other reply.
    bool AfterAction(const Reply& reply);
    void ChooseMode();
    // The confirmation of a typed introduction.
    void ConfirmIntroduction(int tag, const std::string& text);

    bool popupOpen = false;
    bool listPending = false;
    bool master = false;
    int joinTarget = 0;
    _MyUnionInfo myUnion_;
    UnionRankLine rankLine_;

    ke::Menu* noUnionMenu_ = nullptr;
    ke::Menu* memberMenu_ = nullptr;
    ke::Menu* masterMenu_ = nullptr;
    ke::MenuItemToggle* signupToggle_ = nullptr;
    ke::Label* signupLabel_ = nullptr;
    ke::Sprite* searchBar_ = nullptr;
    ke::EditBox* editBox_ = nullptr;
    ke::Node* browserLayer_ = nullptr;
    ke::Node* infoPanel_ = nullptr;

    // The panel's labels (UnionPanel.cpp).
    ke::Label* nameLabel_ = nullptr;
    ke::Sprite* leaderIcon_ = nullptr;
    ke::Label* masterLabel_ = nullptr;
    ke::Label* memberCountLabel_ = nullptr;
    ke::Label* introLabel_ = nullptr;
    ke::Label* tickerLabel_ = nullptr;
    ke::Label* levelLabel_ = nullptr;
    ke::Label* pointLabel_ = nullptr;
    ke::Label* rankLabel_ = nullptr;
    ke::Label* donationCaption_ = nullptr;
    ke::Label* donationLabel_ = nullptr;
};
