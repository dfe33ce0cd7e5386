#pragma once

#include "Classes/HeroManage/PostRules.h"
#include "Classes/Kit/PopupView.h"
#include "Engine/Label.h"
#include "Engine/TableView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ke
{
struct HttpResponse;
}

class PostView;

// One row of the mail box: sender, message, what the mail carries and its receive button. Rows are reused as the
// list scrolls, so a receipt remembers the mail it was sent for.
class PostViewCell : public ke::TableViewCell
{
public:
    static constexpr int kSenderTag = 1;
    static constexpr int kSenderPictureTag = 2;
    static constexpr int kMessageTag = 3;
    static constexpr int kMenuTag = 10;
    static constexpr int kReceiveTag = 11;
    static constexpr int kIconTag = 20;
    static constexpr int kAmountTag = 21;

    // Builds the row's nodes once.
    void initWithView(PostView* view);
    // Takes the mail's fields and shows them.
    void setPost(const _PostItem& post);
    void UpdateData();

    void SendReadPostItem();
    void OnReadPostItemCompleted(int id, const ke::HttpResponse& response);
    static int parsingPostItemResult(std::string_view body);

    // A picture of the sender, in the corner of the row.
    void setSenderPicture(std::shared_ptr<ke::Sprite> picture);
    void setReceiveEnabled(bool enabled);

    int id() const { return id_; }
    ke::MenuItem* receiveButton() const { return receive_; }

private:
    int id_ = 0;
    std::string name_;
    std::string sender_;
    std::string imageUrl_;
    std::string message_;
    int itemType_ = 0;
    int itemCount_ = 0;
    std::weak_ptr<PostView> view_;

    ke::Label* senderLabel_ = nullptr;
    ke::Label* messageLabel_ = nullptr;
    ke::Sprite* icon_ = nullptr;
    ke::Label* amount_ = nullptr;
    ke::MenuItem* receive_ = nullptr;
};

// The mail box of the main menu: the player's mail of the last three days in a scrolling list, each received with
// its own button or all at once. What a receipt credits comes in the reply; the owner hears of it through the
// changed callback.
class PostView : public PopupView, public ke::TableViewSource
{
public:
    static constexpr int kTableTag = 100;
    static constexpr int kCloseTag = 101;
    static constexpr int kStatusTag = 102;
    static constexpr int kReceiveAllTag = 103;

    // Keeps the owner and builds the whole pop-up; the list is asked for when it is on screen.
    bool initWithLayer(ke::Node* owner);
    void onEnter() override;

    void RequestPostList();
    void OnMovPostListCompleted(const ke::HttpResponse& response);
    void readPostList(std::string_view body);
    void SendReadPostItem();
    void OnReadPostItemCompleted(const ke::HttpResponse& response);
    // One mail received: it leaves the list and the owner is told.
    // A mail received through its row, whether the box is still open or not.
    void postReceived(int id);
    void removePostFromList(int id);
    static int parsingPostItemResult(std::string_view body);
    // The list shown again in a moment.
    void reservePostDataUpdate();

    size_t numberOfCells(ke::TableView& table) override;
    ke::Size cellSize(ke::TableView& table, size_t index) override;
    ke::TableViewCellPtr cellAtIndex(ke::TableView& table, size_t index) override;

    const std::vector<_PostItem>& posts() const { return posts_; }
    ke::TableView* table() const { return table_; }
    ke::Label* statusLabel() const { return status_; }

private:
    void showNoMail();

    std::vector<_PostItem> posts_;
    ke::TableView* table_ = nullptr;
    ke::Label* status_ = nullptr;
    std::weak_ptr<ke::Node> owner_;
};
