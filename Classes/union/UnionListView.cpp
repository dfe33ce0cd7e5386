/*
 * Lists the unions a player may ask to join, one per row, from the general list or a keyword
 * search. Both requests end in OnUnionListCompleted, and readUnionList then replaces items_ as a
 * whole and reloads the rows. A row needs init first, which creates its children, then setItem for
 * its union and UpdateData to show it. Its sign-up button stores the union in the owner as the
 * join target and opens the owner's question, so the answer is handled by the owner and not by the
 * row.
 */
#include "Classes/union/UnionListView.h"

#include "Classes/Bridge/Native.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/Text.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UnionLayer.h"
#include "Engine/Http.h"

#include <fmt/printf.h>

namespace
{
constexpr ke::Size kCellSize{1083, 123};
constexpr ke::Size kTableSize{1083, 488};
// The table's bottom left, from the window's centre.
constexpr ke::Vec2 kTableOffset{-484, -319};
constexpr ke::Color3 kMembersColour{226, 162, 9};
constexpr float kReloadDelay = 0.3f;
constexpr const char* kReloadTimer = "reserveUnionListDataUpdate";
// Joining counts for the union achievement, one step.
constexpr int kUnionAchievement = 4;
constexpr Text kNoUnion{"연맹을 찾을 수 없습니다.. ", "Can't find Guilds."};

} // namespace

// ---- A row ------------------------------------------------------------------------------------------------------

void UnionListViewCell::init()
{
    auto back = ke::Sprite::createWithFrame("bg_union_list.png");
    back->setAnchorPoint({0, 0});
    back->setPosition(0, 0);
    back->setScale(1.63f, 1.5f);
    addChild(back);

    const bool korean = UserData::isKorean();
    auto signup = ke::MenuItemPicture::fromFrames(korean ? "btn_signin_kr_normal.png" : "btn_signin_en_normal.png",
                                                  korean ? "btn_signin_kr_selected.png" : "btn_signin_en_selected.png",
                                                  [this](ke::Node* sender) { OnUnionListButton(sender); });
    signup->setAnchorPoint(Anchor::Right);
    signup->setPosition(1050, 48);
    signup->setScale(1.3f);
    signup_ = signup.get();
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(signup), 0, kSignupTag);
    menu_ = menu.get();
    addChild(std::move(menu), 1, kMenuTag);

    auto name = MakeLabel("", 35, {35, 77}, Anchor::Left);
    name->setColor(kUnionNameColour);
    name_ = name.get();
    addChild(std::move(name), 1, kNameTag);
    auto level = MakeLabel("", 28, {55, 77}, Anchor::Left);
    level_ = level.get();
    addChild(std::move(level), 1, kLevelTag);
    auto master = MakeLabel("", 28, {870, 77}, Anchor::Right);
    master_ = master.get();
    addChild(std::move(master), 1, kMasterTag);
    // The icon goes in before the introduction's back, which shares its tag.
    auto leader = ke::Sprite::createWithFrame("icon_guild_leader.png");
    leader->setPosition(850, 77);
    // The icon is reached through this pointer when it is moved, since its tag does not tell it
    // apart from the introduction's back.
    leaderIcon_ = leader.get();
    addChild(std::move(leader), 1, kLeaderIconTag);
    auto members = MakeLabel("", 28, {870, 35}, Anchor::Right);
    members->setColor(kMembersColour);
    members_ = members.get();
    addChild(std::move(members), 1, kMembersTag);
    auto introBack = ke::Sprite::createWithFrame("union_introduce_bg.png");
    introBack->setAnchorPoint(Anchor::Left);
    introBack->setPosition(25, 35);
    introBack->setScale(1.3f, 1.4f);
    // Depth 0 keeps this back beneath the labels and the menu, which go in at 1.
    addChild(std::move(introBack), 0, kIntroductionBackTag);
    auto introduction = MakeLabel("", 28, {35, 35}, Anchor::Left);
    introduction_ = introduction.get();
    addChild(std::move(introduction), 1, kIntroductionTag);
}

// Keeps its own copy of the item, so the row does not depend on items_ staying as it was. Nothing
// on screen changes until UpdateData runs.
void UnionListViewCell::setItem(const _UnionListItem& item, UnionLayer* owner, UnionListView* list)
{
    item_ = item;
    owner_ = owner;
    list_ = list;
}

void UnionListViewCell::UpdateData()
{
    name_->setString(fmt::sprintf("%s 연맹", item_.name));
    name_->setColor(UnionNameColour(item_));
    members_->setString(fmt::sprintf("%d / %d", item_.nowMember, item_.maxMember));
    // Levels are counted from zero in the data: a level of 0 is shown as "Lv. 1".
    level_->setString(fmt::sprintf("Lv. %d", item_.level + 1));
    // Must follow the setting of the name, whose width decides the place. The name starts at 35,
    // so one 200 wide puts the level at 35 + 200 + 25 = 260.
    level_->setPosition(name_->position().x + name_->contentSize().width + 25, level_->position().y);
    master_->setString(item_.masterName);
    // The master's name ends at 870 and grows to the left, so the icon moves with its width: a
    // name 120 wide puts the icon at 870 - 120 - 15 = 735.
    leaderIcon_->setPosition(master_->position().x - master_->contentSize().width - 15, leaderIcon_->position().y);
    introduction_->setString(item_.introduce);
    signup_->setVisible(true);
    // This call has the last word on the button: an opened of 0 hides and disables it, another
    // value does the opposite. Both cases are set, so a row given a new union does not keep the
    // state of the one before.
    SetEnableButton(item_.opened != 0);
}

void UnionListViewCell::SetEnableButton(bool enabled)
{
    signup_->setVisible(enabled);
    signup_->setEnabled(enabled);
}

void UnionListViewCell::OnUnionListButton(ke::Node*)
{
    // A tap while the owner is busy is dropped, which also leaves its join target unchanged.
    if (!owner_ || owner_->isBusy())
        return;
    const std::string question = UnionJoinQuestion(UserData::getInstance().guildregistprice, UserData::isKorean());
    // Set before the question opens, because the callbacks receive only a node and not the union.
    // They are bound to the owner, so the answer does not need this row.
    owner_->setJoinTarget(item_.index);
    owner_->MessageDialogBoxWithCallback(question, CallWithNode(owner_, &UnionLayer::OnMDUnionSigninButton),
                                         CallWithNode(owner_, &UnionLayer::OnMessageDialogBoxCancelButton));
}

void UnionListViewCell::OnOkButton(ke::Node*)
{
    if (!owner_)
        return;
    owner_->RequestUnionMember(kUnionMemberJoin, item_.index);
    kelvadore::Native::saveAchievementGooglePlay(kUnionAchievement, 1);
}

void UnionListViewCell::OnCancelButton(ke::Node* dialog)
{
    // Removed through its parent, so the row need not know where the dialog was added; a null or
    // detached dialog is ignored.
    if (dialog && dialog->parent())
        dialog->parent()->removeChild(dialog, true);
}

// ---- The browser ------------------------------------------------------------------------------------------------

UnionListView::UnionListView() : ListTable(kCellSize) {}

UnionListView::~UnionListView() = default;

bool UnionListView::initWithLayer(UnionLayer* owner)
{
    if (!initList(owner))
        return false;
    auto message = MakeLabel("", 25, {winSize_.width / 2, winSize_.height / 2 - 80}, Anchor::Centre);
    // The label starts empty; removeUnionListFromList finds it by this tag to fill it.
    addChild(std::move(message), 0, kUnionListMessageTag);
    CreateTableView(kTableSize, kTableOffset);
    return true;
}

void UnionListView::onEnter()
{
    BaseLayer::onEnter();
    setBackEnabled(true);
    // Rows from an earlier visit go before the new request, so they are not shown while it runs.
    // If that request fails the list stays empty.
    items_.clear();
    reloadRows();
    RequestUnionList();
}

void UnionListView::RequestUnionList()
{
    EnableLoadingOnTop();
    ServerCall(protocol::kPageGuildList, "Union").player().send(this, &UnionListView::OnUnionListCompleted);
}

// Shares its handler with RequestUnionList, so the results take the place of the rows shown and
// are not added to them.
void UnionListView::RequestUnionFind(const std::string& keyword)
{
    EnableLoadingOnTop();
    ServerCall(protocol::kPageGuildList, "UnionSearch")
        .player()
        .field("keyword", keyword)
        .send(this, &UnionListView::OnUnionListCompleted);
}

void UnionListView::OnUnionListCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    // The union screen has gone: its rows are not made again without their pictures.
    if (!isRunning() || !response.succeeded || response.body.empty())
        return;
    readUnionList(response.body);
}

void UnionListView::readUnionList(std::string_view text)
{
    const Reply reply = Reply::fromText(text, false);
    if (!reply.answered())
        return;
    // Read before the list is looked at, so a reply without a list of unions still updates the
    // player's data.
    UserData::getInstance().ReadUserDocument(reply.root(), false);
    // No value means the reply held no list, and the present rows stay. An empty list is a value,
    // and clears them.
    std::optional<std::vector<_UnionListItem>> listed = ReadUnionList(reply.root());
    if (!listed)
        return;
    items_ = std::move(*listed);
    reloadRows();
}

void UnionListView::removeUnionListFromList(int index)
{
    // A false result means there is nothing to announce, and the message label keeps its text.
    if (!removeItem(index))
        return;
    if (auto* message = childByTag<ke::Label>(kUnionListMessageTag))
        message->setString(kNoUnion.get());
}

// The reload comes after kReloadDelay and not within this call, so a caller must not expect new
// rows on return.
void UnionListView::reserveUnionListDataUpdate()
{
    reloadRowsAfter(kReloadTimer, kReloadDelay);
}
