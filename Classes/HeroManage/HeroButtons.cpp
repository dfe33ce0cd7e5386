// The main menu's buttons: the bar's table, building it, and what each button does when pressed.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/Settings.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/LoadingScene.h"
#include "Classes/Kit/TableButton.h"
#include "Classes/Shop/ShopRules.h"
#include "Classes/State/UserData.h"

#include <fmt/printf.h>

using kelvadore::Native;

namespace
{
// Which players see a button of the bar.
enum Shown : int
{
    kShownAlways,
    kShownGatePieces, // gate_ending 0
    kShownMissions,   // any other gate_ending
    kShownUnion,      // guildenable
    kShownRoulette,   // rouletteenable
    kShownKoreanOnly,
    // Not on the bar: the skill box, built with the item slots, and the tags that no button of this build carries.
    kNotOnTheBar,
};

// The table and the menu work with plain integer tags, so the enum is converted in this one place.
constexpr int tagOf(MenuTag tag)
{
    return static_cast<int>(tag);
}

// Used twice: CreateHeroMenu picks the rows to build by their group, and MenuCallback finds the
// method to run by tag. A row marked kNotOnTheBar therefore gets no button here, but a menu item
// with its tag made elsewhere still reaches its method.
constexpr ButtonRow<HeroLayer> kButtons[] = {
    {.tag = tagOf(MenuTag::Settings),
     .pressed = &HeroLayer::openSettings,
     .click = ButtonClick::Vibrating,
     .stem = "option",
     .at = {kDesignWidth - 20, kDesignHeight - 5},
     .anchor = Anchor::TopRight,
     .scale = 1.5f},
    {.tag = tagOf(MenuTag::Mail),
     .pressed = &HeroLayer::PostBox,
     .click = ButtonClick::Vibrating,
     .stem = "post",
     .at = {kDesignWidth - 240, kDesignHeight - 5},
     .anchor = Anchor::TopRight,
     .scale = 1.5f},
    {.tag = tagOf(MenuTag::GatePieces),
     .pressed = &HeroLayer::GateBox,
     .click = ButtonClick::Vibrating,
     .group = kShownGatePieces,
     .normal = "btn_gatepiece_normal.png",
     .selected = "btn_gatepiece_selected.png",
     .normalEn = "btn_mis_en_normal.png",
     .selectedEn = "btn_mis_en_selected.png",
     .at = {kDesignWidth - 350, kDesignHeight - 5},
     .anchor = Anchor::TopRight,
     .scale = 1.5f},
    {.tag = tagOf(MenuTag::Missions),
     .pressed = &HeroLayer::MissionBox,
     .click = ButtonClick::Vibrating,
     .group = kShownMissions,
     .stem = "mis",
     .at = {kDesignWidth - 350, kDesignHeight - 5},
     .anchor = Anchor::TopRight,
     .scale = 1.5f},
    {.tag = tagOf(MenuTag::Union),
     .pressed = &HeroLayer::openUnionLayer,
     .group = kShownUnion,
     .stem = "guild",
     .at = {kDesignWidth - 490, kDesignHeight - 5},
     .anchor = Anchor::Top,
     .scale = 1.5f},
    {.tag = tagOf(MenuTag::Roulette),
     .pressed = &HeroLayer::RouletteBox,
     .group = kShownRoulette,
     .normal = "btn_roulette_normal.png",
     .selected = "btn_roulette_normal.png",
     .at = {kDesignWidth - 590, kDesignHeight - 15},
     .anchor = Anchor::Top,
     .scale = 1.15f},
    {.tag = tagOf(MenuTag::Ranking),
     .pressed = &HeroLayer::RankingCallback,
     .click = ButtonClick::Vibrating,
     .stem = "rank",
     .at = {kDesignWidth - 165, kDesignHeight - 5},
     .anchor = Anchor::Top,
     .scale = 1.5f},
    {.tag = tagOf(MenuTag::Shop),
     .pressed = &HeroLayer::CoinShopCallback,
     .normal = "btn_shop_normal.png",
     .selected = "btn_shop_selected.png",
     .at = {419, kDesignHeight - 40},
     .anchor = Anchor::Left},
    {.tag = tagOf(MenuTag::Coupon),
     .pressed = &HeroLayer::openCoupons,
     .group = kShownKoreanOnly,
     .normal = "btn_coupon_normal.png",
     .selected = "btn_coupon_normal.png",
     .at = {10, kDesignHeight - 40},
     .anchor = Anchor::Left,
     .scale = 1.3f},
    {.tag = tagOf(MenuTag::Battle),
     .pressed = &HeroLayer::openDungeonLayer,
     .stem = "battle",
     .at = {kDesignWidth - 170, 40},
     .anchor = Anchor::Bottom,
     .scale = 1.3f},
    {.tag = tagOf(MenuTag::Upgrade),
     .pressed = &HeroLayer::UpgradeButton,
     .stem = "enforce",
     .at = {kDesignWidth * 11 / 20 - 60, 40},
     .anchor = Anchor::Bottom,
     .scale = 1.3f},
    {.tag = tagOf(MenuTag::Enchant),
     .pressed = &HeroLayer::EnchantButton,
     .stem = "enchante",
     .at = {kDesignWidth * 14 / 20 - 60, 40},
     .anchor = Anchor::Bottom,
     .scale = 1.3f},
    {.tag = tagOf(MenuTag::RecoverHp),
     .pressed = &HeroLayer::ChargeHP,
     .stem = "recover",
     .at = {732, 380},
     .anchor = Anchor::Top},
    {.tag = tagOf(MenuTag::Skill), .pressed = &HeroLayer::HeroSkillBox, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::FieldWar), .pressed = &HeroLayer::openFieldLayer, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::MonthlyPass), .pressed = &HeroLayer::buyMonthlyPass, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::OfferWall), .pressed = &HeroLayer::openOfferWall, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::LeaderBoard), .pressed = &HeroLayer::openLeaderBoard, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::LeaderBoard2), .pressed = &HeroLayer::openLeaderBoard, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::Achievements), .pressed = &HeroLayer::openAchievements, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::Community), .pressed = &HeroLayer::openCommunity, .group = kNotOnTheBar},
    {.tag = tagOf(MenuTag::Community2), .pressed = &HeroLayer::openCommunity, .group = kNotOnTheBar},
};

// Tells whether a row's button belongs on the bar for this player. It is asked while the menu is
// being built, so a later change of these values does not by itself add or remove a button.
bool isShown(int group, const UserData& user)
{
    switch (group)
    {
    case kShownAlways:
        return true;
    case kShownGatePieces:
        // The exact opposite of the missions test below. The two buttons share one place on the
        // bar, and this keeps one of them there, never both.
        return user.gate_ending == 0;
    case kShownMissions:
        return user.gate_ending != 0;
    case kShownUnion:
        return user.guildenable;
    case kShownRoulette:
        return user.rouletteenable;
    case kShownKoreanOnly:
        return UserData::isKorean();
    // Takes in kNotOnTheBar and any group without a case of its own, so a new group stays hidden
    // until it is given one here.
    default:
        return false;
    }
}

constexpr Text kNextWorldSoon{"곧 다음 월드가 업데이트 됩니다.\n업데이트를 기다려주세요.",
                              "Next World Update will coming soon.\nPlease Wait for Update"};
// Both languages need exactly one %s, which openFieldLayer fills with the name of the required
// grade.
constexpr Text kNextWorldGrade{
    "다음 월드에 입장하려면\n [%s] 계급이상이어야 합니다.\n장비를 더 강화해서 계급을 올려주세요.",
    "You must over [%s] Grade\n when Enter Next World.\nUpgrade more equipments"};
constexpr int kFieldWarFace = 94;
} // namespace

void HeroLayer::CreateHeroMenu()
{
    const UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    // Every button reports to MenuCallback and not straight to its row's method, so the checks
    // made there hold for the whole bar.
    for (const ButtonRow<HeroLayer>& row : kButtons)
        if (isShown(row.group, user))
            menu()->addItem(MakeRowButton(row, korean, [this](ke::Node* item) { MenuCallback(item); }), 0, row.tag);
}

void HeroLayer::MenuCallback(ke::Node* item)
{
    // Comes before every other check, so any press closes an open web view, even one that is then
    // ignored because the menu is busy.
    if (Native::m_bIsOpenedWebview)
        Native::closeWebviewWithoutAnimation();
    if (!item)
        return;
    const int tag = item->tag();
    const auto menuTag = static_cast<MenuTag>(tag);
    // The potion switches answer even while something is up.
    if (menuTag == MenuTag::AntiBreak || menuTag == MenuTag::ProbUp)
        return onPotionSwitch(menuTag);
    // The busy test comes first and keeps PressRow from running at all. When PressRow finds a row
    // for the tag the press is dealt with; only the remaining tags go on to the slots and heroes
    // below.
    if (busy || PressRow<HeroLayer>(*this, kButtons, tag))
        return;
    // Slot tags run in sequence, so the distance from the first is the index: Slot1 + 2 selects
    // weapon 2, counted from 0. The upper bound itself is outside the range.
    if (tag >= tagOf(MenuTag::Slot1) && tag < tagOf(MenuTag::Slot1) + kEquipSlots)
    {
        clickWithVibration();
        // Relies on the range test above, which keeps the index between 0 and kEquipSlots - 1.
        selectWeapon(tag - tagOf(MenuTag::Slot1));
    }
    else if (tag >= tagOf(MenuTag::Hero1) && tag < tagOf(MenuTag::Hero1) + kPartyPlaces)
        selectHero(tag - tagOf(MenuTag::Hero1));
}

// ---- What the buttons open ----------------------------------------------------------------------------------------

void HeroLayer::openSettings()
{
    // The table's method takes no item, while the callback expects one, so it is given null;
    // openCoupons does the same.
    SettingCallback(nullptr);
}

void HeroLayer::openCoupons()
{
    CouponCallback(nullptr);
}

void HeroLayer::buyMonthlyPass()
{
    BuyInCoinShop(kMonthlyPassCoins, kMonthlyPassPrice);
}

void HeroLayer::openOfferWall()
{
    Native::showTapjoyAdWall();
}

void HeroLayer::openLeaderBoard()
{
    Native::openGooglePlayLeaderBoard();
}

void HeroLayer::openAchievements()
{
    Native::openGooglePlayAchievement();
}

void HeroLayer::openCommunity()
{
    // The address is read from the settings at each press, so it follows whatever they hold at
    // that moment.
    Native::openWebbrowser(kelvadore::settings().communityPage);
}

// ---- Leaving ------------------------------------------------------------------------------------------------------

void HeroLayer::openDungeonLayer()
{
    leaveFor(kSceneDungeon);
}

void HeroLayer::openUnionLayer()
{
    leaveFor(kSceneUnion);
}

// Lets the player into the field war only if the current field exists and the grade is high
// enough; otherwise a dialog tells why and the menu stays.
void HeroLayer::openFieldLayer()
{
    UserData& user = UserData::getInstance();
    const _FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx);
    // No entry for the current field index is taken to mean that the next world is not there yet.
    // The return also guards the reads of the field below.
    if (!field)
        return QuestDialogBox(kNextWorldSoon.get(), kFieldWarFace);
    // Reaching the required grade is enough: with open_grade 5, a player of grade 5 goes in and
    // one of grade 4 gets the dialog below.
    if (field->open_grade <= user.cacheGrade)
        return leaveFor(kSceneField);
    QuestDialogBox(fmt::sprintf(kNextWorldGrade.get(), user.getGradeName(field->open_grade)), kFieldWarFace);
}
