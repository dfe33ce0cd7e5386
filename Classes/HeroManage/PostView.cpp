/*
 * Shows the player's mail in a pop-up table and asks the server to hand out what it carries. On
 * entering, the box requests the list; the reply is read into posts_, and the table draws its rows
 * from there through cellAtIndex. A row sends a receipt for its own mail and passes the result to
 * the box, while the box's own button sends one for all. Both credit the player first and change
 * the list afterwards. After a change to posts_ the table has to be reloaded.
 */
#include "Classes/HeroManage/PostView.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Engine/Http.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

using kelvadore::Native;

namespace
{
constexpr const char* kReceiveCall = "PostRecv";
constexpr const char* kUpdateTimer = "reservePostDataUpdate";

constexpr Text kChecking{"받은 메세지를 확인중입니다.\n잠시 기다려주세요. ",
                         "Checking out the message received.\nPlease wait a moment. "};
constexpr Text kNoMail{"받은 메세지가 없습니다. ", "No received Message."};
constexpr Text kKeptThreeDays{"3일이 지난 메세지는 삭제됩니다.", "Message will be deleted what over 3 days."};

// The table is 500 high, so seven rows of 70 fit with 10 to spare.
constexpr ke::Size kRowSize{545, 70};
constexpr ke::Size kTableSize{545, 500};
constexpr ke::Color3 kSenderColour{251, 232, 135};
constexpr ke::Color3 kAmountColour{226, 162, 9};
constexpr int kMenuZ = 10;
constexpr int kTableZ = 1;
constexpr ke::Vec2 kSenderAt{15, 18};
constexpr ke::Vec2 kIconAt{120, 17};
constexpr float kIconScale = 0.75f;
constexpr float kSenderGap = 4;
constexpr ke::Vec2 kMessageAt{15, 45};
constexpr float kReceiveRight = 530;

std::shared_ptr<ke::MenuItemPicture> makeReceiveButton(ke::NodeCallback callback)
{
    const bool korean = UserData::isKorean();
    return ke::MenuItemPicture::fromFrames(korean ? "btn_recvpost_kr_normal.png" : "btn_recvpost_en_normal.png",
                                           korean ? "btn_recvpost_kr_selected.png" : "btn_recvpost_en_selected.png",
                                           std::move(callback));
}

void receiptAnalytics(const char* which)
{
    Native::sendGoogleAnalytics("HeroManage", "PostBox", "Receive All", which);
}
} // namespace

// ---- A row -------------------------------------------------------------------------------------------------------

void PostViewCell::initWithView(PostView* view)
{
    // Rows hang in the box's table, so a shared pointer back would close a ring and neither would
    // be freed. The box must already be held by a shared_ptr for shared_from_this to work.
    if (view)
        view_ = std::static_pointer_cast<PostView>(view->shared_from_this());

    auto back = ke::Sprite::createWithFrame("list_cell.png");
    back->setAnchorPoint({0, 0});
    back->setPosition(0, 0);
    addChild(std::move(back));

    auto button = makeReceiveButton([this](ke::Node*) { SendReadPostItem(); });
    button->setAnchorPoint({1, 0.5f});
    button->setPosition(kReceiveRight, 29);
    // The bare pointer is taken before the move below, which leaves `button` null; the menu owns
    // the item from then on.
    receive_ = button.get();
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(button), 0, kReceiveTag);
    addChild(std::move(menu), 0, kMenuTag);

    auto sender = MakeLabel("", 20, kSenderAt, {0, 0.5f}, kSenderColour);
    senderLabel_ = sender.get();
    addChild(std::move(sender), 0, kSenderTag);
    auto message = MakeLabel("", 18, kMessageAt, {0, 0.5f}, ke::kWhite);
    messageLabel_ = message.get();
    addChild(std::move(message), 0, kMessageTag);

    auto icon = ke::Sprite::createWithFrame("icon_empty.png");
    icon->setPosition(kIconAt);
    icon->setScale(kIconScale);
    icon_ = icon.get();
    addChild(std::move(icon), 0, kIconTag);
    auto amount = MakeLabel("", 18, {140, 15}, {0, 0.5f}, kAmountColour);
    amount_ = amount.get();
    addChild(std::move(amount), 0, kAmountTag);
}

void PostViewCell::setPost(const _PostItem& post)
{
    // Copies, not a reference: posts_ may shrink or move its elements while the row is still up.
    id_ = post.id;
    name_ = post.name;
    sender_ = post.sender;
    imageUrl_ = post.imageUrl;
    message_ = post.message;
    itemType_ = post.item_type;
    itemCount_ = post.item_count;
    UpdateData();
}

void PostViewCell::UpdateData()
{
    const bool carries = PostHasItem(itemType_);
    if (icon_)
        if (ke::FramePtr frame = ke::stage().frames().find(PostItemIcon(itemType_)))
            icon_->setFrame(frame);
    if (amount_)
        amount_->setString(PostAmountText(itemType_, itemCount_));
    // Types 5 to 9 keep their button although they have only the blank icon.
    if (receive_)
        receive_->setVisible(carries);
    if (senderLabel_)
    {
        senderLabel_->setString(sender_);
        // A long sender's name is made smaller rather than run under the icon.
        const float iconHalf = icon_ ? icon_->contentSize().width * kIconScale / 2 : 0;
        // With an icon 40 wide, half of it at scale 0.75 is 15, which leaves 120 - 15 - 4 - 15 =
        // 86 for the name.
        FitLabelWidth(*senderLabel_, kIconAt.x - iconHalf - kSenderGap - kSenderAt.x);
    }
    if (messageLabel_)
    {
        messageLabel_->setString(message_);
        // A long message, likewise, stops short of the receive button.
        const float buttonWidth = receive_ && carries ? receive_->contentSize().width * receive_->scale() : 0;
        // A hidden button takes no room: the message gets 530 - 0 - 4 - 45 = 481, against 381
        // beside a button 100 wide.
        FitLabelWidth(*messageLabel_, kReceiveRight - buttonWidth - kSenderGap - kMessageAt.x);
    }
}

void PostViewCell::setSenderPicture(std::shared_ptr<ke::Sprite> picture)
{
    // The former picture goes first, so a null picture simply clears the corner and a reused row
    // never holds two.
    removeChildByTag(kSenderPictureTag);
    if (!picture)
        return;
    const ke::Size size = picture->contentSize();
    picture->setAnchorPoint({0, 0});
    picture->setPosition(15, 4);
    if (size.width > 0 && size.height > 0)
    {
        // Width and height are scaled apart to fill 38 by 38: a 76 by 19 picture gets 0.5 and 2. A
        // size of zero skips this, since it would divide by zero.
        picture->setScaleX(38 / size.width);
        picture->setScaleY(38 / size.height);
    }
    addChild(std::move(picture), 0, kSenderPictureTag);
}

void PostViewCell::setReceiveEnabled(bool enabled)
{
    if (receive_)
        receive_->setEnabled(enabled);
}

void PostViewCell::SendReadPostItem()
{
    ke::Node* main = RunningMainLayer();
    BaseLayer::AddLoadingBackLayer(main);
    // The overlay goes from the screen that it was put on, also when the reply comes after that screen has gone.
    std::weak_ptr<ke::Node> covered;
    if (main)
        covered = main->weak_from_this();
    // The row may show another mail by the time the reply comes: the reply is for the mail asked for now.
    const int id = id_;
    // The table may let go of this row before the reply comes; the callback's pointer keeps it
    // alive until then.
    auto self = std::static_pointer_cast<PostViewCell>(shared_from_this());
    // The box, too, is kept for the reply: the main menu hears of the mail received through it.
    const std::shared_ptr<PostView> box = view_.lock();
    ServerCall(protocol::kPageMailReceipt, kReceiveCall)
        .player()
        .field("postidx", id)
        .sendWith(
            [self, box, id, covered](const ke::HttpResponse& response)
            {
                if (const std::shared_ptr<ke::Node> main = covered.lock())
                    BaseLayer::RemoveLoadingBackLayer(main.get());
                self->OnReadPostItemCompleted(id, response);
            });
}

void PostViewCell::OnReadPostItemCompleted(int id, const ke::HttpResponse& response)
{
    receiptAnalytics("Receive One Post");
    ke::logInfo("onPostRecvComplete {}", id);
    if (!response.succeeded || response.body.empty())
        return;
    // Whatever the reply held has been credited by the time the code is compared; a failing code
    // only keeps the mail in the list.
    if (parsingPostItemResult(response.body) != kResultOk)
        return;
    if (const std::shared_ptr<PostView> view = view_.lock())
        view->postReceived(id);
}

int PostViewCell::parsingPostItemResult(std::string_view body)
{
    return ApplyPostReceipt(body, UserData::getInstance());
}

// ---- The mail box ------------------------------------------------------------------------------------------------

bool PostView::initWithLayer(ke::Node* owner)
{
    if (owner)
        owner_ = owner->weak_from_this();
    setTouchEnabled(true);
    const float cx = centre_.x;
    const float cy = centre_.y;

    AddDimLayer();
    AddPanel(kLargePopupPanel);
    DropOnExit(kLargePopupPanel);

    ke::Menu* menu = AddCloseButton(kLargePanelCloseAt, kMenuZ, kCloseTag);
    auto all = makeReceiveButton(
        [this](ke::Node*)
        {
            kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
            SendReadPostItem();
        });
    all->setAnchorPoint({1, 0.5f});
    all->setPosition(cx + 210, cy + 244);
    menu->addItem(std::move(all), 0, kReceiveAllTag);

    // Stays up until the list's reply hides it or puts the no-mail text in its place.
    auto status = MakeLabel(kChecking.get(), 25, {cx, cy + 16}, {0.5f, 0.5f}, ke::kWhite);
    status->setHorizontalAlignment(ke::HAlign::Center);
    status_ = status.get();
    addChild(std::move(status), 0, kStatusTag);
    addChild(MakeLabel(kKeptThreeDays.get(), 18, {cx - 260, cy + 245}, {0, 0.5f}, ke::kWhite));

    auto table = ke::TableView::create(this, kTableSize);
    table->setDirection(ke::ScrollDirection::Vertical);
    // 273 is half the table's width of 545, rounded up. The top edge comes to 500 - 279 = 221
    // above the centre, under the line of text at 245.
    table->setPosition(winSize_.width / 2 - 273, winSize_.height / 2 - 279);
    table_ = table.get();
    addChild(std::move(table), kTableZ, kTableTag);
    // numberOfCells goes by the table's tag, which addChild has just set; reloading earlier would
    // count no rows whatever posts_ held.
    table_->reloadData();
    return true;
}

void PostView::onEnter()
{
    PopupView::onEnter();
    // readPostList only appends, so a box entered again without this could show each mail twice.
    posts_.clear();
    if (table_)
        table_->reloadData();
    RequestPostList();
}

// ---- The list ----------------------------------------------------------------------------------------------------

void PostView::RequestPostList()
{
    EnableLoadingOnTop();
    ServerCall(protocol::kPageMailList, "PostList").player().send(this, &PostView::OnMovPostListCompleted);
}

void PostView::OnMovPostListCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    // The list is this box's alone: a box that has gone builds no rows.
    if (!response.succeeded || response.body.empty() || !isRunning())
        return;
    readPostList(response.body);
}

void PostView::readPostList(std::string_view body)
{
    ke::logInfo("onPostListComplete");
    const Reply reply = Reply::fromText(body, false);
    if (!reply.answered())
        return;
    const JsonView list = reply["PostList"];
    // A missing list goes on to the reload below; one of another type ends here with the table
    // untouched.
    if (list.exists() && !list.isArray())
        return;
    if (list.isArray())
    {
        if (list.size() == 0)
            showNoMail();
        else if (status_)
            status_->setVisible(false);
        const bool korean = UserData::isKorean();
        for (const JsonView element : list)
        {
            _PostItem post;
            // A refused element is left out and the others still get their rows.
            if (ReadPostItem(element, korean, post))
                posts_.push_back(std::move(post));
        }
    }
    if (table_)
        table_->reloadData();
}

void PostView::showNoMail()
{
    if (status_)
    {
        status_->setString(kNoMail.get());
        status_->setVisible(true);
    }
    // Callers come here once no mail is left, so the unread mark goes as well.
    UserData::getInstance().unreadMessage = false;
}

void PostView::reservePostDataUpdate()
{
    scheduleOnce(
        kUpdateTimer,
        [this]
        {
            if (table_)
                table_->reloadData();
        },
        0.3f);
}

// ---- Receiving ---------------------------------------------------------------------------------------------------

void PostView::SendReadPostItem()
{
    EnableLoadingOnTop();
    // The same page serves both receipts: a number in "postidx" names one mail, "all" takes the
    // whole box.
    ServerCall(protocol::kPageMailReceipt, kReceiveCall)
        .player()
        .field("postidx", "all")
        .send(this, &PostView::OnReadPostItemCompleted);
}

void PostView::OnReadPostItemCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    receiptAnalytics("Receive All Post");
    if (!response.succeeded || response.body.empty())
        return;
    // Crediting comes before the test for a closed box, so it does not depend on the box being
    // open when the reply arrives.
    if (parsingPostItemResult(response.body) != kResultOk)
        return;
    // A box that has gone has no rows to empty; the main menu still shows what came.
    if (!isRunning())
        return ReportChange();
    posts_.clear();
    if (table_)
        table_->reloadData();
    ReportChange();
    showNoMail();
}

void PostView::postReceived(int id)
{
    // A closed box keeps its old rows: entering again clears posts_ and asks anew.
    if (!isRunning())
        return ReportChange();
    removePostFromList(id);
}

void PostView::removePostFromList(int id)
{
    const auto found =
        std::find_if(posts_.begin(), posts_.end(), [id](const _PostItem& post) { return post.id == id; });
    // The mail may be gone already, for instance when the list was emptied meanwhile; erasing at
    // end() would be undefined. The owner is told all the same.
    if (found != posts_.end())
        posts_.erase(found);
    if (table_)
        table_->reloadData();
    ReportChange();
    if (posts_.empty())
        showNoMail();
}

int PostView::parsingPostItemResult(std::string_view body)
{
    return ApplyPostReceipt(body, UserData::getInstance());
}

// ---- The table ---------------------------------------------------------------------------------------------------

size_t PostView::numberOfCells(ke::TableView& table)
{
    return table.tag() == kTableTag ? posts_.size() : 0;
}

ke::Size PostView::cellSize(ke::TableView&, size_t)
{
    return kRowSize;
}

ke::TableViewCellPtr PostView::cellAtIndex(ke::TableView& table, size_t index)
{
    // Comes back null while there is no row to reuse; only then are the nodes built, and later
    // mails just change their contents.
    std::shared_ptr<PostViewCell> cell = table.dequeueCell<PostViewCell>();
    if (!cell)
    {
        cell = ke::Node::make<PostViewCell>();
        cell->initWithView(this);
    }
    // An index past the end gives back the row with its former contents instead of reading outside
    // posts_.
    if (index < posts_.size())
        cell->setPost(posts_[index]);
    return cell;
}
