/*
 * Shows the members of a union as table rows. A cell builds its labels once in init, takes a
 * member through setItem and lays it out in UpdateData, which can be run again on the same cell
 * for another member. Expelling goes through the owner: the cell leaves the member's index with it
 * and opens a question whose answers are UnionLayer handlers. The table does not read the members
 * from a reply itself; they are put in through addItem, and its own reply handler just redraws the
 * rows.
 */
#include "Classes/union/UMemberListView.h"

#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UnionLayer.h"
#include "Engine/Http.h"

#include <fmt/printf.h>

namespace
{
constexpr ke::Size kTableSize{1083, 398};
constexpr ke::Size kRowSize{1083, 118};
// The table's bottom left, from the window's centre.
constexpr ke::Vec2 kTableOffset{-484, -319};
constexpr ke::Color3 kNameColour{251, 232, 135};
constexpr ke::Color3 kGoldColour{226, 162, 9};
constexpr float kRowLine = 73;
constexpr float kGoldRight = 1040;
constexpr int kGrades = 16;
constexpr float kReloadDelay = 0.3f;
constexpr const char* kReloadTimer = "reserveUMemberListDataUpdate";

constexpr Text kDonationCaption{"기부금 ", "Donation "};
// One call fills either language, so both texts must take the grade's name first and the level
// second.
constexpr Text kGradeLine{"%s  랭크 %d", "%s  Rank. %d"};
constexpr Text kExpelQuestion{"%s 님을 정말 연맹에서 추방하시겠습니까?\n추방하면 기부받은 Gold가 전부 반환됩니다.",
                              "Are you sure you want to expulsion [%s] from Guild?\nIf expulsion all donated gold will "
                              "be return."};
constexpr Text kNoMembers{"연맹을 찾을 수 없습니다. ", "Can't find Guild."};

// The width as drawn, since contentSize leaves the scale out: 200 at a scale of 0.5 counts as 100.
float width(const ke::Node* node)
{
    return node->contentSize().width * node->scaleX();
}
} // namespace

// ---- A row ------------------------------------------------------------------------------------------------------

void UMemberListViewCell::init()
{
    auto back = ke::Sprite::createWithFrame("bg_union_list.png");
    back->setAnchorPoint(Anchor::BottomLeft);
    back->setScale(1.618f, 1.38f);
    addChild(std::move(back), 0);
    // The x values of the name and the last connection are only starting places; UpdateData moves
    // both once it can measure the texts before them.
    name_ = AddLabel(*this, "", 28, {95, kRowLine}, Anchor::Left, kNameColour, 1, kNameTag);
    gradeLine_ = AddLabel(*this, "", 28, {105, kRowLine}, Anchor::Left, ke::kWhite, 1, kGradeLineTag);
    lastConnect_ = AddLabel(*this, "", 22, {205, kRowLine}, Anchor::Left, ke::kWhite, 1, kLastConnectTag);
    auto introBack = ke::Sprite::createWithFrame("union_introduce_bg.png");
    introBack->setAnchorPoint(Anchor::Left);
    introBack->setScale(1.5f, 1.2f);
    introBack->setPosition(105, 32);
    addChild(std::move(introBack), 0);
    introduction_ = AddLabel(*this, "", 25, {120, 32}, Anchor::Left, ke::kWhite, 1, kIntroductionTag);
    gold_ = AddLabel(*this, "", 22, {kGoldRight, kRowLine}, Anchor::Right, kGoldColour, 1, kGoldTag);
    caption_ = AddLabel(*this, "", 25, {880, kRowLine}, Anchor::Right, kGoldColour, 1, kCaptionTag);
    caption_->setString(kDonationCaption.get());
}

// Stores the member without drawing it; the labels keep their old texts until UpdateData runs. The
// cell does not own the owner or the list. A null owner means no expel button.
void UMemberListViewCell::setItem(const _UMemberListItem& item, UnionLayer* owner, UMemberListView* list)
{
    item_ = item;
    owner_ = owner;
    list_ = list;
}

void UMemberListViewCell::UpdateData()
{
    const UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    // A member without an index never counts as the player's own row, whatever its index field
    // holds.
    const bool ownRow = item_.hasIndex() && item_.index == user.useridx;

    gradeLine_->setString(
        fmt::sprintf((korean ? kGradeLine.korean : kGradeLine.english), user.getGradeName(item_.grade), item_.level));

    name_->setString(item_.name);
    ke::Vec2 nameAt = gradeLine_->position() + ke::Vec2{width(gradeLine_) + 35, 0};
    if (item_.isMaster)
    {
        nameAt.x += 25;
        // A cell that already has the icon only moves it. The other branch removes it, so that a
        // cell that showed the master before does not mark an ordinary member.
        auto* icon = childByTag<ke::Sprite>(kLeaderIconTag);
        if (!icon)
        {
            auto made = ke::Sprite::createWithFrame("icon_guild_leader.png");
            made->setScale(0.85f);
            made->setAnchorPoint(Anchor::Right);
            icon = made.get();
            addChild(std::move(made), 1, kLeaderIconTag);
        }
        icon->setPosition(nameAt.x - 10, nameAt.y);
    }
    else
        removeChildByTag(kLeaderIconTag, true);
    name_->setPosition(nameAt);

    const std::string connect = UnionLastConnectText(item_.lastconnect, user.getTime(), ownRow, korean);
    lastConnect_->setString(connect);
    // A lone blank draws nothing, so its place does not matter. Any other text starts 35 after the
    // name, whose new text has been set by now.
    if (connect != " ")
        lastConnect_->setPosition(nameAt + ke::Vec2{width(name_) + 35, 0});

    // Removed before the range test, so that the emblem of the cell's previous member can't stay
    // when the new grade has none.
    removeChildByTag(kGradeIconTag, true);
    // A grade the emblems do not cover shows none rather than a missing picture.
    if (item_.grade >= 1 && item_.grade <= kGrades)
    {
        auto icon = ke::Sprite::createWithFrame(fmt::sprintf("grade%d.png", item_.grade));
        icon->setScale(0.8f);
        icon->setPosition(55, 52);
        addChild(std::move(icon), 1, kGradeIconTag);
    }

    gold_->setString(UnionGoldText(item_.giveCoin));
    gold_->setPosition(kGoldRight, kRowLine);
    // The amount is anchored at its right end and grows to the left, so the caption follows its
    // width: for an amount 120 wide it ends at 1040 - 128 = 912.
    caption_->setPosition(kGoldRight - (width(gold_) + 8), kRowLine);

    introduction_->setString(item_.introduce);

    // The index is required because the expulsion names its target by it.
    SetEnableButton(owner_ && owner_->isMaster() && item_.hasIndex() && !ownRow);
}

void UMemberListViewCell::SetEnableButton(bool enabled)
{
    // The menu is built anew on each call. menu_ is cleared before the early return, so
    // expelMenu() gives null for a row without a button and not a removed menu.
    if (menu_)
        removeChild(menu_, true);
    menu_ = nullptr;
    if (!enabled)
        return;
    const std::string stem = UserData::isKorean() ? "btn_union_exile_kr_" : "btn_union_exile_en_";
    auto button = ke::MenuItemPicture::fromFrames(stem + "normal.png", stem + "selected.png",
                                                  [this](ke::Node* sender) { OnUMemberListButton(sender); });
    button->setAnchorPoint(Anchor::Right);
    button->setPosition(1050, 33);
    auto menu = ke::Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(std::move(button), 0, kExpelTag);
    menu_ = menu.get();
    addChild(std::move(menu), 2, kMenuTag);
}

void UMemberListViewCell::OnUMemberListButton(ke::Node*)
{
    // The busy test has to come before setJoinTarget, so that a press can't change the stored
    // target while the owner is still occupied.
    if (!owner_ || owner_->isBusy() || !item_.hasIndex())
        return;
    // The Ok handler is handed a node and no member, so the index must be with the owner before
    // the question opens.
    owner_->setJoinTarget(item_.index);
    // The name is an argument, never a format.
    owner_->MessageDialogBoxWithCallback(fmt::sprintf(kExpelQuestion.get(), item_.name),
                                         CallWithNode(owner_, &UnionLayer::OnMDUnionForceSignoutButton),
                                         CallWithNode(owner_, &UnionLayer::OnMessageDialogBoxCancelButton));
}

// ---- The table --------------------------------------------------------------------------------------------------

UMemberListView::UMemberListView() : ListTable(kRowSize) {}

UMemberListView::~UMemberListView() = default;

bool UMemberListView::initWithLayer(UnionLayer* owner)
{
    if (!initList(owner))
        return false;
    auto message = ke::Label::create("", kGameFont, 25);
    message->setPosition(winSize_.width / 2, winSize_.height / 2 - 80);
    addChild(std::move(message), 0, kMemberListMessageTag);
    CreateTableView(kTableSize, kTableOffset);
    return true;
}

void UMemberListView::onEnter()
{
    BaseLayer::onEnter();
    // Each entry starts with an empty list, so members have to be added after the view has been
    // entered; those added earlier are dropped here.
    items_.clear();
}

void UMemberListView::RequestUMemberList()
{
    ServerCall(protocol::kPageGuildList, "Union").player().send(this, &UMemberListView::OnUMemberListCompleted);
}

void UMemberListView::RequestUnionFind(const std::string& keyword)
{
    // The keyword goes percent-encoded, so whatever was typed stays one field.
    ServerCall(protocol::kPageGuildList, "UnionSearch")
        .player()
        .field("keyword", keyword)
        .send(this, &UMemberListView::OnUMemberListCompleted);
}

void UMemberListView::OnUMemberListCompleted(const ke::HttpResponse&)
{
    reloadRows();
}

void UMemberListView::removeUMemberListFromList(int index)
{
    if (!removeItem(index))
        return;
    if (auto* message = childByTag<ke::Label>(kMemberListMessageTag))
        message->setString(kNoMembers.get());
}

void UMemberListView::reserveUMemberListDataUpdate()
{
    // Puts the redraw off for a moment, where reloadData does it within the caller's own call.
    reloadRowsAfter(kReloadTimer, kReloadDelay);
}
