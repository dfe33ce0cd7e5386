// The refresh, and what the player selects on the main menu: a hero, an item, the potion switches.

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/UserData.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

#include <source_location>

namespace
{
constexpr float kStatusBonusGap = 613;
constexpr int kPotionFace = 94;
// A slot's bonus line stays within its column (the columns are 140 apart), clear of the next slot's line; a long
// one is drawn smaller, or cut.
constexpr float kSlotLineWidth = 130;
constexpr Text kNoPotion[] = {
    {"깨짐 방지 포션이 없습니다.", "You don't have Anti-Broken Potion."},
    {"강화 확률 증가 포션이 없습니다.", "You don't have Prob-up Potion"},
};
constexpr Text kSkillLocked{"스킬\n[미습득]", "Skill\n[EMPTY]"};

// The default argument is evaluated at the call, so a missing frame is reported with the caller's
// position. The sprite then keeps the picture it has.
void showFrame(ke::Sprite* sprite, const std::string& frame,
               std::source_location where = std::source_location::current())
{
    if (!sprite)
        return;
    if (ke::FramePtr found = ke::stage().frames().find(frame))
        sprite->setFrame(std::move(found));
    else
        ke::assertionFailed(where);
}
} // namespace

// Redraws the menu from the user data. The order matters: the slots are filled before
// selectWeapon, which copies its preview and name from them and then redoes the prices. It is
// called after purchases, after forging and on a change of hero.
void HeroLayer::updateHeroStat()
{
    UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    if (potionCounts[0])
        potionCounts[0]->setString(PotionCountText(user.abpotion, korean));
    if (potionCounts[1])
        potionCounts[1]->setString(PotionCountText(user.pupotion, korean));
    redoStatus(kStatusBonusGap);
    setTargetGold(static_cast<int>(user.coin));
    showGrade(user.cacheGrade);

    // A place without a hero keeps the picture its button already has.
    for (int s = 0; s < kPartyPlaces; ++s)
        if (const _HeroData* hero = FindPartyHero(user, s); hero && heroButtons[s])
            heroButtons[s]->setNormalPicture(
                ke::Sprite::createWithFrame(fmt::sprintf("icon_hero%d_normal.png", hero->icon)));

    const _HeroData* hero = FindPartyHero(user, selectedHero);
    for (int d = 0; d < kEquipSlots; ++d)
        showItemInSlot(d, FindWornItem(user, hero, d));
    if (selectedSlot >= 0 && selectedSlot < kEquipSlots)
        selectWeapon(selectedSlot);
    redoSkillBox();

    // The probability switch shows as on only when the player wants it and at least one potion is
    // left; using up the last one turns it off here. Index 0 of the toggle is on, 1 is off.
    pupOn = user.pupOn && user.pupotion >= 1;
    if (potionSwitches[1])
        potionSwitches[1]->setSelectedIndex(pupOn ? 0 : 1);
}

// slotIcons remembers the icon each slot shows, -1 for an empty one, so frames are looked up only
// when the icon changes. The texts are set every time, because an enchant can change the bonuses
// while the icon stays. The slot must be valid; updateHeroStat passes only 0 to kEquipSlots - 1.
void HeroLayer::showItemInSlot(int slot, const _ItemData* item)
{
    const bool korean = UserData::isKorean();
    if (!item)
    {
        if (slotIcons[slot] != -1)
        {
            showFrame(slotPictures[slot], "equipnone.png");
            showFrame(slotSubPictures[slot], "equipsubnone.png");
        }
        slotIcons[slot] = -1;
        slotNameLabels[slot]->setString(" ");
        slotBonusLabels[slot]->setString(" ");
        // An earlier long bonus line may have left the label scaled down.
        slotBonusLabels[slot]->setScale(1.0f);
        return;
    }
    if (item->icon != slotIcons[slot])
    {
        showFrame(slotPictures[slot], fmt::sprintf("equip%d.png", item->icon));
        showFrame(slotSubPictures[slot],
                  item->subicon >= 0 ? fmt::sprintf("equipsub%d.png", item->subicon) : std::string("equipsubnone.png"));
        slotIcons[slot] = item->icon;
    }
    slotNameLabels[slot]->setString(korean ? item->namekr : item->name);
    ke::Label& bonus = *slotBonusLabels[slot];
    bonus.setString(BonusLine(*item));
    FitLabelWidth(bonus, kSlotLineWidth);
}

// Each row shows the shared total in brackets, then the hero's own value, and the bonus beside it.
// With base 100, bonus 12 and an own value of 140 it reads "(112) 140" and "+12". Without a hero
// the own values are 0.
void HeroLayer::redoStatus(float bonusGap)
{
    const UserData& user = UserData::getInstance();
    const _HeroData* hero = FindPartyHero(user, selectedHero);
    const int base[] = {user.cacheBaseAtk, user.cacheBaseDef, user.cacheBaseSpd, user.cacheBaseLuk};
    const int added[] = {user.cacheAddedAtk, user.cacheAddedDef, user.cacheAddedSpd, user.cacheAddedLuk};
    const int own[] = {hero ? hero->atkCache : 0, hero ? hero->defCache : 0, hero ? hero->spdCache : 0,
                       hero ? hero->lukCache : 0};
    for (int r = 0; r < 4; ++r)
    {
        statValues[r]->setString(fmt::sprintf("(%d) %d", base[r] + added[r], own[r]));
        statBonuses[r]->setString(BonusText(added[r]));
        // The bonus starts after the value's text, so it is placed only once the new string has
        // set the width.
        statBonuses[r]->setPosition(statValues[r]->contentSize().width + bonusGap, statValues[r]->position().y);
    }
}

void HeroLayer::redoSkillBox()
{
    const _HeroData* hero = FindPartyHero(UserData::getInstance(), selectedHero);
    // A missing hero counts as locked, which is what allows the unlocked branches below to use
    // hero without another check.
    const bool locked = !hero || hero->skill[0].level < 1;
    // Picture numbers start at 1 and hero types at 0, so type 0 shows skill1.png.
    showFrame(skillPicture, locked ? std::string("skilllock.png") : fmt::sprintf("skill%d.png", hero->type + 1));
    skillLock->setVisible(locked);
    if (locked)
        skillLabel->setString(kSkillLocked.get());
    else
        skillLabel->setString(UserData::isKorean() ? hero->skillNamekr[0] : hero->skillName[0]);
}

void HeroLayer::showGrade(int grade)
{
    // The same grade needs no new frame or name, which makes the call cheap in every refresh.
    if (grade == shownGrade)
        return;
    shownGrade = grade;
    showFrame(gradeIcon, fmt::sprintf("grade%d.png", grade));
    if (gradeNameLabel)
        gradeNameLabel->setString(UserData::getInstance().getGradeName(grade));
}

// Also called by updateHeroStat with the current slot, to repaint the preview after a change. An
// empty slot can be selected: its name is a space and its prices come out blank.
void HeroLayer::selectWeapon(int slot)
{
    if (slot < 0 || slot >= kEquipSlots)
        return;
    selectedSlot = slot;
    if (slotPictures[slot]->frame())
        itemPreview->setFrame(slotPictures[slot]->frame());
    if (slotSubPictures[slot]->frame())
        itemSubPreview->setFrame(slotSubPictures[slot]->frame());
    itemNameLabel->setString(slotNameLabels[slot]->string());
    redoPrices();
}

// Follows the chain from place to hero to worn item to base record; a gap anywhere leaves null,
// and the price texts turn that into an empty label.
void HeroLayer::redoPrices()
{
    UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    const _ItemData* item = FindWornItem(user, FindPartyHero(user, selectedHero), selectedSlot);
    const _ItemBaseInfo* base = item ? user.GetItemBaseInfo(item->type, item->level) : nullptr;
    // The type is checked before it indexes the top levels; an unknown one falls back to 0.
    const int top = item && item->type >= 0 && item->type < kItemTypes ? user.itemBaseTopLevel[item->type] : 0;
    upgradeValue->setString(UpgradePriceText(item, base, top, korean));
    enchantValue->setString(EnchantPriceText(item, base, korean));
}

void HeroLayer::selectHero(int place)
{
    if (place < 0 || place >= kPartyPlaces)
        return;
    // An empty place becomes an offer to buy its hero, and the present selection stays.
    if (UserData::getInstance().activeHero[place] < 0)
        return offerHero(place);
    // The old highlight has to be hidden before selectedHero changes, since the member is what
    // finds it.
    heroHighlights[selectedHero]->setVisible(false);
    selectedHero = place;
    updateHeroStat();
    redoHeroCard();
    heroHighlights[selectedHero]->setVisible(true);
}

// The toggle has already flipped when this runs, so its index is the state the player asked for.
// Switching on without a potion shows a message and sets the toggle back. The result goes to the
// menu's own flag, which sendReinforce sends, and to the user data, from which updateHeroStat
// restores the probability switch.
void HeroLayer::onPotionSwitch(MenuTag tag)
{
    const int r = tag == MenuTag::AntiBreak ? 0 : 1;
    ke::MenuItemToggle* toggle = potionSwitches[r];
    if (!toggle)
        return;
    UserData& user = UserData::getInstance();
    bool on = toggle->selectedIndex() == 0;
    if (on && (r == 0 ? user.abpotion : user.pupotion) < 1)
    {
        QuestDialogBox(kNoPotion[r].get(), kPotionFace);
        toggle->setSelectedIndex(1);
        on = false;
    }
    (r == 0 ? abpOn : pupOn) = on;
    (r == 0 ? user.abpOn : user.pupOn) = on;
}
