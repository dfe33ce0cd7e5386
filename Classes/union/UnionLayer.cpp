// The union scene: what it builds on entering, its three modes, its button table and handlers, the edit box, Back
// and the per-frame step.

#include "Classes/union/UnionLayer.h"

#include "Classes/Bridge/ClientType.h"
#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/UserData.h"
#include "Classes/union/UMemberListView.h"
#include "Engine/Action.h"
#include "Engine/NineSlice.h"

#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
// Frames of these sheets show here too: the gold box, the shop, rank, share and roulette buttons, the check boxes
// and the members' grade emblems.
constexpr const char* kSharedSheets[] = {"Images/hero_manage.plist", "Images/grade_icon.plist"};
constexpr const char* kMusic = "Sound/main_dungeon_1.ogg";
// Layers from back to front: browser 5, menus 10 with the search bar's picture, edit box 11, title
// bar 12, and the pop-ups at kUnionPopupZ, 15, over all of them.
constexpr int kMenuZ = 10;
constexpr int kTopMenuTag = 1;
constexpr int kBrowserLayerZ = 5;
constexpr int kEditBoxZ = 11;
constexpr int kBackgroundColumnTag = 510;
constexpr int kBackgroundWindowTag = 511;
constexpr ke::Color3 kPlaceholderColour{255, 255, 0};

// The music is not played on entering: only the browser plays it, each time it is shown.
constexpr SceneDescription kScene{
    .popupSlotTag = kScenePopupSlotTag,
    .sheet = "Images/union.plist",
    .sharedSheets = kSharedSheets,
    .shop = kStageShopPlace,
    .ranking = kStageBoardsPlace,
    .rankingStartTab = 4,
    .roulette = {kUnionRouletteTag, kUnionPopupZ},
};

// The menus that the button table's groups name.
enum UnionMenu
{
    // The values are indexes into the menus array in CreateButtons, so the order here and the
    // order there must change together. A row of the button table names its menu by one of them.
    kTopMenu,
    kNoUnionMenu,
    kMemberMenu,
    kMasterMenu,
};

constexpr ke::Vec2 kSignupToggleAt{1065, 575};
// Relative to the toggle, not to the screen: the label is added as the toggle's child and moves
// and hides with it.
constexpr ke::Vec2 kSignupLabelAt{65, 25};

constexpr Text kSearchPlaceholder{"검색할 연맹 이름", "Guild name to search"};
constexpr Text kMyIntroPlaceholder{"자기 소개", "Self introduction"};
constexpr Text kIntroPlaceholder{"연맹 소개", "Guild introduction"};
constexpr Text kDissolveQuestion{"정말 연맹을 해산하시겠습니까?\n남은 기부금은 각 연맹원에게 자동 배분되며, 해산된 "
                                 "연맹은 복구할 수 없습니다.",
                                 "Do you really want to break up the Guild?\nThe remaining donation distributed to "
                                 "each federation sources. and the Guild can not be recovered."};
constexpr Text kLeaveQuestion{"정말 연맹에서 탈퇴하시겠습니까?\n탈퇴해도 기부금은 돌려 받을 수 없으며,\n다시 가입을 "
                              "해도 기여도와 기부금 누적액은 초기화가 됩니다.",
                              "Will you really want to withdraw from the Guild? You can't get back the donation,\nand "
                              "donation initialized even though you rejoin. "};
// Both languages need exactly one %s in this text and the next, since ConfirmIntroduction passes
// one argument. With "Hi" typed, the English text ends in "to", a line break and "Hi ?".
constexpr Text kIntroQuestion{"%s\n로 연맹 소개를 변경하시겠습니까?", "Would to change Guild Introduction to \n%s ?"};
constexpr Text kMyIntroQuestion{"%s\n로 자기 소개를 변경하시겠습니까?", "Would to change self Introduction to \n%s ?"};

} // namespace

UnionLayer::UnionLayer() : SceneSkeleton(kScene) {}

// The menus, the search bar and the edit box must exist before a mode is chosen: showGuildList and
// showGuildInfo use them without a null check. A guild number above 0 means the player has a
// union; 0 leads to the browser.
void UnionLayer::buildScene()
{
    CreateGoldBox({{150, kDesignHeight - 40}, 1.2f, 16, {396, kDesignHeight - 40}, 28, 17});
    CreateButtons();
    CreateSearchBar();
    InitBackground(0);

    if (UserData::getInstance().guild > 0)
        showGuildInfo(-1, true);
    else
        showGuildList();
}

// Drops a hold that a request or dialog may still have on the scene when it is left.
void UnionLayer::leavingScene()
{
    SetBusy(false);
}

void UnionLayer::update(float dt)
{
    StepGoldCounter();
    StepRankTimer(dt);
    UpdateBuffTicker();
}

void UnionLayer::refreshFromState()
{
    setTargetGold(static_cast<int>(UserData::getInstance().coin));
}

// ---- What the scene builds --------------------------------------------------------------------------------------

void UnionLayer::InitBackground(int background)
{
    // From 1 up the number picks a single dungeon picture, so 2 loads "Images/dungeon/bg2.png" and
    // the column and window are not added. With 0, which buildScene passes, the scene gets its
    // usual three pictures.
    if (background >= 1)
    {
        addChild(MakePicture(fmt::sprintf("Images/dungeon/bg%d.png", background), {0, kDesignHeight}, Anchor::TopLeft),
                 0);
        return;
    }
    addChild(MakePicture("Images/Back/hero_back.png", {0, kDesignHeight}, Anchor::TopLeft), 0);
    addChild(MakePicture("Images/hero_menu_bg.png", {0, 0}, Anchor::BottomLeft), 0, kBackgroundColumnTag);
    addChild(MakePicture("Images/union_window.png", {kDesignWidth / 2 + 60, 0}, Anchor::Bottom), 0,
             kBackgroundWindowTag);
}

// One row per button: its tag, its handler, the menu it belongs to and how it looks. CreateButtons
// makes the buttons from it and ButtonCallback finds the handler in it by tag, so a new row needs
// no further wiring. Rows that share a tag must share a handler too, because the tag is all that a
// tap brings along.
std::span<const ButtonRow<UnionLayer>> UnionLayer::buttons()
{
    using Row = ButtonRow<UnionLayer>;
    // Static because the returned span only points at the rows; an ordinary local array would be
    // gone by the time a caller walks it.
    static const Row kButtons[] = {
        CloseButtonRow<UnionLayer>(kUnionClose, &UnionLayer::onBack, kTopMenu),
        ShopButtonRow<UnionLayer>(kUnionShop, 439, kTopMenu),
        {.tag = kUnionRank,
         .pressed = &UnionLayer::RankTapped,
         .group = kTopMenu,
         .stem = "rank",
         .at = {kDesignWidth - 145, kDesignHeight - 5},
         .anchor = Anchor::Top,
         .scale = 1.5f,
         .scaleKorean = 1.42f},
        {.tag = kUnionShare,
         .pressed = &UnionLayer::share,
         .group = kTopMenu,
         .stem = "share",
         .at = {kDesignWidth - 255, kDesignHeight - 5},
         .anchor = Anchor::Top,
         .scale = 1.5f},
        {.tag = kUnionRoulette,
         .pressed = &UnionLayer::RouletteBox,
         .group = kTopMenu,
         .normal = "btn_roulette_normal.png",
         .selected = "btn_roulette_normal.png",
         .at = {kDesignWidth - 385, kDesignHeight - 5},
         .anchor = Anchor::Top,
         .scale = 1.2f,
         .scaleKorean = 1.3f},
        {.tag = kUnionFound,
         .pressed = &UnionLayer::UnionMakeBox,
         .group = kNoUnionMenu,
         .stem = "create_union",
         .at = {170, kDesignHeight - 148},
         .anchor = Anchor::Left,
         .scale = 1.2f},
        {.tag = kUnionSearch,
         .pressed = &UnionLayer::SearchTapped,
         .group = kNoUnionMenu,
         .stem = "search",
         .at = {kDesignWidth - 50, kDesignHeight - 148},
         .anchor = Anchor::Right,
         .scale = 1.2f},
        {.tag = kUnionLeave,
         .pressed = &UnionLayer::LeaveTapped,
         .group = kMemberMenu,
         .stem = "union_signout",
         .at = {10, 70},
         .anchor = Anchor::Left},
        {.tag = kUnionDonate,
         .pressed = &UnionLayer::UnionGiveBox,
         .group = kMemberMenu,
         .stem = "union_give",
         .at = {10, 150},
         .anchor = Anchor::Left},
        {.tag = kUnionMyIntro,
         .pressed = &UnionLayer::MyIntroTapped,
         .group = kMemberMenu,
         .stem = "union_myintro",
         .at = {10, 230},
         .anchor = Anchor::Left},
        {.tag = kUnionDungeon,
         .pressed = &UnionLayer::openDungeonLayer,
         .group = kMemberMenu,
         .stem = "guilddungeon",
         .at = {10, 310},
         .anchor = Anchor::Left},
        {.tag = kUnionIntro,
         .pressed = &UnionLayer::IntroTapped,
         .group = kMasterMenu,
         .stem = "union_intro",
         .at = {1220, 502},
         .anchor = Anchor::Right,
         .scaleY = 0.9f},
        {.tag = kUnionLevel,
         .pressed = &UnionLayer::UnionLevelBox,
         .group = kMasterMenu,
         .stem = "guildlevel",
         .at = {10, 550},
         .anchor = Anchor::Left},
        {.tag = kUnionBuff,
         .pressed = &UnionLayer::UnionBuffBox,
         .group = kMasterMenu,
         .stem = "union_buff",
         .at = {10, 470},
         .anchor = Anchor::Left},
        // Drawn over the member's leave button, which it hides; pressing either asks the same.
        {.tag = kUnionLeave,
         .pressed = &UnionLayer::LeaveTapped,
         .group = kMasterMenu,
         .stem = "union_dissmiss",
         .at = {10, 73},
         .anchor = Anchor::Left},
    };
    return kButtons;
}

// Makes the four menus, fills them from the button table and adds the sign-up check box by hand,
// as it is a toggle and has no row. Each button reports to ButtonCallback, which tells them apart
// by the tag given on adding.
void UnionLayer::CreateButtons()
{
    const bool korean = UserData::isKorean();
    const bool roulette = UserData::getInstance().rouletteenable;
    const auto tapped = [this](ke::Node* item) { ButtonCallback(item); };

    // Has to come before the menus array below, which takes the top menu from menu().
    CreateMenu(kMenuZ, kTopMenuTag);
    const auto makeMenu = [this]
    {
        auto menu = ke::Menu::create();
        menu->setPosition(0, 0);
        ke::Menu* made = menu.get();
        addChild(std::move(menu), kMenuZ);
        return made;
    };
    noUnionMenu_ = makeMenu();
    memberMenu_ = makeMenu();
    masterMenu_ = makeMenu();
    // Indexed by UnionMenu, so kTopMenu, 0, must be menu() and kMasterMenu, 3, must be
    // masterMenu_.
    ke::Menu* const menus[] = {menu(), noUnionMenu_, memberMenu_, masterMenu_};

    for (const ButtonRow<UnionLayer>& row : buttons())
    {
        // With the roulette switched off for this player the button is never made; its row stays
        // in the table but nothing can send its tag.
        if (row.tag == kUnionRoulette && !roulette)
            continue;
        menus[row.group]->addItem(MakeRowButton(row, korean, tapped), 0, row.tag);
    }

    // The order in the toggle gives the indexes: checked is 0 and unchecked is 1, the reverse of
    // what a yes-or-no reading suggests. RefreshSignupToggle relies on it.
    auto checked = ke::MenuItemPicture::fromFrames("cb_checked.png", "", nullptr);
    auto unchecked = ke::MenuItemPicture::fromFrames("cb_normal.png", "", nullptr);
    checked->setScale(0.9f);
    unchecked->setScale(0.9f);
    auto toggle = ke::MenuItemToggle::create({checked, unchecked}, tapped);
    toggle->setAnchorPoint(Anchor::Left);
    toggle->setPosition(kSignupToggleAt);
    auto label = ke::Label::create(kSignupCaptionAtStart.get(), kGameFont, 22);
    label->setAnchorPoint(Anchor::Left);
    label->setPosition(kSignupLabelAt);
    signupLabel_ = label.get();
    toggle->addChild(std::move(label));
    // No list reply has said yet whether the union takes sign-ups.
    toggle->setSelectedIndex(1);
    signupToggle_ = toggle.get();
    // In the master's menu, so the check box appears and disappears with the other master buttons.
    masterMenu_->addItem(std::move(toggle), 0, kUnionSignup);
}

// The bar is only a picture, one layer below the edit box that takes the text. That one box also
// serves both introductions later; its tag says which of the three texts it holds at the moment.
void UnionLayer::CreateSearchBar()
{
    auto bar = ke::Sprite::createWithFrame("search_bar.png");
    bar->setScale(1.3f);
    bar->setPosition(kDesignWidth / 2 + 180, kDesignHeight - 150);
    searchBar_ = bar.get();
    addChild(std::move(bar), kEditBoxZ - 1);

    auto box = ke::EditBox::create({450, 70}, ke::NineSlice::createWithFrame("search_bar_empty.png"));
    box->setPosition(kDesignWidth / 2 + 180, kDesignHeight - 148);
    box->setFont(kGameFont, 24);
    box->setFontColor(ke::kWhite);
    box->setPlaceholderColor(kPlaceholderColour);
    box->setPlaceholder(kSearchPlaceholder.get());
    box->setMaxLength(50);
    box->setInputFlag(ke::InputFlag::CapitalSentences);
    box->setReturnKey(ke::ReturnKey::Done);
    box->setDelegate(this);
    editBox_ = box.get();
    addChild(std::move(box), kEditBoxZ, kUnionSearchBoxTag);
}

// Brings box and caption in line with myUnion_.opened: 1 selects index 0, checked, with the
// caption for open sign-ups, and 0 selects index 1, unchecked, with the other caption.
void UnionLayer::RefreshSignupToggle()
{
    const bool open = myUnion_.opened > 0;
    if (signupToggle_)
        signupToggle_->setSelectedIndex(myUnion_.opened == 0 ? 1 : 0);
    if (signupLabel_)
        signupLabel_->setString(UnionSignupText(open).get());
}

// ---- Modes ------------------------------------------------------------------------------------------------------

void UnionLayer::showGuildList()
{
    // Returning here from a member mode, the edit box may still carry an introduction's text,
    // placeholder and tag. All three are put back to the search's, or the next typed keyword would
    // be taken for a new introduction by textChanged.
    noUnionMenu_->setVisible(true);
    searchBar_->setVisible(true);
    editBox_->setString("");
    editBox_->setPlaceholder(kSearchPlaceholder.get());
    editBox_->setTag(kUnionSearchBoxTag);
    editBox_->setVisible(true);
    memberMenu_->setVisible(false);
    masterMenu_->setVisible(false);
    SoundManager::sharedManager().PlayBackgroundMusic(kMusic, true);
    // The layer and its frame are made on the first showing only and later just hidden and shown.
    // The browser inside is checked for separately, so one that has been removed is added again.
    if (!browserLayer_)
    {
        auto layer = ke::Node::make<ke::Layer>();
        layer->setPosition(0, 0);
        auto frame = ke::Sprite::createWithFrame("union_frame2.png");
        frame->setAnchorPoint(Anchor::BottomLeft);
        frame->setPosition(150, kDesignHeight - 195);
        frame->setScale(1.5f);
        layer->addChild(std::move(frame));
        browserLayer_ = layer.get();
        addChild(std::move(layer), kBrowserLayerZ);
    }
    if (!browserLayer_->childByTag(kUnionBrowserTag))
        AddBrowser();
    if (infoPanel_)
        infoPanel_->setVisible(false);
    browserLayer_->setVisible(true);
    // The browser mode sends no list request here, so the hold is released at once.
    SetBusy(false);
}

// Switches to the own union's panel, building it on the first call and then asking for fresh data.
// The panel stands before the request goes out, so its labels exist when the reply is read.
void UnionLayer::showGuildInfo(int guildIndex, bool)
{
    searchBar_->setVisible(false);
    editBox_->setVisible(false);
    noUnionMenu_->setVisible(false);
    memberMenu_->setVisible(true);
    // Uses the value known before the request below. On entering the scene that is still false, so
    // the master's buttons start hidden.
    masterMenu_->setVisible(master);
    if (browserLayer_)
        browserLayer_->setVisible(false);
    if (infoPanel_)
        infoPanel_->setVisible(true);
    else
        BuildInfoPanel();
    RequestUnionList(guildIndex);
}

// The same test as in buildScene, for use once an action may have changed UserData: a player who
// has just left the union has guild 0 and lands in the browser, one who has just joined sees the
// panel.
void UnionLayer::ChooseMode()
{
    if (UserData::getInstance().guild > 0)
        showGuildInfo(-1, false);
    else
        showGuildList();
}

// ---- Taps -------------------------------------------------------------------------------------------------------

void UnionLayer::ButtonCallback(ke::Node* sender)
{
    if (!sender)
        return;
    const int tag = sender->tag();
    // Close is Back, which has gates of its own.
    if (busy && tag != kUnionClose)
        return;
    // What the switch below handles are the tags without a row: the sign-up toggle and the two web
    // pages.
    if (PressRow(*this, buttons(), tag))
        return;
    switch (tag)
    {
    case kUnionSignup:
        // What the server last said decides, whatever the box shows after the tap.
        RequestUnionManage(myUnion_.opened > 0 ? kUnionManageCloseSignup : kUnionManageOpenSignup);
        // The tap has already flipped the box, so it is set back to the last known state until a
        // reply changes it. With opened at 1, the close request goes out and the box shows checked
        // again.
        RefreshSignupToggle();
        return;
    case kUnionSocialPage:
    case kUnionCommunityPage:
        return Native::openWebbrowser(tag == kUnionSocialPage ? kelvadore::settings().socialPage
                                                              : kelvadore::settings().communityPage);
    default:
        return;
    }
}

void UnionLayer::RankTapped()
{
    // Clears the flag that BackAction tests before the ranking is opened, so a value left from
    // earlier does not carry over.
    popupOpen = false;
    RankingCallback();
}

void UnionLayer::SearchTapped()
{
    // The keyword goes to the browser inside the browser layer; without one there is nothing to
    // search, and the tap does nothing.
    if (editBox_ && browserLayer_ && browserLayer_->childByTag(kUnionBrowserTag))
        SearchBrowser(editBox_->string());
}

void UnionLayer::LeaveTapped()
{
    // The leave and dissolve buttons arrive with the same tag, so the master flag, not the button,
    // decides which question is asked and which request a confirmation leads to.
    if (master)
        return MessageDialogBoxWithCallback(kDissolveQuestion.get(),
                                            CallWithNode(this, &UnionLayer::OnMDUniondismissButton),
                                            CallWithNode(this, &UnionLayer::OnMessageDialogBoxOkButton));
    MessageDialogBoxWithCallback(kLeaveQuestion.get(), CallWithNode(this, &UnionLayer::OnMDUnionSignOutButton),
                                 CallWithNode(this, &UnionLayer::OnMessageDialogBoxOkButton));
}

void UnionLayer::MyIntroTapped()
{
    OpenEditBox(kUnionMyIntroBoxTag, kMyIntroPlaceholder, UserData::getInstance().introduce);
}

void UnionLayer::IntroTapped()
{
    OpenEditBox(kUnionIntroBoxTag, kIntroPlaceholder, myUnion_.introduce);
}

// Borrows the search's edit box for an introduction. showGuildInfo has hidden it and it stays
// hidden; only its text entry opens, starting from the present text. The tag must be set before
// openEntry, since textChanged goes by it.
void UnionLayer::OpenEditBox(int tag, const Text& placeholder, const std::string& text)
{
    if (!editBox_)
        return;
    editBox_->setPlaceholder(placeholder.get());
    editBox_->setString(text);
    editBox_->setTag(tag);
    editBox_->openEntry();
}

void UnionLayer::textChanged(ke::EditBox& box, const std::string& text)
{
    // A changed search text falls through here: a search starts from its button, not from typing.
    if (box.tag() == kUnionIntroBoxTag || box.tag() == kUnionMyIntroBoxTag)
        ConfirmIntroduction(box.tag(), text);
}

void UnionLayer::ConfirmIntroduction(int tag, const std::string& text)
{
    const bool union_ = tag == kUnionIntroBoxTag;
    // The typed text is an argument, never a format: a "%s" in it stays as typed.
    const std::string question = fmt::sprintf((union_ ? kIntroQuestion : kMyIntroQuestion).get(), text);
    // Nothing is sent yet. The handlers receive the dialog's node and not the text, so the tag,
    // through union_, has to pick the right one here.
    MessageDialogBoxWithCallback(question,
                                 union_ ? CallWithNode(this, &UnionLayer::OnMDUnionChangeGIntroButton)
                                        : CallWithNode(this, &UnionLayer::OnMDUnionChangeMyIntroButton),
                                 CallWithNode(this, &UnionLayer::OnMessageDialogBoxOkButton));
}

void UnionLayer::share()
{
    const char* slogan =
        UserData::isKorean() ? "연맹으로 뭉쳐라! 브라스마로!\n " : "Converge with Guild! Brassmarrow!\n ";
    Native::shareWith(std::string(slogan) + kelvadore::shareStoreLink(Native::GetClientType()));
}

// The bar starts fully transparent and takes 0.3 + 1.2 + 0.3 = 1.8 seconds in all, after which
// endEffect_open removes it. The text is the bar's child, placed in the bar's own coordinates, so
// it is removed along with it.
void UnionLayer::showTitle(const std::string& text)
{
    auto bar = ke::Sprite::create("Images/Unionbg/Unionbar.png");
    bar->setPosition(kDesignWidth / 2, kDesignHeight / 2);
    bar->setOpacity(0);
    auto label = ke::Label::create(text, kGameFont, 48);
    label->setPosition(bar->contentSize().width / 2, bar->contentSize().height / 2);
    bar->addChild(std::move(label));
    bar->run(ke::sequence(ke::fadeIn(0.3f), ke::wait(1.2f), ke::fadeOut(0.3f),
                          ke::callN([this](ke::Node* node) { endEffect_open(node); })));
    addChild(std::move(bar), kEditBoxZ + 1);
}

void UnionLayer::endEffect_open(ke::Node* bar)
{
    if (bar)
        bar->removeFromParent(true);
}

// ---- Leaving ----------------------------------------------------------------------------------------------------

void UnionLayer::BackAction()
{
    // An open pop-up keeps Back from leaving the scene; CloseCallback clears the flag.
    if (popupOpen)
        return;
    // Cleared so that a flag set by an earlier trip through openDungeonLayer does not outlast
    // leaving for the main menu.
    UserData::getInstance().guildDungeonEntry = false;
    leaveFor(kSceneMainMenu);
}

void UnionLayer::openDungeonLayer()
{
    // Set before leaving, because the dungeon scene can learn only from UserData that it was
    // entered from the union.
    UserData::getInstance().guildDungeonEntry = true;
    leaveFor(kSceneDungeon);
}

void UnionLayer::OnToMainmenuButton(ke::Node*)
{
    leaveFor(kSceneMainMenu);
}
