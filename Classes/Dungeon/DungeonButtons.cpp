// The dungeon scene's buttons: the table of those it builds, what each does, and which mode shows them.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/TableButton.h"
#include "Classes/Shop/ShopRules.h"
#include "Classes/State/UserData.h"

using kelvadore::Native;

namespace
{
// Which mode shows a button; the shop shows in both.
enum ButtonMode
{
    // A row carries one of these in its group field, and showModeButtons() compares it with the
    // mode. The dungeon-only toggle has no row, so it carries none.
    kInList = 1,
    kInDungeon,
    kInBoth,
};

// One row drives three things: CreateButtons() builds the item from it, PressRow() finds the
// handler by its tag, and showModeButtons() reads its group. A new table button therefore needs a
// tag of its own and a group, but no case in ButtonCallback().
constexpr ButtonRow<DungeonLayer> kButtons[] = {
    CloseButtonRow<DungeonLayer>(kDungeonClose, &DungeonLayer::onBack, kInList),
    ShopButtonRow<DungeonLayer>(kDungeonShop, 439, kInBoth),
    {.tag = kDungeonRank,
     .pressed = &DungeonLayer::RankingCallback,
     .click = ButtonClick::Plain,
     .group = kInList,
     .stem = "rank",
     .at = {kDesignWidth - 160, kDesignHeight - 5},
     .anchor = Anchor::Top,
     .scale = 1.5f,
     .scaleKorean = 1.42f},
    {.tag = kDungeonShare,
     .pressed = &DungeonLayer::share,
     .group = kInList,
     .stem = "share",
     .at = {kDesignWidth - 270, kDesignHeight - 5},
     .anchor = Anchor::Top,
     .scale = 1.5f},
    {.tag = kDungeonAchievements,
     .pressed = &DungeonLayer::OpenAchievements,
     .group = kInList,
     .normal = "btn_google_normal.png",
     .selected = "btn_google_normal.png",
     .at = {kDesignWidth - 390, kDesignHeight - 5},
     .anchor = Anchor::Top},
    {.tag = kDungeonPause,
     .pressed = &DungeonLayer::onBack,
     .group = kInDungeon,
     .stem = "pause",
     .at = {kDesignWidth - 20, 20},
     .anchor = Anchor::BottomRight,
     .scale = 1.6f},
    {.tag = kDungeonHeal,
     .pressed = &DungeonLayer::DungeonHeal,
     .group = kInDungeon,
     .stem = "battleheal",
     .at = {kDesignWidth / 3, 20},
     .anchor = Anchor::BottomLeft,
     .scale = 1.6f},
};
} // namespace

void DungeonLayer::CreateButtons()
{
    const UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    // The handler holds the bare layer pointer, so it may run only while the layer is alive.
    const auto tapped = [this](ke::Node* item) { ButtonCallback(item); };
    for (const ButtonRow<DungeonLayer>& row : kButtons)
    {
        // With the flag off the item is never added. Later calls of setButtonShown() for its tag
        // find no node and do nothing.
        if (row.tag == kDungeonAchievements && !user.rouletteenable)
            continue;
        menu()->addItem(MakeRowButton(row, korean, tapped), 0, row.tag);
    }

    // The order in the toggle's list gives the meaning of its index: 0 is checked, 1 is unchecked.
    // ButtonCallback() reads it back the same way, so the two must change together.
    auto checked = ke::MenuItemPicture::fromFrames("cb_checked.png", "", nullptr);
    auto unchecked = ke::MenuItemPicture::fromFrames("cb_normal.png", "", nullptr);
    auto toggle = ke::MenuItemToggle::create({checked, unchecked}, tapped);
    toggle->setSelectedIndex(autoHeal ? 0 : 1);
    toggle->setAnchorPoint(Anchor::Bottom);
    toggle->setPosition(kDesignWidth / 2 + 15, 30);
    auto label = ke::Label::create(AutoHealText(autoHealsLeft), kGameFont, 36);
    label->setAnchorPoint(Anchor::BottomLeft);
    label->setPosition(70, 10);
    // autoHealLabel and autoHealSwitch are plain pointers that own nothing; the label hangs under
    // the toggle, and the toggle under the menu.
    autoHealLabel = label.get();
    toggle->addChild(label);
    autoHealSwitch = toggle.get();
    menu()->addItem(toggle, 0, kDungeonAutoHeal);
}

// Gives null before there is a menu as well as for a tag that was not built, so callers have to
// test the result.
ke::Node* DungeonLayer::button(int tag) const
{
    return menu() ? menu()->childByTag(tag) : nullptr;
}

void DungeonLayer::setButtonShown(int tag, bool shown)
{
    if (ke::Node* item = button(tag))
        item->setVisible(shown);
}

void DungeonLayer::showModeButtons(bool inDungeon)
{
    // In the list (inDungeon false) a kInList row gives false == false and is shown, while a
    // kInDungeon row gives true == false and is hidden. The auto-heal toggle is not in the table
    // and needs its own call below.
    for (const ButtonRow<DungeonLayer>& row : kButtons)
        setButtonShown(row.tag, row.group == kInBoth || (row.group == kInDungeon) == inDungeon);
    setButtonShown(kDungeonAutoHeal, inDungeon);
}

// ---- Pressing them ----------------------------------------------------------------------------------------------

void DungeonLayer::ButtonCallback(ke::Node* sender)
{
    if (!sender)
        return;
    const int tag = sender->tag();
    // Other tags are dropped while busy is set. Pause runs the same onBack() as close but is not
    // named here, so it waits.
    const bool answersWhileBusy =
        tag == kDungeonClose || tag == kDungeonAutoplayOn || tag == kDungeonAutoplayOff || tag == kDungeonAutoHeal;
    if (busy && !answersWhileBusy)
        return;
    // The table gets the first try; the switch below sees only the tags it did not handle.
    if (PressRow<DungeonLayer>(*this, kButtons, tag))
        return;
    switch (tag)
    {
    case kDungeonExplore:
        // The flag outlives this walk: endEffect_dead() reads it to walk on after a monster has
        // gone.
        autoExplore = true;
        return RequestDungeonWalk(true);
    case kDungeonAttack:
        return doAttackByTouch();
    case kDungeonAutoplayOn:
        return autoplayEnable();
    case kDungeonSocialPage:
    case kDungeonCommunityPage:
        return Native::openWebbrowser(tag == kDungeonSocialPage ? kelvadore::settings().socialPage
                                                                : kelvadore::settings().communityPage);
    case kDungeonAutoHeal:
        // The layer keeps a bool for the switch, while UserData keeps the 0 or 1 that is sent with
        // each battle request, so both are set here.
        autoHeal = autoHealSwitch && autoHealSwitch->selectedIndex() == 0;
        UserData::getInstance().autoheal = autoHeal ? 1 : 0;
        return;
    case kDungeonShopPurchase:
        return BuyInCoinShop(kMonthlyPassCoins, kMonthlyPassPrice);
    default:
        return;
    }
}

void DungeonLayer::OpenAchievements()
{
    Native::openGooglePlayAchievement();
}

void DungeonLayer::share()
{
    Native::shareWith(ShareText(UserData::isKorean(), Native::GetClientType()));
}
