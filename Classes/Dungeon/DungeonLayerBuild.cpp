// What the dungeon scene builds: the backgrounds of the two modes, the status bar and the heads-up display, and
// which of them each mode shows.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/AddComma.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

namespace
{
constexpr ke::Color3 kHudOutline{251, 232, 135};

// Where the shop button sits beside the gold box of each mode.
constexpr ke::Vec2 kListShopAt{439, kDesignHeight - 40};
constexpr ke::Vec2 kDungeonShopAt{265, 120};

// Builds the label but does not add it to the scene. The caller must add it, and the raw pointers
// kept by CreateHudLabels are good only while the label remains a child.
ke::LabelPtr makeHudLabel(const std::string& text, float size, ke::Vec2 at, ke::Vec2 anchor)
{
    auto label = ke::Label::create(text, kGameFont, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setOutline(kHudOutline, 1.5f);
    return label;
}
} // namespace

// ---- Backgrounds ------------------------------------------------------------------------------------------------

void DungeonLayer::InitBackground(int picture)
{
    // The old picture goes first and the pointer is cleared, so `background` does not name a
    // removed node while the new one is being made.
    if (background)
        removeChild(background, true);
    background = nullptr;
    // A number below 1 means the list's hall. The picture itself is replaced on each call, while
    // the column and the window are looked up by tag first, so entering the list twice does not
    // stack second copies of them.
    if (picture < 1)
    {
        auto hall = MakePicture("Images/Back/hero_back.png", {0, kDesignHeight}, Anchor::TopLeft);
        background = hall.get();
        addChild(hall, 0);
        if (!childByTag(kListBackgroundColumnTag))
            addChild(MakePicture("Images/hero_menu_bg.png", {0, 0}, Anchor::BottomLeft), 0, kListBackgroundColumnTag);
        if (!childByTag(kListBackgroundWindowTag))
            addChild(MakePicture("Images/dun_window.png", {kDesignWidth / 2 + 60, 0}, Anchor::Bottom), 0,
                     kListBackgroundWindowTag);
        return;
    }
    // A dungeon's passage is picked by number: picture 3 loads "Images/dungeon/bg3.png".
    auto passage = MakePicture(fmt::sprintf("Images/dungeon/bg%d.png", picture), {0, 0}, Anchor::BottomLeft);
    passage->setScale(1.6f);
    background = passage.get();
    addChild(passage, 0);
    // The column and the window belong to the hall, so they go once a passage is up. The next call
    // with a picture below 1 finds their tags free and makes them again.
    removeChildByTag(kListBackgroundColumnTag, true);
    removeChildByTag(kListBackgroundWindowTag, true);
}

// ---- Status bar -------------------------------------------------------------------------------------------------

void DungeonLayer::CreateStatBar()
{
    // Both modes' gold boxes are built here with the same starting amount and stay children from
    // then on. RefreshStatBar switches between them by visibility, not by rebuilding.
    auto listBox = MakeFrame("box_coin.png", {150, kDesignHeight - 40}, Anchor::Left, 1.2f);
    listGoldBox = listBox.get();
    addChild(listBox, 25);
    auto listLabel = ke::Label::create(AddComma(shownGold), kGameFont, 28);
    listLabel->setAnchorPoint(Anchor::Right);
    listLabel->setPosition(396, kDesignHeight - 40);
    listGoldLabel = listLabel.get();
    goldLabel = listGoldLabel;
    addChild(listLabel, 26);

    auto dungeonBox = MakeFrame("box_coin.png", {30, 120}, Anchor::Left);
    dungeonGoldBox = dungeonBox.get();
    addChild(dungeonBox, 10);
    auto dungeonLabel = ke::Label::create(AddComma(shownGold), kGameFont, 25);
    dungeonLabel->setAnchorPoint(Anchor::Right);
    dungeonLabel->setPosition(235, 120);
    dungeonGoldLabel = dungeonLabel.get();
    AddGoldLabel(dungeonGoldLabel);
    addChild(dungeonLabel, 11);

    auto rank = MakeFrame("battle_rank.png", {30, kDesignHeight - 40}, Anchor::Left);
    rankCaption = rank.get();
    addChild(rank, 10);
    auto level = ke::DigitLabel::create("0", "Images/Text/rank_num.png", 32, 40, '0');
    level->setAnchorPoint(Anchor::Left);
    level->setPosition(140, kDesignHeight - 40);
    level->setScale(1.2f);
    levelLabel = level.get();
    addChild(level, 10);
    auto expText = MakeFrame("battle_text_exp.png", {285, kDesignHeight - 40}, Anchor::Right, 0.8f);
    expCaption = expText.get();
    addChild(expText, 10);
    // In ASCII ':' comes right after '9', so a text such as "3:12" stays inside one run of
    // characters that starts at '0'. The step counter below relies on the same thing.
    auto exp = ke::DigitLabel::create("0:0", "Images/Text/battle_num.png", 27, 33, '0');
    exp->setAnchorPoint(Anchor::Left);
    exp->setPosition(300, kDesignHeight - 40);
    exp->setScale(0.8f);
    expLabel = exp.get();
    addChild(exp, 10);

    auto wave = MakeFrame("battle_text_wave.png", {30, kDesignHeight - 85}, Anchor::TopLeft);
    stepCaption = wave.get();
    // The caption hangs from its left edge at x 30, so 30 plus its width is its right edge. A
    // caption 120 wide ends at 150 and the counter starts at 160, whatever picture the caption
    // uses.
    const float waveRight = 30 + wave->contentSize().width;
    addChild(wave, 10, kStepCaptionTag);
    auto steps = ke::DigitLabel::create("1:1", "Images/Text/wave_num.png", 29, 39, '0');
    steps->setAnchorPoint(Anchor::TopLeft);
    steps->setPosition(waveRight + 10, kDesignHeight - 84);
    stepLabel = steps.get();
    addChild(steps, 10, kStepCounterTag);

    // This has to come last: RefreshStatBar tests just the list's gold box and then uses the other
    // pointers set above without checking them.
    RefreshStatBar();
}

// Matches the status bar and the shop button to `listMode`, so the mode must be set before the
// call. It can be repeated at any time, as it changes visibility, texts and one position and
// creates nothing.
void DungeonLayer::RefreshStatBar()
{
    const UserData& user = UserData::getInstance();
    const bool dungeon = !listMode;
    // One test stands for the whole group, because CreateStatBar makes these nodes together.
    // Before that has run, just the shop button below is placed.
    if (listGoldBox)
    {
        listGoldBox->setVisible(!dungeon);
        listGoldLabel->setVisible(!dungeon);
        dungeonGoldBox->setVisible(dungeon);
        dungeonGoldLabel->setVisible(dungeon);
        rankCaption->setVisible(dungeon);
        levelLabel->setVisible(dungeon);
        levelLabel->setString(fmt::sprintf("%d", user.level));
        // With `mexp` below 1 there is no range to show, so the caption and the numbers stay
        // hidden even in a dungeon. The text is still written, which does no harm while it is
        // hidden.
        expCaption->setVisible(dungeon && user.mexp >= 1);
        expLabel->setVisible(dungeon && user.mexp >= 1);
        expLabel->setString(fmt::sprintf("%d:%d", user.exp, user.mexp));
    }
    // One shop button serves both modes and moves beside whichever gold box is showing. It is
    // looked up separately, since the button may be absent when the bar is there and the other way
    // round.
    if (ke::Node* shop = button(kDungeonShop))
        shop->setPosition(dungeon ? kDungeonShopAt : kListShopAt);
}

// Shows the counter when a run is on, its dungeon is known and its type counts steps. It depends
// on `listMode`, `dungeonIndex` and `dungeonType`, so it must be called after those change.
void DungeonLayer::UpdateStepCounter(bool encounter)
{
    if (!stepLabel)
        return;
    const _DungeonBaseInfo* dungeon = FindDungeon(UserData::getInstance(), dungeonIndex);
    const bool shown = !listMode && dungeon && ShowsStepCounter(dungeonType);
    stepLabel->setVisible(shown);
    stepCaption->setVisible(shown);
    // With no dungeon to read from, the old text stays in the label, which has just been hidden.
    if (!dungeon)
        return;
    // An encounter always writes both numbers, while the walk goes through StepCounterText, which
    // drops the first at the end. At progress 10 of 10 an encounter shows "10:10" and the walk
    // shows "10".
    stepLabel->setString(encounter ? fmt::sprintf("%d:%d", dungeon->progress, dungeon->length)
                                   : StepCounterText(dungeon->progress, dungeon->length));
}

// Goes through all direct children instead of stopping at the first match, so parts that share a
// tag, such as the pieces of a bar, switch together. Nodes deeper down are not looked at.
void DungeonLayer::setTaggedShown(int tag, bool shown)
{
    for (const ke::NodePtr& child : children())
        if (child->tag() == tag)
            child->setVisible(shown);
}

// ---- Heads-up display -------------------------------------------------------------------------------------------

void DungeonLayer::CreateHudLabels()
{
    const UserData& user = UserData::getInstance();
    // The three labels are made together, so the name label's pointer answers for all of them.
    // Later calls skip the building and just refresh the texts below.
    if (!nameLabel)
    {
        auto name = makeHudLabel(user.username, 23, {50, 15}, Anchor::BottomLeft);
        nameLabel = name.get();
        addChild(name, 10);
        auto hp = makeHudLabel("", 23, {380, 15}, Anchor::BottomRight);
        heroHpLabel = hp.get();
        addChild(hp, 10);
        auto dps = makeHudLabel("", 32, {kDesignWidth - 30, 600}, Anchor::BottomRight);
        dpsLabel = dps.get();
        addChild(dps, 10);
    }
    nameLabel->setString(user.username);
    heroHpLabel->setString(HeroHpText(user.nowHP, MaxHp(user)));
    // Kept in step with the text just written, so that the HP on the label and the HP recorded as
    // shown agree.
    shownHeroHp = user.nowHP;
    dpsLabel->setString(DpsText(user.aadelay));
}

// Brings up the run's display. `listMode` must already be off, because RefreshStatBar reads it to
// choose the gold box, the rank and the experience.
void DungeonLayer::showDungeonUI()
{
    showModeButtons(true);
    RefreshStatBar();
    // The casts give the braced list one element type, without which it would not compile for
    // pointers of differing classes. The null test allows a call before CreateHudLabels.
    for (ke::Node* label :
         {static_cast<ke::Node*>(nameLabel), static_cast<ke::Node*>(heroHpLabel), static_cast<ke::Node*>(dpsLabel)})
        if (label)
            label->setVisible(true);
    setTaggedShown(kHeroBarTag, true);
    const UserData& user = UserData::getInstance();
    // The percentage is stored as well as drawn: 45 HP of 60 gives 75, and the bar is set from
    // that same value.
    heroHpPercent = BarFill(user.nowHP, MaxHp(user));
    updatePlayerHPbar(heroHpPercent);
    // The monster's side starts hidden even if an earlier encounter had left it showing.
    setTaggedShown(kEncounterVsTag, false);
    setTaggedShown(kEnemyBarTag, false);
    for (ke::Node* label : {static_cast<ke::Node*>(enemyNameLabel), static_cast<ke::Node*>(enemyHpLabel)})
        if (label)
            label->setVisible(false);
}

// The counterpart of showDungeonUI. `listMode` must be on beforehand, or RefreshStatBar and
// UpdateStepCounter would show the dungeon's parts again. A pause still up is lifted here too, so
// the stage does not stay stopped behind the list.
void DungeonLayer::hideDungeonUI()
{
    showModeButtons(false);
    hidePause();
    RefreshStatBar();
    UpdateStepCounter();
    // The list shows only the gold box: the run's display waits for the next dungeon.
    for (ke::Node* node :
         {static_cast<ke::Node*>(nameLabel), static_cast<ke::Node*>(heroHpLabel), static_cast<ke::Node*>(dpsLabel),
          static_cast<ke::Node*>(enemyNameLabel), static_cast<ke::Node*>(enemyHpLabel)})
        if (node)
            node->setVisible(false);
    for (const int tag : {kHeroBarTag, kEnemyBarTag, kEncounterVsTag})
        setTaggedShown(tag, false);
    ClearGuildDamage();
}
