/*
 * Shows the dungeons a player may pick from and hands the choice to the owning layer. Each time
 * the view enters the scene it empties its rows and asks the server. The reply is read into the
 * shared UserData first, then the rows are derived from that, so the two agree. A row keeps its
 * own copy of its item and turns it into texts, colour and a button. Pressing the button passes
 * the dungeon's index to the owner. A row must be built with `init` before it is given an item and
 * refreshed.
 */
#include "Classes/Dungeon/DungeonListView.h"

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Engine/Log.h"

namespace
{
constexpr ke::Size kCellSize{1083, 108};
// At 108 a row, a height of 568 holds five whole rows and part of a sixth.
constexpr ke::Size kTableSize{1083, 568};
// The table's bottom left, from the window's centre.
constexpr ke::Vec2 kTableOffset{-483, -319};
constexpr ke::Color3 kProgressColour{226, 162, 9};
constexpr float kReloadDelay = 0.35f;
constexpr const char* kReloadTimer = "reserveDungeonListDataUpdate";
constexpr Text kNoDungeon{"진행할 수 있는 던전이 없습니다. ", "No playable dungeon."};

} // namespace

// ---- A row ------------------------------------------------------------------------------------------------------

void DungeonListViewCell::init()
{
    // The children own their nodes and the row keeps raw pointers to those it rewrites. UpdateData
    // uses these pointers unchecked, so this must have run first.
    auto box = ke::Sprite::createWithFrame("dungeon_box.png");
    box->setAnchorPoint({0, 0});
    box->setPosition(0, 0);
    box->setScale(1.63f);
    addChild(box);

    const bool korean = UserData::isKorean();
    // The button's language is settled here, when the row is built, whereas UpdateData asks for
    // the language again on each refresh of the texts.
    auto explore =
        ke::MenuItemPicture::fromFrames(korean ? "btn_explore_kr_normal.png" : "btn_explore_en_normal.png",
                                        korean ? "btn_explore_kr_selected.png" : "btn_explore_en_selected.png",
                                        [this](ke::Node* sender) { OnDungeonListButton(sender); });
    explore->setAnchorPoint({1, 0.5f});
    explore->setPosition(1050, 43);
    explore->setScale(1.5f);
    explore_ = explore.get();
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(explore, 0, kExploreTag);
    addChild(menu, 1, kMenuTag);

    auto name = MakeLabel("", 35, {35, 45}, {0, 0.5f});
    name_ = name.get();
    addChild(name, 1, kNameTag);
    auto lock = MakeLabel("", 25, {1050, 45}, {1, 0.5f});
    lock_ = lock.get();
    addChild(lock, 1, kLockTag);
    auto placeholder = ke::Sprite::createWithFrame("icon_empty.png");
    placeholder->setPosition(850, 17);
    placeholder->setScale(0.75f);
    addChild(placeholder, 1, kPlaceholderTag);
    auto progress = MakeLabel("", 30, {870, 45}, {1, 0.5f});
    progress->setColor(kProgressColour);
    progress_ = progress.get();
    addChild(progress, 1, kProgressTag);
}

// Stores the item without touching the labels: the row keeps showing its former dungeon until
// UpdateData is called.
void DungeonListViewCell::setItem(const _DungeonListItem& item, DungeonLayer* owner, DungeonListView* list)
{
    item_ = item;
    owner_ = owner;
    list_ = list;
}

void DungeonListViewCell::UpdateData()
{
    const UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    progress_->setString(ListProgressText(item_));
    lock_->setString(LockReasonText(item_, user, korean));
    // A locked row hides the button and also disables it. The lock reason ends at the same right
    // edge as the button, and LockReasonText returns a blank for a playable dungeon, so the two do
    // not overlap.
    const bool playable = item_.play_enabled != 0;
    explore_->setVisible(playable);
    explore_->setEnabled(playable);
    name_->setString(item_.name);
    name_->setColor(ListNameColour(item_));
}

void DungeonListViewCell::OnDungeonListButton(ke::Node*)
{
    OnOkButton(nullptr);
}

void DungeonListViewCell::OnOkButton(ke::Node*)
{
    // Passes the dungeon's own index, not the row's position, since filtering makes the two
    // differ.
    if (owner_)
        owner_->openDungeon(item_.index);
}

// ---- The list ---------------------------------------------------------------------------------------------------

DungeonListView::DungeonListView() : ListTable(kCellSize) {}

DungeonListView::~DungeonListView() = default;

bool DungeonListView::initWithLayer(DungeonLayer* layer)
{
    if (!initList(layer))
        return false;
    // The message starts empty and is found again by its tag when there is something to say.
    auto message = MakeLabel("", 25, {winSize_.width / 2, winSize_.height / 2 + 16}, {0.5f, 0.5f});
    addChild(message, 0, kDungeonListMessageTag);
    CreateTableView(kTableSize, kTableOffset);
    return true;
}

void DungeonListView::onEnter()
{
    BaseLayer::onEnter();
    setBackEnabled(true);
    // Rows from an earlier visit are dropped before the request goes out. Until a good reply
    // arrives the table stays empty, so an outdated dungeon cannot be picked.
    items_.clear();
    reloadRows();
    RequestDungeonList();
}

void DungeonListView::RequestDungeonList()
{
    // The cover goes up before sending, so that the completion handler has one to take down.
    EnableLoadingOnTop();
    ServerCall(protocol::kPageDungeonList, "Dungeon").player().send(this, &DungeonListView::OnDungeonListCompleted);
}

void DungeonListView::OnDungeonListCompleted(const ke::HttpResponse& response)
{
    // The dungeon screen has gone: its cover went with it, and the next screen's is not this list's to take away.
    if (!isRunning())
        return;
    // Uncovering comes before the checks on the reply; otherwise a failed request would leave the
    // screen covered.
    DisableLoadingOnTop();
    if (!response.succeeded || response.body.empty())
        return;
    ke::logInfo("onPostListComplete");
    readDungeonList(response.body);
}

void DungeonListView::readDungeonList(std::string_view text)
{
    const Reply reply = Reply::fromText(text, false);
    // An unusable reply leaves both the user data and the present rows as they were.
    if (!reply.answered())
        return;
    UserData& user = UserData::getInstance();
    user.ReadUserDocument(reply.root(), false);
    // The items are picked out of the user data, so the document has to be read into it first.
    items_ = DungeonListItems(user, UserData::isKorean());
    reloadRows();
}

void DungeonListView::removeDungeonListFromList(int index)
{
    if (!removeItem(index))
        return;
    if (auto* message = childByTag<ke::Label>(kDungeonListMessageTag))
        message->setString(kNoDungeon.get());
    UserData::getInstance().unreadMessage = false;
}

void DungeonListView::reserveDungeonListDataUpdate()
{
    reloadRowsAfter(kReloadTimer, kReloadDelay);
}
