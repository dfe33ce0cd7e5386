#pragma once

#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/ServListCell.h"
#include "Classes/Kit/ServerChoice.h"
#include "Engine/TableView.h"

#include <string>
#include <vector>

namespace ke
{
class Label;
struct HttpResponse;
} // namespace ke

// The title: the server list from the login host, one button per server, the login download, and the opening
// story on the first login.
class TitleLayer : public BaseLayer, public ServerListOwner, public ke::TableViewSource
{
public:
    // Node tags of the title.
    enum Tag
    {
        kMenuTag = 1100,
        kServerButtonTag = 1400,
        kSkipButtonTag = 1050,
        kMainMenuButtonTag = 1022,
        // The store pages of the other games: 1021, then 1031 to 1034.
        kOtherGameTag = 1021,
        kOtherGamesTag = 1031,
        kPressAnyKeyTag = 1101,
        kStoryTextTag = 990,
        kStoryPictureTag = 980,
        kMonthlyPassTag = 1300,
        kShopTag = 1305,
        kServerTableTag = 5900,
    };
    // At most this many servers are read from a list, and this many get a button.
    static constexpr int kMaxServers = 8;
    static constexpr int kShownServers = 4;

    TitleLayer();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch&) override;
    void onBack() override;

    void scheduledPreloadSound(float dt);
    void RequestServerList();
    void OnMovServerListCompleted(const ke::HttpResponse& response);
    // Present for a title that registers its push key; nothing in this scene sends it.
    void RequestSendPushKey();
    void OnMovPushkeyCompleted(const ke::HttpResponse& response);
    // Bobs a node up and down for ever.
    void MoveTitle(ke::Node* node);
    void MenuCallback(ke::Node* item);
    // The coin shop over the title; no button of the title opens it.
    void CoinShopCallback(ke::Node* sender);
    void CloseCallback(ke::Node* popup);
    void OnUserDataChangedCallback(ke::Node* popup);
    // A server row of the table started the login download.
    void SetLoginPending() override { loginPending_ = true; }

    // The servers as rows of a table in place of the buttons; the title shows the buttons.
    void CreateTableView();
    size_t numberOfCells(ke::TableView& table) override;
    ke::Size cellSize(ke::TableView& table, size_t index) override;
    ke::TableViewCellPtr cellAtIndex(ke::TableView& table, size_t index) override;
    ke::TableView* tableView() const { return tableView_.get(); }

    void MoveToMainMenu();
    void showOpening();
    void reservePressAnyKey(bool flag);
    void scheduledPressAnyKey(float dt);
    void PressAnyKey(bool flag);
    void RemoveMenu();
    void reserveMessageBox(const std::string& text);
    void scheduledMessageBox(float dt);

    void ExitDialogBox(const std::string& text);
    void ExitWithCafeDialogBox(const std::string& text);
    void UpdateDialogBox(const std::string& text);
    void MessageDialogBox(const std::string& text) override;
    void OnExitDialogBoxOkButton(ke::Node* dialog);
    void OnExitWithCafeDialogBoxOkButton(ke::Node* dialog);
    void OnUpdateDialogBoxOkButton(ke::Node* dialog);
    void OnMessageDialogBoxOkButton(ke::Node* dialog);

    // The opening's steps, each started by the end of the one before.
    void endEffect_op1();
    void endEffect_op2();
    void endEffect_op2b();
    void endEffect_op3();
    void endEffect_op4();
    void endEffect_op5();
    void endEffect_op6();
    void endEffect_op7();
    void endEffect_op8();
    void endEffect_op9();
    void endEffect_remove(ke::Node* node);

    const std::vector<_ServerListItem>& serverList() const { return servers_; }
    int serverCount() const { return serverCount_; }
    bool loginPending() const { return loginPending_; }
    bool touchToStart() const { return touchToStart_; }
    bool openingDone() const { return openingDone_; }

private:
    void CreateServerButtons();
    void ChooseServer(int index);
    void PollLogin();
    void ShowWebNotice();
    void ExitWithCafeInKorean(const std::string& text);
    void MarkOpeningSeen();
    void showStoryText(const char* text, ke::Vec2 at);
    void showStoryPicture(const char* picture, std::unique_ptr<ke::Action> actions);
    void EndGame();

    int preloadStep_ = 0;
    std::vector<_ServerListItem> servers_;
    int serverCount_ = 0;
    std::shared_ptr<ke::Menu> menu_;
    std::shared_ptr<ke::TableView> tableView_;
    int clientType_ = 0;
    bool loginPending_ = false;
    bool touchToStart_ = false;
    bool openingDone_ = false;
    int webNoticeId_ = -1;
    std::string webNoticeAddress_;
    bool pressAnyKeyFlag_ = false;
    std::string reservedMessage_;
    std::shared_ptr<ke::Label> story_;
};
