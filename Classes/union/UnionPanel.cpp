// The own union's panel: built once, filled from each list reply that carries the union and its members, and its
// buff ticker stepped every frame.

#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UMemberListView.h"
#include "Classes/union/UnionLayer.h"

#include <cmath>
#include <fmt/printf.h>

namespace
{
constexpr ke::Vec2 kPanelAt{160, 0};
constexpr int kPanelZ = 5;
constexpr int kLabelZ = 11;
constexpr int kMemberListZ = 4;
constexpr ke::Color3 kMasterColour{251, 232, 135};
constexpr ke::Color3 kGoldColour{226, 162, 9};
constexpr float kTitleLine = 575;
constexpr float kStatsLine = 540;
// Right edge of the member count for an ordinary member. A master's count ends at
// kCountRightOfMaster instead, 165 units further left.
constexpr float kCountRightOfMember = 1060;
constexpr float kCountRightOfMaster = 895;
constexpr float kDonationsRight = 1060;

constexpr Text kUnionName{"%s 연맹", "%s Guild"};
constexpr Text kMasterName{"맹주 : %s", "Master : %s"};
constexpr Text kLevel{"연맹Lv. %d", "Guild Lv. %d"};
constexpr Text kPoints{"연맹P. %d", "Guild P. %d"};
constexpr Text kDonationsCaption{"기부금 ", "Donations "};

// Adds a fixed piece of decoration. No pointer comes back, so a sprite that must move later, such
// as the leader icon, is built by hand in BuildInfoPanel.
void addFrame(ke::Node& parent, const char* frame, ke::Vec2 scale, ke::Vec2 anchor, ke::Vec2 at, int z)
{
    auto sprite = ke::Sprite::createWithFrame(frame);
    sprite->setScale(scale.x, scale.y);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent.addChild(std::move(sprite), z);
}

// Drawn width of a node: the content size takes no account of scale, so it is multiplied in. Only
// the node's own scale counts, not its parents'. For a label, call it after setString, or it
// measures the old text.
float width(const ke::Node* node)
{
    return node->contentSize().width * node->scaleX();
}
} // namespace

// Finds the list by tag at each call instead of keeping a pointer. Null means that the panel is
// not built yet or that the list failed to initialise, and callers must allow for both.
UMemberListView* UnionLayer::memberList() const
{
    return infoPanel_ ? infoPanel_->childByTag<UMemberListView>(kUnionMemberListTag) : nullptr;
}

// Builds the panel with empty texts. Many of the label positions given here are only starting
// places, as ShowMyUnion moves them once the width of the real text is known.
void UnionLayer::BuildInfoPanel()
{
    auto panel = ke::Node::make<ke::Layer>();
    panel->setPosition(kPanelAt);
    ke::Node& p = *panel;

    addFrame(p, "bg_myguild_info.png", {1.509f, 1.25f}, Anchor::TopLeft, {-4, 610}, 0);
    addFrame(p, "union_frame2.png", {1.5f, 1.5f}, Anchor::BottomLeft, {-10, 435}, 0);
    auto members = ke::Node::make<UMemberListView>();
    if (members->initWithLayer(this))
    {
        members->SetCloseCallback(this, &UnionLayer::CloseCallback);
        members->SetChangedCallback(this, &UnionLayer::OnUserDataChangedCallback);
        // Cancels the panel's own shift of 160, so the list lies at x 0 of the scene while still
        // being a child of the panel.
        members->setPosition(-kPanelAt.x, 0);
        p.addChild(std::move(members), kMemberListZ, kUnionMemberListTag);
    }

    nameLabel_ = AddLabel(p, "", 30, {20, kTitleLine}, Anchor::Left, ke::kWhite, kLabelZ);
    auto leader = ke::Sprite::createWithFrame("icon_guild_leader.png");
    leader->setAnchorPoint(Anchor::Right);
    leader->setPosition(1055, 577);
    leaderIcon_ = leader.get();
    p.addChild(std::move(leader), 11);
    masterLabel_ = AddLabel(p, "", 25, {1060, kTitleLine}, Anchor::Left, kMasterColour, kLabelZ);
    memberCountLabel_ = AddLabel(p, "", 28, {kCountRightOfMember, kTitleLine}, Anchor::Right, ke::kWhite, kLabelZ);
    addFrame(p, "union_introduce_bg.png", {1.7f, 1.1f}, Anchor::Left, {10, 500}, 10);
    introLabel_ = AddLabel(p, "", 22, {20, 500}, Anchor::Left, ke::kWhite, kLabelZ);
    addFrame(p, "union_introduce_bg.png", {2.02f, 1.1f}, Anchor::Left, {10, 465}, 10);
    tickerLabel_ = AddLabel(p, "", 22, {20, 465}, Anchor::Left, ke::kWhite, kLabelZ);
    levelLabel_ = AddLabel(p, "", 24, {20, kStatsLine}, Anchor::Left, ke::kWhite, kLabelZ);
    pointLabel_ = AddLabel(p, "", 24, {160, kStatsLine}, Anchor::Left, ke::kWhite, kLabelZ);
    rankLabel_ = AddLabel(p, "", 24, {280, kStatsLine}, Anchor::Left, ke::kWhite, kLabelZ);
    donationCaption_ = AddLabel(p, "", 24, {750, kStatsLine}, Anchor::Right, ke::kWhite, kLabelZ);
    donationCaption_->setString(kDonationsCaption.get());
    donationLabel_ = AddLabel(p, "", 24, {800, kStatsLine}, Anchor::Right, kGoldColour, kLabelZ);

    // Taken before the move, which hands ownership to the scene. A non-null infoPanel_ is also
    // what ShowMyUnion and memberList take as the sign that the labels and the list can be
    // reached.
    infoPanel_ = panel.get();
    addChild(std::move(panel), kPanelZ);
}

// Fills the panel from a list reply. The unions are read before the members because the own
// union's entry supplies masterId, which every member row is then read against. It stays -1 when
// no entry is the player's own.
void UnionLayer::ReadUnionReply(protocol::JsonView guilds, protocol::JsonView members)
{
    UserData& user = UserData::getInstance();
    int masterId = -1;
    for (const protocol::JsonView entry : guilds)
    {
        // The array may hold other unions too; only an entry marked with myguild 1 describes the
        // player's. A missing mark reads as 0 and is skipped.
        if (entry["myguild"].toInt().value_or(0) != 1)
            continue;
        bool hasMaster = false;
        ReadMyUnion(entry, user.useridx, myUnion_, masterId, hasMaster);
        master = myUnion_.isMaster;
        // The menu changes only when ReadMyUnion reports hasMaster. Otherwise it keeps the
        // visibility it had.
        if (hasMaster)
            masterMenu_->setVisible(master);
        rankLine_ = ReadUnionRankLine(entry);
        ShowMyUnion(rankLine_);
    }

    // Leaving before clearItems keeps the old rows when the reply has no member array. An array
    // that is present but empty does clear the list.
    if (!members.isArray())
        return;
    UMemberListView* list = memberList();
    if (list)
        list->clearItems();
    for (const protocol::JsonView entry : members)
    {
        _UMemberListItem member = ReadUnionMember(entry, masterId);
        // The player's own row also refreshes the introduction held in the user data, but only if
        // the entry carries that text, so a reply without it does not wipe the stored one. This
        // happens even when there is no list to fill, and before member is moved away.
        if (member.hasIndex() && member.index == user.useridx && entry["introduce"].toString())
            user.introduce = member.introduce;
        if (list)
            list->addItem(std::move(member));
    }
    if (list)
        list->reloadData();
}

// Writes myUnion_ and the rank into the labels. Each text is set before its width is measured,
// because the neighbouring pieces are placed from that width; swapping those steps would lay them
// out for the previous union's text.
void UnionLayer::ShowMyUnion(const UnionRankLine& rank)
{
    if (!infoPanel_)
        return;
    const bool korean = UserData::isKorean();
    const _MyUnionInfo& u = myUnion_;

    nameLabel_->setString(fmt::sprintf(kUnionName.get(), u.name));
    masterLabel_->setString(fmt::sprintf(kMasterName.get(), u.masterName));
    // The master's name follows the union's name. With a name 200 wide the label starts at 280 and
    // the icon, anchored at its right edge, ends just before it at 273.
    masterLabel_->setPosition(width(nameLabel_) + 80, kTitleLine);
    leaderIcon_->setPosition(width(nameLabel_) + 73, 572);

    memberCountLabel_->setString(UnionMemberCountText(u, master, korean));
    memberCountLabel_->setPosition(master ? kCountRightOfMaster : kCountRightOfMember, kTitleLine);
    RefreshSignupToggle();

    // Levels are stored from 0 and shown from 1: a stored 4 reads "Guild Lv. 5".
    levelLabel_->setString(fmt::sprintf(kLevel.get(), u.level + 1));
    pointLabel_->setString(fmt::sprintf(kPoints.get(), u.point));
    if (const std::string line = UnionRankText(rank, korean); !line.empty())
    {
        rankLabel_->setString(line);
        // The rank goes 30 past the end of the points, so it shifts as they gain digits: points
        // starting at 160 and 90 wide put it at 280.
        rankLabel_->setPosition(pointLabel_->position().x + width(pointLabel_) + 30, kStatsLine);
    }

    introLabel_->setString(u.introduce);
    donationLabel_->setString(UnionGoldText(u.stCoin));
    donationLabel_->setPosition(kDonationsRight, kStatsLine);
    donationLabel_->setVisible(true);
    // The amount is right-aligned at 1060, and its caption ends 20 before the amount begins. The
    // result is cut to a whole unit: an amount 101.5 wide gives 938.5, so 938.
    donationCaption_->setPosition(std::trunc(kDonationsRight - (width(donationLabel_) + 20)), kStatsLine);
}

void UnionLayer::UpdateBuffTicker()
{
    if (!tickerLabel_)
        return;
    const std::string text =
        UnionBuffTickerText(myUnion_.buffs, UserData::getInstance().getTime(), UserData::isKorean());
    // This runs every frame while the text changes far less often, so the label is touched only
    // when the text differs.
    if (text != tickerLabel_->string())
        tickerLabel_->setString(text);
}
