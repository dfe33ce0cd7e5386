// The walk through a dungeon: one request to the server a step, the walking animation while it is out, and at the
// end of the step during which the reply came, the one event the step found: nothing, a reward, the clear or a
// monster. Also the union's damage list that walk and battle replies carry, and the walk's error dialog.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/Kit/QuestDialog.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;
using protocol::JsonView;

namespace
{
constexpr const char* kStepSound = "Sound/Effects/step.wav";
constexpr ke::Color3 kOutline{251, 232, 135};
constexpr ke::Color3 kOwnDamage{255, 200, 200};

constexpr Text kLowHp{"HP가 적습니다.\n회복한 후 다시 해주세요.", "HP is too low.\nPlease try again in a few minutes."};
constexpr Text kWalkFailed{"전투를 시도하는데 실패했습니다.\n잠시 후 다시 시도해주세요.",
                           "An Error occured to battle.\nPlease try again in a few minutes."};

// The walking bob: up and down a step, four steps in 2.25 s.
constexpr float kBob = 20;
constexpr float kBobSeconds = 0.3f;
// The last move goes from the top to the centre, half the way of a full downward move, so half the
// time keeps the same speed.
constexpr float kLastBobSeconds = 0.15f;
// Has to equal the length of the bob: three rounds of 0.3 + 0.3 s, then 0.3 + 0.15 s, make 2.25 s.
// If the two differ, the zoom stops early or is cut off.
constexpr float kWalkSeconds = 2.25f;
constexpr float kWalkScale = 2.2f;
constexpr float kBackgroundScale = 1.6f;

constexpr float kBoxFrameSeconds = 0.5f;

constexpr int kGuildDamageZ = 9;
// Origin of the list's layer; the header, rows and columns below are placed relative to it.
constexpr ke::Vec2 kGuildDamageAt{20, 150};
constexpr float kGuildDamageTop = 400;
constexpr float kGuildDamageRow = 35;
constexpr float kGuildDamageName = -10;
// Right edge of the damage column. With names starting at -10, a row has 260 to share between name
// and damage.
constexpr float kGuildDamageRight = 250;
constexpr float kGuildDamageGap = 8;

ke::Vec2 centre()
{
    const ke::Size win = ke::stage().winSize();
    return {win.width / 2, win.height / 2};
}
} // namespace

// ---- The request ------------------------------------------------------------------------------------------------

void DungeonLayer::RequestDungeonWalk(bool animate)
{
    // One request at a time: a call made while a reply is awaited, or while an ending effect holds
    // the flag, sends nothing.
    if (walkInFlight)
    {
        walkQueued = true;
        return;
    }
    SetBusy(true);
    walkInFlight = true;
    walkQueued = false;
    // Must be cleared before the reply can come, as endEffect_walk reads a set flag as this step's
    // event being ready.
    stepArrived = false;
    // Hits not reported yet are dropped with the fight they belonged to.
    counters.hatkcount = counters.hatkdmg = counters.earned = counters.healed = 0;
    critCooldown = skillCooldown = 0;
    reportTimer = -1;
    // Each step starts with no rewards, so whatever the reply does not name stays at its default,
    // such as -1 for gate.
    rewards = StepRewards{};

    ServerCall(protocol::kPageDungeonWalk, "DungeonWalk")
        .player()
        .field("dunidx", dungeonIndex)
        .field("ah", UserData::getInstance().autoheal)
        .send(this, &DungeonLayer::OnProcessCompleted);

    // The animation covers the wait for the reply. A negative backgroundId means there is no
    // picture to walk through, and then just the request goes out.
    if (backgroundId >= 0 && animate)
    {
        playEffect_walk(backgroundId);
        setButtonShown(kDungeonHeal, false);
    }
}

// ---- The walking animation --------------------------------------------------------------------------------------

void DungeonLayer::playEffect_walk(int picture)
{
    // An earlier walk picture has to leave the layer before walkSprite is overwritten, or it would
    // stay on screen with nothing pointing to it.
    if (walkSprite)
        removeChild(walkSprite, true);
    const ke::Vec2 c = centre();
    auto walk = ke::Sprite::create(fmt::sprintf("Images/dungeon/bg%d.png", picture));
    walk->setPosition(c);
    walk->setScale(kBackgroundScale);
    // A plain pointer; the sprite itself is handed to the layer on the next line. That is why
    // endEffect_walk has to reset it when the animation is over.
    walkSprite = walk.get();
    addChild(walk, 7);

    const ke::Vec2 up = c + ke::Vec2{0, kBob};
    const ke::Vec2 down = c - ke::Vec2{0, kBob};
    // Makes a new action on each call, since the sequence needs one at the start of each of its
    // four steps.
    const auto step = [this] { return ke::callN([this](ke::Node* node) { playSound_walk(node); }); };
    std::vector<ke::ActionPtr> bob;
    for (int i = 0; i < 3; ++i)
    {
        bob.push_back(step());
        bob.push_back(ke::moveTo(kBobSeconds, up));
        bob.push_back(ke::moveTo(kBobSeconds, down));
    }
    bob.push_back(step());
    bob.push_back(ke::moveTo(kBobSeconds, up));
    bob.push_back(ke::moveTo(kLastBobSeconds, c));
    bob.push_back(ke::callN([this](ke::Node* node) { endEffect_walk(node); }));
    // The zoom runs beside the bob. The end handler is the last action of the bob, so it comes
    // after the final step has returned to the centre.
    walkSprite->run(ke::parallel(ke::sequence(std::move(bob)), ke::scaleTo(kWalkSeconds, kWalkScale)));
}

void DungeonLayer::playSound_walk(ke::Node*)
{
    SoundManager::sharedManager().PlayEffect(kStepSound, false);
}

// Decides what follows a finished round of the animation from two flags set by the reply:
// walkInFlight still set means no answer yet, and stepArrived means there is an event to play. An
// early reply therefore waits here until the round ends.
void DungeonLayer::endEffect_walk(ke::Node* node)
{
    // Forgotten before endEffect_none gets the node, so that a later playEffect_walk does not try
    // to remove a finished sprite.
    if (node == walkSprite)
        walkSprite = nullptr;
    endEffect_none(node);
    if (dungeonIndex < 1)
        return SetBusy(false);
    // No reply yet: another step.
    if (walkInFlight)
        return playEffect_walk(backgroundId);
    // A walk that brought no step (lost, refused, time-over) ends as its reply left the scene.
    if (!stepArrived)
        return;
    // Used up here, so one reply plays its event once.
    stepArrived = false;
    SetBusy(false);
    // The counter moves now and not when the reply came, so it agrees with the end of the visible
    // step.
    UpdateStepCounter();
    switch (StepEventFor(stepResult))
    {
    case StepEvent::Nothing:
        // walkInFlight is already false here, so the request goes out at once instead of being
        // queued.
        if (autoExplore)
            RequestDungeonWalk(true);
        return;
    case StepEvent::Reward:
        return playEffect_item(stepResult, stepValue);
    case StepEvent::Clear:
        return playEffect_clear(stepResult);
    case StepEvent::Monster:
        return CreateEnemy();
    }
}

// ---- The reply --------------------------------------------------------------------------------------------------

void DungeonLayer::OnProcessCompleted(const ke::HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    const WalkEnd end = WalkEndOf(reply);
    // The scene's dungeon and user data are left untouched. If the animation is still running,
    // endEffect_walk finds neither flag set and stops quietly.
    if (end == WalkEnd::Lost)
    {
        walkInFlight = false;
        SetBusy(false);
        // The player walks on by touch.
        if (dungeonIndex > 0)
            setButtonShown(kDungeonHeal, true);
        return;
    }

    const JsonView root = reply.root();
    // Read before the outcome is looked at, so a refused or time-over reply that carries a delay
    // changes the attack rhythm too. The countdown restarts with a full interval.
    if (const auto delay = root["aadelay"].toNumber())
    {
        autoAttackInterval = protocol::toFloat(*delay);
        autoAttackCountdown = autoAttackInterval;
    }
    // Only a step keeps what it found: a refused or closed walk must not replay the last step's event later.
    stepResult = end == WalkEnd::Step ? root["dresult"].toInt().value_or(0) : 0;
    stepValue = end == WalkEnd::Step ? root["dvalue"].toInt().value_or(0) : 0;

    if (end == WalkEnd::Refused)
    {
        walkInFlight = false;
        if (dungeonIndex < 1 || !isRunning())
            return;
        showErrorDialog(reply.result());
        // showErrorDialog opens no dialog for the quiet results, so the controls are freed here;
        // with a quest dialog up they are left alone.
        if (!childByTag(QuestDialogTag))
            SetBusy(false);
        setButtonShown(kDungeonHeal, true);
        return;
    }

    UserData& user = UserData::getInstance();
    // Kept until endEffect_reward finds it above 0 and turns it into the rank-up banner.
    root.read("lvupcoin", levelUpCoin);
    ReadStepRewards(root, rewards);
    // The user's data is taken in before the check on the scene, so it is kept even when the run
    // is already over. The hero's stats are worked out afterwards because they depend on what was
    // just read.
    user.ReadUserDocument(root, false);
    user.CalculateHeroStat();

    // A reply that finds the run over, or the scene gone, starts nothing.
    if (dungeonIndex < 1 || !isRunning())
    {
        walkInFlight = false;
        return;
    }
    if (end == WalkEnd::TimeOver)
    {
        // Cleared before the caption starts; a walking animation still on screen would otherwise
        // go round again.
        walkInFlight = false;
        return playEffect_timeover();
    }

    // Results from 10 up are monsters: 9 keeps the heal button, 12 hides it until endEffect_show
    // brings it back once the monster has appeared.
    setButtonShown(kDungeonHeal, stepResult < 10);
    changeEffect_playerhp(nullptr);
    if (heroHpLabel)
        heroHpLabel->setString(HeroHpText(user.nowHP, MaxHp(user)));
    // Emptied even when the reply has no list, so the rows of an earlier step do not linger.
    ClearGuildDamage();
    if (const JsonView list = root.array("GuildDamage"); list.exists())
        ShowGuildDamage(list, GuildDamageStyle::Walk);
    OnUserDataChangedCallback(nullptr);
    // Both flags change together at the very end. endEffect_walk goes on only with the first
    // cleared and the second set, and by then the user data, rewards and labels above are up to
    // date.
    walkInFlight = false;
    stepArrived = true;
}

// ---- Reward steps -----------------------------------------------------------------------------------------------

void DungeonLayer::playEffect_item(int kind, int value)
{
    // endEffect_walk has already released the controls, so returning here leaves nothing locked.
    if (dungeonIndex < 1 || listMode)
        return;
    SetBusy(true);
    const ke::Vec2 c = centre();
    const RewardPicture reward = RewardPictureFor(kind, value);
    // Exactly one sprite gets this action: the chest when it is alone, otherwise the picture,
    // which lasts longer. Giving it to both would end the step twice and could send two requests.
    const auto end = [this] { return ke::callN([this](ke::Node* node) { endEffect_item(node); }); };

    auto box = ke::Sprite::create("Images/effect/battle_box_close.png");
    box->setPosition(c);
    addChild(box, 11);
    auto opening = ke::animate(
        FramesFromFiles({"Images/effect/battle_box_close.png", "Images/effect/battle_box_open.png"}), kBoxFrameSeconds);
    if (reward.picture.empty())
    {
        // The chest alone: the step ends with it.
        box->run(ke::sequence(std::move(opening), ke::fadeOut(0.5f), end()));
        return;
    }
    box->run(ke::sequence(std::move(opening), ke::fadeOut(0.5f), ke::removeSelf()));

    const ke::Vec2 at = c + ke::Vec2{0, 20};
    const ke::Vec2 risen = c + ke::Vec2{0, 100};
    auto picture = reward.fromFile ? ke::Sprite::create(reward.picture) : ke::Sprite::createWithFrame(reward.picture);
    picture->setPosition(at);
    picture->setScale(reward.scale);
    picture->setOpacity(0);
    addChild(picture, 12);
    // Appears from 0.5 to 1 s, stays until 2 s and is gone at 2.5 s; the rise of 80 happens
    // between 0.5 and 1.5 s.
    picture->run(ke::parallel(ke::sequence(ke::wait(0.5f), ke::fadeIn(0.5f), ke::wait(1), ke::fadeOut(0.5f), end()),
                              ke::sequence(ke::wait(0.5f), ke::moveTo(1, risen))));

    auto amount = ke::Label::create(fmt::sprintf("%d", value), kGameFont, 40);
    amount->setOutline(ke::kBlack, 2);
    amount->setAnchorPoint({0.5f, 1});
    const ke::Vec2 below{0, -reward.labelBelow};
    // The same offset is used for the start and the end of the rise, so the amount keeps its
    // distance. With labelBelow 40 it goes from 20 below the centre to 60 above it, while the
    // picture goes from 20 to 100.
    amount->setPosition(at + below);
    amount->setOpacity(0);
    addChild(amount, 13, kEncounterLabelTag);
    amount->run(
        ke::parallel(ke::sequence(ke::wait(0.5f), ke::fadeIn(0.5f), ke::wait(1), ke::fadeOut(0.5f), ke::removeSelf()),
                     ke::sequence(ke::wait(0.5f), ke::moveTo(1, risen + below))));
}

void DungeonLayer::endEffect_item(ke::Node* node)
{
    endEffect_none(node);
    OnUserDataChangedCallback(nullptr);
    // Released before the next request, which locks the controls again; in the other order the new
    // walk would run with them unlocked.
    SetBusy(false);
    if (autoExplore)
    {
        RequestDungeonWalk(true);
        walkQueued = false;
    }
}

// ---- The start of an encounter ----------------------------------------------------------------------------------

void DungeonLayer::CreateEnemy()
{
    // A monster left from an earlier fight goes first, even if the checks below then end the call
    // without a new one.
    if (enemySprite)
    {
        removeChild(enemySprite, true);
        enemySprite = nullptr;
    }
    UserData& user = UserData::getInstance();
    const _DungeonMobState* monster = FindDungeonMob(user, dungeonIndex);
    if (!FindDungeon(user, dungeonIndex) || !monster)
        return;
    const _MobBaseInfo* kind = FindMob(user, monster->enemyIndex);
    const ke::Size win = ke::stage().winSize();
    const ke::Vec2 at{win.width / 2, win.height * 9 / 20};

    // A monster of a kind the tables do not hold is still fought, without a picture or a name.
    auto sprite =
        kind ? ke::Sprite::create(fmt::sprintf("Images/dungeon/mob_%d.png", kind->icon)) : ke::Node::make<ke::Sprite>();
    sprite->setPosition(at);
    sprite->setScale(1.5f);
    sprite->setOpacity(0);
    // Set for an unknown kind as well, because autoplayEnable reads a non-null enemySprite as a
    // fight in progress and sends no walk.
    enemySprite = sprite.get();
    addChild(sprite, 10);
    SetBusy(true);
    enemySprite->run(
        ke::sequence(ke::wait(0.5f), ke::fadeIn(1), ke::callN([this](ke::Node* node) { endEffect_show(node); })));

    auto flash = ke::Sprite::create("Images/effect/battle_e.png");
    flash->setPosition(at);
    flash->setScale(3);
    std::vector<std::string> sparkles;
    for (int i = 1; i <= 7; ++i)
        sparkles.push_back(fmt::sprintf("Images/effect/sparkle1_%d.png", i));
    flash->run(ke::sequence(ke::wait(0.3f), ke::animate(FramesFromFiles(sparkles), 0.07f), ke::removeSelf()));
    addChild(flash, 11);

    // Made at the first encounter and found again by its tag later, when it just has to be shown.
    if (!childByTag(kEncounterVsTag))
    {
        auto vs = ke::Sprite::createWithFrame("battle_vs.png");
        vs->setAnchorPoint({0.5f, 1});
        vs->setPosition(win.width / 2, win.height);
        addChild(vs, 6, kEncounterVsTag);
    }
    setTaggedShown(kEncounterVsTag, true);

    // Both labels are made together, so testing one stands for the pair. The name is fixed at its
    // left edge and the HP at its right, giving them a strip 350 wide to share.
    if (!enemyNameLabel)
    {
        for (ke::Label** label : {&enemyNameLabel, &enemyHpLabel})
        {
            auto made = ke::Label::create("", kGameFont, 23);
            made->setOutline(kOutline, 1.5f);
            *label = made.get();
            addChild(made, 5, kEncounterLabelTag);
        }
        enemyNameLabel->setAnchorPoint({0, 1});
        enemyNameLabel->setPosition(win.width - 460, win.height - 55);
        enemyHpLabel->setAnchorPoint({1, 1});
        enemyHpLabel->setPosition(win.width - 110, win.height - 55);
    }
    enemyNameLabel->setString(kind ? (UserData::isKorean() ? kind->namekr : kind->name) : "");
    enemyHpLabel->setString(
        fmt::sprintf("%lld / %lld", static_cast<long long>(monster->nowHP), static_cast<long long>(monster->maxHP)));
    enemyNameLabel->setVisible(true);
    enemyHpLabel->setVisible(true);

    heroHpPercent = BarFill(user.nowHP, MaxHp(user));
    updatePlayerHPbar(heroHpPercent);
    // A share from 0 to 100: 30 of 120 HP gives 25. A maximum below 1 counts as a full bar.
    enemyHpPercent = BarFill(monster->nowHP, monster->maxHP);
    setTaggedShown(kEnemyBarTag, true);
    updateEnemyHPbar(enemyHpPercent);
    // The countdown starts at one whole interval of this monster's own delay.
    enemyAttackCountdown = enemyAttackInterval = monster->atkdelay;

    UpdateStepCounter(true);
    for (const int tag : {kDungeonHeal, kDungeonRank, kDungeonShare, kDungeonAchievements})
        setButtonShown(tag, false);
    Native::sendGoogleAnalytics("Dungeon", "Battle", "Battle Start", "Dungeon Battle Start");
}

void DungeonLayer::endEffect_show(ke::Node* node)
{
    SetBusy(false);
    setButtonShown(kDungeonHeal, true);
    setButtonShown(kDungeonPause, true);
    if (!node)
        return;
    // The monster sways about where it stands until the fight ends.
    const ke::Vec2 c = node->position();
    // Targets are measured from the starting point, not from the last one. Each round ends with an
    // offset of 0, 0, so the endless repeat has no jump; it takes eight moves of 2 s and four
    // waits of 0.2 s, 16.8 s in all.
    const auto to = [&c](float x, float y) { return ke::moveTo(2, c + ke::Vec2{x, y}); };
    node->run(
        ke::forever(ke::sequence(to(50, 20), to(100, 0), ke::wait(0.2f), to(50, -20), to(0, 0), ke::wait(0.2f),
                                 to(-50, 20), to(-100, 0), ke::wait(0.2f), to(-50, -20), to(0, 0), ke::wait(0.2f))));
}

// ---- Auto-explore and the walk's dialogs ------------------------------------------------------------------------

void DungeonLayer::autoplayEnable()
{
    // Sends a step only when auto-explore was off and the scene is idle. Switched on during a walk
    // or a reward, it just sets the flag, and endEffect_walk or endEffect_item sends the next
    // step.
    if (!autoExplore && dungeonIndex > 0 && !busy && !enemySprite)
        RequestDungeonWalk(true);
    autoExplore = true;
}

void DungeonLayer::OnMessageDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    walkInFlight = false;
    SetBusy(false);
    if (dungeonIndex > 0)
    {
        setButtonShown(kDungeonHeal, true);
        setButtonShown(kDungeonPause, true);
    }
    if (autoExplore)
    {
        // autoplayEnable sends nothing while the flag is already set, so it is switched off first
        // to make the call start a walk.
        autoExplore = false;
        autoplayEnable();
    }
}

void DungeonLayer::showErrorDialog(int result)
{
    SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, 10);
    OnUserDataChangedCallback(nullptr);
    SetBusy(false);
    switch (WalkRefusalFor(result))
    {
    case WalkRefusal::Quiet:
        return;
    case WalkRefusal::LowHp:
        // Turned off so that the same refusal does not come back at once from another automatic
        // step.
        autoExplore = false;
        return QuestDialogBox(kLowHp.get(), kErrorDialogFace);
    case WalkRefusal::Failure:
        autoExplore = false;
        return QuestDialogBox(kWalkFailed.get(), kErrorDialogFace);
    }
}

// ---- The union's damage list ------------------------------------------------------------------------------------

void DungeonLayer::ClearGuildDamage()
{
    // Only the children go. The layer stays, so guildDamageLayer remains valid for the next list.
    if (guildDamageLayer)
        guildDamageLayer->removeAllChildren(true);
}

void DungeonLayer::ShowGuildDamage(JsonView list, GuildDamageStyle style)
{
    if (!guildDamageLayer)
    {
        auto layer = ke::Node::make<ke::Node>();
        layer->setPosition(kGuildDamageAt);
        guildDamageLayer = layer.get();
        addChild(layer, kGuildDamageZ);
    }
    // An empty list shows no header either.
    if (list.size() == 0)
        return;
    auto header = ke::Sprite::create("Images/battle_damage.png");
    header->setAnchorPoint({0, 0.5f});
    header->setPosition(-20, 242);
    header->setScaleY(1.02f);
    guildDamageLayer->addChild(header, 3);

    // Passed on so that GuildDamageRows can mark the player's own row, which is then drawn in
    // kOwnDamage.
    const int own = UserData::getInstance().useridx;
    float y = kGuildDamageTop;
    for (const GuildDamageRow& row : GuildDamageRows(list, own, style))
    {
        const ke::Color3 colour = row.own ? kOwnDamage : ke::kWhite;
        const auto add = [&](const std::string& text, float x, ke::Vec2 anchor)
        {
            auto label = ke::Label::create(text, kGameFont, 24);
            label->setAnchorPoint(anchor);
            label->setPosition(x, y);
            label->setColor(colour);
            // The outline belongs to the walk's list; a battle reply's rows are drawn without it.
            if (style == GuildDamageStyle::Walk)
                label->setOutline(kOutline, 1);
            ke::Label* added = label.get();
            guildDamageLayer->addChild(label, 4);
            return added;
        };
        float nameRoom = kGuildDamageRight - kGuildDamageName;
        // The damage is added before the name because its width decides what is left: 90 wide
        // leaves 260 - 90 - 8 = 162. A row without damage gives the name the full 260.
        if (row.damage)
            nameRoom -= add(*row.damage, kGuildDamageRight, {1, 0.5f})->contentSize().width + kGuildDamageGap;
        if (row.name)
        {
            // Eighteen bytes of Latin letters run wider than the room before the damage: such a name is drawn
            // smaller rather than over it.
            ke::Label* name = add(*row.name, kGuildDamageName, {0, 0.5f});
            // A damage wide enough to use up the row leaves no width to fit into, so the name then
            // keeps its size.
            if (nameRoom > 0)
                FitLabelWidth(*name, nameRoom);
        }
        // Rows go down from 400 in steps of 35, so a tenth row stands at 85. A row without a name
        // or damage still takes up its place.
        y -= kGuildDamageRow;
    }
}
