// What the main menu builds when it is entered.

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/UserData.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

namespace
{
constexpr ke::Color3 kBonusColour{251, 232, 135};

// Where the six items of the selected hero sit.
constexpr ke::Vec2 kSlotAt[kEquipSlots] = {{876, 462}, {1156, 387}, {1016, 387}, {876, 312}, {1016, 237}, {1016, 537}};
// The skill box fills the free cell of the same grid, 150 below the slot at {1156, 387}.
constexpr ke::Vec2 kSkillAt{1156, 237};
constexpr float kSlotScale = 1.4f;

// One line of the status panel; the captions share an x, so a row holds only its height.
struct StatusRow
{
    const char* caption;
    float y;
};
// The row number is also the index into statValues and statBonuses. DPS must stay at index 2,
// which CreateStatusPanel treats apart.
constexpr StatusRow kStatusRows[] = {{"ATK : ", 265}, {"DEF : ", 235}, {"DPS : ", 205}, {"CTR : ", 175}};
constexpr float kStatusCaptionX = 528;
constexpr float kStatusValueX = 598;
// Added to the width of a value to place its bonus. It is kStatusValueX plus 5, so a value 40 wide
// ends at 638 and its bonus starts at 643.
constexpr float kStatusBonusGapBuilt = 603;

// One potion with its switch; the tag is the one its toggle carries in the menu.
struct PotionRow
{
    MenuTag tag;
    const char* icon;
    Text caption;
    float y;
};
// The order is shared with potionCounts, potionSwitches and the two local arrays in
// CreatePotionRows: anti-break first, prob-up second.
constexpr PotionRow kPotionRows[] = {
    {MenuTag::AntiBreak, "icon_antibreak.png", {"깨짐 방지 포션 ", "Anti-Break Potion"}, 123},
    {MenuTag::ProbUp, "icon_probup.png", {"강화율 10% 증가 ", "Prob-Up 10% Potion"}, 68},
};

// The callers take null to mean a party place without a hero, so test the result before reading
// from it.
const _HeroData* selected(int place)
{
    return FindPartyHero(UserData::getInstance(), place);
}
} // namespace

// The backdrop pieces all go in at z -1, below the nodes the other builders add at 0 and above.
// Heights count upward from the bottom edge, which is why the picture anchored by its top sits at
// kDesignHeight.
void HeroLayer::InitBackground()
{
    background = ke::Sprite::create("Images/Back/hero_back.png");
    background->setAnchorPoint(Anchor::TopLeft);
    background->setPosition(0, kDesignHeight);
    addChild(background, -1);

    auto column = ke::Sprite::create("Images/hero_menu_bg.png");
    column->setAnchorPoint(Anchor::BottomLeft);
    column->setPosition(0, 0);
    addChild(column, -1);

    auto window = ke::Sprite::create("Images/hero_window.png");
    window->setAnchorPoint(Anchor::Bottom);
    window->setPosition(kDesignWidth * 0.5f + 60, 0);
    addChild(window, -1);

    auto split = ke::Sprite::create("Images/hero_win_split.png");
    split->setAnchorPoint(Anchor::BottomLeft);
    split->setPosition(510, 135);
    addChild(split, -1);
}

void HeroLayer::CreateStatBar()
{
    CreateGoldBox({{130, kDesignHeight - 40}, 1.2f, 4, {382, kDesignHeight - 40}, 28, 5});
}

// Builds the left side: the party column, the hero's card, the preview of the chosen item with its
// two prices, and the potion rows. The pointers stored along the way do not own their nodes; the
// scene or its menu does, so a node taken out of the scene must not be used through them again.
void HeroLayer::CreateSelectedHeroMenu()
{
    const bool korean = UserData::isKorean();
    for (int s = 0; s < kPartyPlaces; ++s)
    {
        const int i = s + 1;
        // Places run downward from the top, 125 apart: y is 580 for the first and 80 for the
        // fifth.
        const ke::Vec2 at{55, 705 - 125.0f * i};
        const _HeroData* hero = selected(s);
        // A hero's face goes by its own icon number, but a locked one goes by the place: the first
        // place shows icon_hero2_locked.png and the fifth icon_hero10_locked.png.
        const std::string face =
            hero ? fmt::sprintf("icon_hero%d_normal.png", hero->icon) : fmt::sprintf("icon_hero%d_locked.png", 2 * i);
        auto button = ke::MenuItemPicture::fromFrames(face, "", [this](ke::Node* item) { MenuCallback(item); });
        button->setPosition(at);
        heroButtons[s] = button.get();
        // Tags run from 8 to 12 by place, so the MenuTag values after Hero1 must stay free for the
        // other four heroes.
        menu()->addItem(button, 1, static_cast<int>(MenuTag::Hero1) + s);

        auto highlight = MakeFrame(fmt::sprintf("icon_hero%d_selected.png", i), at);
        // Only the first place is lit, in step with the selectedHero of 0 that buildScene sets
        // before this runs.
        highlight->setVisible(s == 0);
        heroHighlights[s] = highlight.get();
        addChild(highlight, 3, kHeroHighlightTag + s);
    }
    redoHeroCard();

    auto frame =
        ke::MenuItemPicture::fromFrames("hero_itembox_normal.png", "", [this](ke::Node* item) { MenuCallback(item); });
    frame->setPosition(223, 257);
    menu()->addItem(frame, 0, static_cast<int>(MenuTag::ItemFrame));
    // Starts as the empty-slot picture over the frame button, since no item is selected when the
    // scene is built.
    auto preview = MakeFrame("equipnone.png", {223, 257});
    itemPreview = preview.get();
    addChild(preview, 2, kItemPreviewTag);
    auto subPreview = MakeFrame("equipsubnone.png", {168, 292});
    itemSubPreview = subPreview.get();
    addChild(subPreview, 3);

    auto name = MakeLabel(korean ? "장비를 선택해주세요." : "Please choose Item", 18, {278, 240}, Anchor::Left);
    itemNameLabel = name.get();
    addChild(name, 2);

    addChild(MakeLabel(korean ? "강화비용 : " : "Upgrade : ", 22, {318, 198}, Anchor::Right));
    addChild(MakeLabel(korean ? "인챈트비용 : " : "Enchant : ", 22, {318, 168}, Anchor::Right));
    auto upgrade = MakeLabel("0", 24, {328, 198}, Anchor::Left);
    upgradeValue = upgrade.get();
    addChild(upgrade);
    auto enchant = MakeLabel("0", 24, {328, 168}, Anchor::Left);
    enchantValue = enchant.get();
    addChild(enchant);

    CreatePotionRows();
}

// Each row is an icon, a caption, the number owned and a switch. The switches show the menu's own
// abpOn and pupOn, while the counts come straight from UserData.
void HeroLayer::CreatePotionRows()
{
    const UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    const int counts[] = {user.abpotion, user.pupotion};
    const bool on[] = {abpOn, pupOn};
    for (int r = 0; r < 2; ++r)
    {
        const PotionRow& row = kPotionRows[r];
        addChild(MakeFrame(row.icon, {208, row.y}), 3);
        addChild(MakeLabel(row.caption.get(), korean ? 18 : 16, {311, row.y + 4}, Anchor::Bottom));
        auto count = MakeLabel(PotionCountText(counts[r], korean), 20, {311, row.y + 2}, Anchor::Top);
        potionCounts[r] = count.get();
        addChild(count);

        // State 0 is the checked box and state 1 the plain one, so a potion that is on selects
        // index 0. The states have no callbacks of their own; the toggle around them reports the
        // click.
        std::vector<std::shared_ptr<ke::MenuItem>> states = {
            ke::MenuItemPicture::fromFrames("cb_checked.png", "", nullptr),
            ke::MenuItemPicture::fromFrames("cb_normal.png", "", nullptr)};
        auto toggle = ke::MenuItemToggle::create(std::move(states), [this](ke::Node* item) { MenuCallback(item); });
        toggle->setPosition(423, row.y);
        toggle->setAnchorPoint({0.5f, 0.6f});
        toggle->setSelectedIndex(on[r] ? 0 : 1);
        potionSwitches[r] = toggle.get();
        menu()->addItem(toggle, 3, static_cast<int>(row.tag));
    }
}

// Replaces the big card with that of the selected hero. It serves the first build, when heroCard
// is still null, as well as later changes.
void HeroLayer::redoHeroCard()
{
    ke::Vec2 at{323, kDesignHeight * 0.5f + 45};
    // The old card has to go before the pointer is overwritten, or it would stay in the scene with
    // nothing left to remove it by.
    if (heroCard)
        removeChild(heroCard);
    const _HeroData* hero = selected(selectedHero);
    // Without a hero there is no card to show, and nothing to report.
    auto card =
        hero ? ke::Sprite::create(fmt::sprintf("Images/herocard/%d.png", hero->icon)) : ke::Sprite::make<ke::Sprite>();
    card->setAnchorPoint(Anchor::Centre);
    card->setPosition(at);
    card->setScale(1.4f);
    // Set even for an empty place, where it points to a sprite without a picture, so the next call
    // has a node to remove.
    heroCard = card.get();
    addChild(card, 1);
}

// Builds the six item slots, the skill box, the status panel and the battle timer. The slot number
// d ties everything together: it indexes the position table and the node arrays, and offsets the
// tags.
void HeroLayer::CreateItemMenu()
{
    const UserData& user = UserData::getInstance();
    const _HeroData* hero = selected(selectedHero);
    for (int d = 0; d < kEquipSlots; ++d)
    {
        const ke::Vec2 at = kSlotAt[d];
        auto box = ke::MenuItemPicture::fromFrames(d == 0 ? "hero_itembox_selected.png" : "hero_itembox_normal.png", "",
                                                   [this](ke::Node* item) { MenuCallback(item); });
        box->setPosition(at);
        box->setScale(kSlotScale);
        // Slots 0 to 5 get the menu tags 1 to 6, while their pictures get 51 to 56 in the scene.
        menu()->addItem(box, 1, static_cast<int>(MenuTag::Slot1) + d);

        auto picture = MakeFrame("equipnone.png", at, Anchor::Centre, kSlotScale);
        slotPictures[d] = picture.get();
        addChild(picture, 2, kSlotPictureTag + d);
        auto sub = MakeFrame("equipsubnone.png", at);
        slotSubPictures[d] = sub.get();
        addChild(sub, 3);

        auto name = ke::Label::create(" ", kGameFont, 16, {170, 50}, ke::HAlign::Center, ke::VAlign::Top);
        name->setAnchorPoint(Anchor::Top);
        name->setPosition(at.x, at.y - 56);
        slotNameLabels[d] = name.get();
        addChild(name, 3);
        auto bonus = MakeLabel(" ", 16, {at.x, at.y - 76}, Anchor::Top);
        bonus->setColor(kBonusColour);
        slotBonusLabels[d] = bonus.get();
        addChild(bonus, 3);

        slotIcons[d] = -2; // anything but a real icon, so that the first showing sets the picture
        // Comes last in the loop, once the pictures and labels of this slot are stored in the
        // members.
        showItemInSlot(d, FindWornItem(user, hero, d));
    }

    auto skillBox =
        ke::MenuItemPicture::fromFrames("hero_itembox_normal.png", "", [this](ke::Node* item) { MenuCallback(item); });
    skillBox->setPosition(kSkillAt);
    skillBox->setScale(kSlotScale);
    menu()->addItem(skillBox, 1, static_cast<int>(MenuTag::Skill));
    // The picture and the lock over it both start on the lock frame; redoSkillBox is called once
    // both and the label exist.
    auto skill = MakeFrame("skilllock.png", kSkillAt, Anchor::Centre, kSlotScale);
    skillPicture = skill.get();
    addChild(skill, 2);
    auto lock = MakeFrame("skilllock.png", kSkillAt, Anchor::Centre, kSlotScale);
    skillLock = lock.get();
    addChild(lock, 3);
    auto label = ke::Label::create(" ", kGameFont, 16, {170, 50}, ke::HAlign::Center, ke::VAlign::Top);
    label->setAnchorPoint(Anchor::Top);
    label->setPosition(kSkillAt.x, 181);
    skillLabel = label.get();
    addChild(label, 3);
    redoSkillBox();

    CreateStatusPanel();

    // Built empty, because stepBattleTimer writes the text on every update.
    auto timer = MakeLabel("", 32, {kDesignWidth - 170, 97}, Anchor::Bottom);
    timer->setShadow(ke::kBlack, {2, -2}, 128);
    timer->setOutline(kBonusColour, 2.5f);
    battleTimerLabel = timer.get();
    addChild(timer, 3);
}

// Lays out caption, value and bonus for the four statistics. The values start blank and the
// bonuses at x 0, since a bonus can be placed only when the width of its value is known.
void HeroLayer::CreateStatusPanel()
{
    auto title = MakeLabel("My Status", 28, {648, 305}, Anchor::Centre);
    title->setColor({200, 200, 255});
    addChild(title, 1);
    for (int r = 0; r < 4; ++r)
    {
        addChild(MakeLabel(kStatusRows[r].caption, 24, {kStatusCaptionX, kStatusRows[r].y}, Anchor::Left));
        auto value = MakeLabel(" ", 24, {kStatusValueX, kStatusRows[r].y}, Anchor::Left);
        statValues[r] = value.get();
        addChild(value);
        auto bonus = MakeLabel(" ", 22, {0, kStatusRows[r].y}, Anchor::Left);
        bonus->setColor(kBonusColour);
        statBonuses[r] = bonus.get();
        addChild(bonus);
    }
    redoStatus(kStatusBonusGapBuilt);
    // Only the speed row is built with a trailing space; the refresh writes all four alike.
    statValues[2]->setString(statValues[2]->string() + " ");
    // Measured again because the added space widened the value: at 60 wide the bonus starts at
    // 663.
    statBonuses[2]->setPosition(statValues[2]->contentSize().width + kStatusBonusGapBuilt, kStatusRows[2].y);
}

// Builds the HP bar, the grade, the level, the experience and the rank ticker's label. The figures
// are those of the moment of building; stepHp keeps only the bar and the HP label current
// afterwards.
void HeroLayer::CreateHPMenu()
{
    const UserData& user = UserData::getInstance();
    const bool korean = UserData::isKorean();
    auto box = MakeFrame("hp_box.png", {550, 430}, Anchor::Left, 1.4f);
    hpBox = box.get();
    addChild(box, 2);
    auto bar = MakeFrame("hp_bar.png", {550, 430}, Anchor::Left, 1.4f);
    hpBar = bar.get();
    addChild(bar, 3);
    hpPercent = HpPercent(user.nowHP, maxHp());
    // Called directly because stepHp cuts the bar only when the percentage differs from the drawn
    // one. Both start at 0, so a player with no HP would otherwise see a full bar. hpBar must be
    // set by now, as cutHpBar records the percentage as drawn even without a bar.
    cutHpBar();
    auto hp = MakeLabel(fmt::sprintf("생명 : %d/%d ", user.nowHP, maxHp()), 20, {537, 410}, Anchor::TopLeft);
    hpLabel = hp.get();
    addChild(hp, 3);

    // The frame is a placeholder: showGrade is called with the real grade below, after both the
    // icon and the name label are stored.
    auto grade = MakeFrame("grade1.png", {581, 520});
    gradeIcon = grade.get();
    addChild(grade, 3, kGradeIconTag);
    auto gradeName = MakeLabel(" ", 25, {645, 555}, Anchor::Left);
    gradeNameLabel = gradeName.get();
    addChild(gradeName, 3, kGradeNameTag);
    showGrade(user.cacheGrade);

    auto level =
        MakeLabel(fmt::sprintf(korean ? "랭크 : %d" : "Rank. %d", user.level), 25, {645, 535}, Anchor::TopLeft);
    levelLabel = level.get();
    addChild(level, 3);
    // An mexp below 1 means there is no next level to count towards, so the label says Max in
    // place of the two numbers.
    auto exp =
        MakeLabel(user.mexp < 1 ? std::string("Exp : Max") : fmt::sprintf("Exp : %d\n　/ %d", user.exp, user.mexp), 20,
                  {645, 505}, Anchor::TopLeft);
    expLabel = exp.get();
    addChild(exp, 3);

    // The ticker runs on a label that the main menu never shows.
    auto ticker = MakeLabel(" ", 24, {kDesignWidth - 60, kDesignHeight - 150}, Anchor::Right);
    ticker->setVisible(false);
    rankLabel = ticker.get();
    addChild(ticker, 3, kRankLabelTag);
}
