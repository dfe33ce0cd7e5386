// The fight in a dungeon: every blow is drawn on the spot by the rules of CombatRules, counted, and reported to the
// server in batches; the server's answer says what the monster really has left and when the fight is over.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Classes/Support/Random.h"
#include "Engine/Action.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>

using kelvadore::Native;
using kelvadore::SoundManager;
using namespace combat;

namespace
{
// Seconds a batch of ordinary blows may gather before StepReportTimer() sends it.
constexpr float kReportSeconds = 3;
// The gates are waits during which an ordinary sword sound stays silent. A critical sets the
// longer one, so its own sound is not covered by the next quick taps.
constexpr float kCriticalSoundGate = 1;
constexpr float kSwordSoundGate = 0.125f;
constexpr const char* kSwordSound = "Sound/Effects/sword.wav";
constexpr const char* kCriticalSound = "Sound/Effects/critical.wav";
constexpr const char* kBlowSound = "Sound/Effects/failure.wav";
constexpr int kBlowVibration = 100;
constexpr float kEnemyFadeSeconds = 1;

// "bresult" values with which the fight goes on but healing is not offered.
constexpr int kNoHealLeast = 1;
constexpr int kNoHealMost = 9;

// The combat rules work out HP in 64 bits while the hero's HP is kept as an int. A plain cast of
// 3000000000 would not keep its value; this gives 2147483647.
int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Shortens a bar by showing only part of its picture. With a frame 200 wide at 25 percent the
// width is 50; x stays at the left edge, or moves 150 to the right when keepRightEnd is set. The
// sum starts from the full frame each time, so repeated cuts do not add up. The percentage is not
// limited here, which is why callers pass it through BarPercent().
void CutBar(ke::Sprite* bar, int percent, bool keepRightEnd)
{
    if (!bar || !bar->frame())
        return;
    const ke::Rect whole = bar->frame()->rect();
    const float width = whole.size.width * static_cast<float>(percent) / 100;
    const float x = keepRightEnd ? whole.origin.x + whole.size.width - width : whole.origin.x;
    bar->setTextureRect({x, whole.origin.y, width, whole.size.height});
}
} // namespace

// ---- Hero attack ------------------------------------------------------------------------------------------------

void DungeonLayer::doAttackByTouch()
{
    UserData& user = UserData::getInstance();
    const _DungeonBaseInfo* dungeon = FindDungeon(user, dungeonIndex);
    _DungeonMobState* mob = FindDungeonMob(user, dungeonIndex);
    // Without a dungeon of index 1 or more and a monster in it there is nothing to strike, and no
    // timer or counter is touched.
    if (!dungeon || dungeon->index < 1 || !mob)
        return;
    const HeroSide hero = HeroSideOf(user);
    // The roll itself changes no state of the layer; everything it decided is applied below. An
    // empty result means no blow was struck, so nothing is counted, drawn or reported.
    const auto attack =
        RollHeroAttack(hero, user.nowHP, MonsterSideOf(*mob), {critCooldown, skillCooldown}, &RandomInt);
    if (!attack)
        return;

    if (attack->skill)
    {
        // A skill starts its cooldown even if it did no damage, whereas the critical cooldown
        // below starts only with a critical that landed.
        skillCooldown = kCooldownSeconds;
        // The amount and both names have to be stored before playEffect_skill(), which draws the
        // banner and the healed amount from these fields.
        skillAmount = attack->skillAmount;
        lastSkillName = attack->skill->name;
        lastSkillNameKr = attack->skill->nameKr;
        if (attack->skill->type == kSkillHeal)
        {
            user.nowHP = ClampToInt(attack->heroHP);
            // If no percentage can be worked out, the bar keeps the last one it had.
            heroHpPercent = HeroHpPercent(user.nowHP, hero.maxHP).value_or(heroHpPercent);
            updatePlayerHPbar(heroHpPercent);
        }
    }
    // Counted before any report can go out, so that the skill's own report below already contains
    // this blow.
    counters.add(*attack);
    attackKind = attack->kind;
    if (attack->damage > 0)
    {
        if (attack->kind == kAttackCritical)
            critCooldown = kCooldownSeconds;
        lastDamage = attack->damage;
        // Each landed blow adds one gold to the target. The sum is made in 64 bits and capped, so
        // a target already at INT_MAX stays there and does not overflow.
        setTargetGold(static_cast<int>(std::min<int64_t>(int64_t{targetGold} + 1, INT_MAX)));
        // Only an idle timer is started. Later blows do not push it back, so steady tapping still
        // sends a report about every three seconds.
        if (reportTimer < 0)
            reportTimer = kReportSeconds;
        // The new HP must be stored first, because changeEffect_mobhp() reads it from the
        // monster's state and not from an argument.
        mob->nowHP = attack->monsterHP;
        changeEffect_mobhp(nullptr);
    }

    if (attack->skill)
    {
        playEffect_skill(attack->skill->type);
        // A skill is reported at once without waiting for the batch, and the timer then runs a
        // full period again. Returning here skips the sounds and slashes of an ordinary blow,
        // since playEffect_skill() has its own.
        RequestDungeonBattleDmg();
        reportTimer = kReportSeconds;
        return;
    }
    SoundManager& sound = SoundManager::sharedManager();
    if (attack->kind == kAttackCritical)
    {
        sound.PlayEffect(kCriticalSound, false);
        swordSoundGate = kCriticalSoundGate;
    }
    else if (swordSoundGate <= 0)
    {
        sound.PlayEffect(kSwordSound, false);
        swordSoundGate = kSwordSoundGate;
    }
    playEffect_vib_enemy(0);
    // An ordinary blow that does no damage still shakes the monster and draws its slash, but no
    // number or avoid picture.
    if (attack->damage > 0)
        playEffect_dmg_enemy(0, 1, attack->damage, attack->cell);
    if (attack->kind == kAttackCritical)
    {
        playEffect_critical(0);
        playEffect_normalatk2_v2(0);
    }
    else
        playEffect_normalatk_v2(0, attack->cell);
}

// ---- Timers -----------------------------------------------------------------------------------------------------

void DungeonLayer::doAttackByTimer(float dt)
{
    // Both values must be positive for automatic attacks to run. The countdown restarts from the
    // full interval, so time overshot in a frame is dropped: with an interval of 1, a countdown of
    // 0.02 and a dt of 0.05, it restarts at 1 and not at 0.97.
    if (autoAttackInterval > 0 && autoAttackCountdown > 0)
    {
        autoAttackCountdown -= dt;
        if (autoAttackCountdown <= 0)
        {
            doAttackByTouch();
            autoAttackCountdown = autoAttackInterval;
        }
    }

    if (enemyAttackCountdown <= 0)
        return;
    enemyAttackCountdown -= dt;
    if (enemyAttackCountdown > 0)
        return;
    UserData& user = UserData::getInstance();
    const _DungeonBaseInfo* dungeon = FindDungeon(user, dungeonIndex);
    const _DungeonMobState* mob = FindDungeonMob(user, dungeonIndex);
    // With either side down the countdown is left at or below zero, so the check above ends later
    // frames early and the monster strikes no more until the countdown is set again.
    if (!dungeon || dungeon->index < 1 || !mob || mob->nowHP <= 0 || user.nowHP <= 0)
        return;
    // Set again before the roll, so that a roll with no result costs the monster one turn but does
    // not stop its attacks.
    enemyAttackCountdown = enemyAttackInterval;
    const auto blow = RollMonsterBlow(HeroSideOf(user), user.nowHP, MonsterSideOf(*mob), &RandomInt);
    if (!blow)
        return;
    // changeEffect_playerhp() compares this value with the HP last shown, so it has to be stored
    // first.
    user.nowHP = ClampToInt(blow->heroHP);
    changeEffect_playerhp(nullptr);
    counters.add(*blow);
    playEffect_hit(blow->damage);
    // Every rolled blow of the monster is reported at once, even an avoided one; only the sound
    // and vibration need damage. Hero blows gathered since the last report go out with it.
    RequestDungeonBattleDmg();
    if (blow->damage > 0)
        SoundManager::sharedManager().PlayEffectVib(kBlowSound, false, true, kBlowVibration);
    reportTimer = kReportSeconds;
}

void DungeonLayer::StepReportTimer(float dt)
{
    // A positive timer is counting and a negative one is idle. It is set idle before the report is
    // sent, so the check below can start it again in the same frame when the monster is already
    // down.
    if (reportTimer > 0)
    {
        reportTimer -= dt;
        if (reportTimer <= 0)
        {
            reportTimer = -1;
            RequestDungeonBattleDmg();
        }
    }
    // A monster that is down on this side waits for the server to close the fight; should that report be lost or
    // refused, it is sent again, or the fight would stand still with neither side able to strike.
    if (reportTimer < 0)
        if (const _DungeonMobState* mob = FindDungeonMob(UserData::getInstance(), dungeonIndex); mob && mob->nowHP <= 0)
            reportTimer = kReportSeconds;
    if (critCooldown > 0)
        critCooldown -= dt;
    if (skillCooldown > 0)
        skillCooldown -= dt;
}

// ---- The report -------------------------------------------------------------------------------------------------

DungeonLayer::FightTicket DungeonLayer::currentFight() const
{
    FightTicket fight;
    fight.inFight = enemySprite != nullptr;
    // The weak pointer lets the sprite go when the encounter ends. inFight is kept beside it
    // because an empty pointer alone could not tell "no monster when sent" from "that monster is
    // gone".
    if (enemySprite)
        fight.enemy = enemySprite->weak_from_this();
    return fight;
}

// A ticket matches if there was no monster at sending and there is none now, or if the very same
// sprite still stands. Going through lock() matters: a new sprite could be given the address of a
// destroyed one, and comparing bare addresses would then accept an old reply.
bool DungeonLayer::isCurrent(const FightTicket& fight) const
{
    if (leaving || !isRunning())
        return false;
    if (!fight.inFight)
        return !enemySprite;
    const std::shared_ptr<ke::Node> enemy = fight.enemy.lock();
    return enemy && enemy.get() == enemySprite;
}

// Hands over the counters gathered so far together with the player's auto-heal setting. The shared
// pointer in the handler keeps the layer alive until the reply has come, and the ticket is taken
// now, at sending, so that the reply can be matched to this encounter.
void DungeonLayer::RequestDungeonBattleDmg()
{
    BattleReport report;
    report.dungeonIndex = dungeonIndex;
    report.autoheal = UserData::getInstance().autoheal;
    report.counters = counters.take();
    const auto self = std::static_pointer_cast<DungeonLayer>(shared_from_this());
    BattleReportCall(report).sendWith([self, fight = currentFight()](const ke::HttpResponse& response)
                                      { self->OnBattleDmgCompleted(response, fight); });
}

void DungeonLayer::RequestDungeonBattle()
{
    // Stops a pending batch report. The counters are not taken by this request, so blows already
    // counted stay for the next damage report.
    reportTimer = -1;
    const auto self = std::static_pointer_cast<DungeonLayer>(shared_from_this());
    ServerCall(protocol::kPageDungeonBattle, "Dungeonbattle")
        .player()
        .field("dunidx", dungeonIndex)
        .field("ah", UserData::getInstance().autoheal)
        .sendWith([self, fight = currentFight()](const ke::HttpResponse& response)
                  { self->OnBattleCompleted(response, fight); });
}

void DungeonLayer::OnBattleDmgCompleted(const ke::HttpResponse& response, const FightTicket& fight)
{
    onFightReply(response, fight);
}

void DungeonLayer::OnBattleCompleted(const ke::HttpResponse& response, const FightTicket& fight)
{
    onFightReply(response, fight);
}

// Both kinds of battle reply end here. The checks run from the outside in: is the scene still
// running, does the encounter still match, did the transport work, did the server answer, did it
// agree. Only then is the player's state replaced and the picture brought into line with it.
void DungeonLayer::onFightReply(const ke::HttpResponse& response, const FightTicket& fight)
{
    const Reply reply = Reply::decoded(response);
    if (leaving || !isRunning())
    {
        // The scene has gone, and no encounter of its own is left to confuse: the game state takes what the
        // server did in the fight.
        if (reply.succeeded())
        {
            UserData& user = UserData::getInstance();
            user.ReadUserDocument(reply.root(), false);
            user.CalculateHeroStat();
        }
        return;
    }
    // Several reports may be out at once. One sent in an encounter that is over or in a run that was left would put
    // back a monster that is gone: a later reply brings the whole state anyway.
    if (!isCurrent(fight))
        return;
    if (reply.kind() == ReplyKind::Transport)
    {
        // With no answer there is no new state to take, so only the input lock is released, and
        // not even that while something else still holds it.
        if (!heldElsewhere())
            SetBusy(false);
        return;
    }
    if (!reply.answered())
        return;
    // Cleared for any real answer, a refusal included, so it has to stand before the result check.
    rewards.gate = -1;
    if (reply.result() != kResultOk)
        return;

    UserData& user = UserData::getInstance();
    const JsonView root = reply.root();
    // The document comes first: the hero's stats are worked out from it, and the dungeon and
    // monster looked up further down must be the server's and not the ones from before the reply.
    user.ReadUserDocument(root, false);
    user.CalculateHeroStat();
    root.read("lvupcoin", levelUpCoin);
    root.read("bresult", battleResult);
    root.read("dresult", stepResult);
    root.read("dvalue", stepValue);
    // The level-up coins and rewards have to be read before endBattle() below, which chooses its
    // closing effect from them.
    ReadStepRewards(root, rewards);

    ClearGuildDamage();
    if (const JsonView list = root.array("GuildDamage"); list.exists() && !listMode)
        ShowGuildDamage(list, GuildDamageStyle::Battle);

    const _DungeonBaseInfo* dungeon = FindDungeon(user, dungeonIndex);
    // A status below 1 closes the fight. The sprite is tested because a request sent with no
    // monster on screen also passes the ticket check, and there is then no encounter to end.
    if (dungeon && dungeon->status < 1)
    {
        if (!heldElsewhere())
            SetBusy(false);
        setButtonShown(kDungeonHeal, false);
        if (enemySprite)
            endBattle();
    }
    else if (dungeon && dungeonIndex > 0 && !listMode)
    {
        if (const _DungeonMobState* mob = FindDungeonMob(user, dungeonIndex))
        {
            // The server's HP replaces what the local blows had left, so the bar can move either
            // way here.
            enemyHpPercent = HpShare(mob->nowHP, mob->maxHP).value_or(enemyHpPercent);
            updateEnemyHPbar(enemyHpPercent);
        }
        if (battleResult >= kNoHealLeast && battleResult <= kNoHealMost)
            setButtonShown(kDungeonHeal, false);
    }
    OnUserDataChangedCallback(nullptr);
}

// ---- The end of an encounter ------------------------------------------------------------------------------------

void DungeonLayer::endEffect_battle(ke::Node* node)
{
    // Runs as a slash or skill animation ends. If the monster is already down, the report goes out
    // now and does not wait for the timer; several animations ending together may each send one.
    endEffect_none(node);
    if (!enemySprite)
        return;
    const _DungeonMobState* mob = FindDungeonMob(UserData::getInstance(), dungeonIndex);
    // Down on this side: the server closes the fight.
    if (mob && mob->nowHP <= 0)
        RequestDungeonBattleDmg();
}

// Takes the monster away and picks one closing effect. Progress equal to length means the dungeon
// is cleared; otherwise the step's experience and coins are shown, and with neither the screen is
// simply refreshed.
void DungeonLayer::endBattle()
{
    RemoveEnemy();
    reportTimer = -1;
    const _DungeonBaseInfo* dungeon = FindDungeon(UserData::getInstance(), dungeonIndex);
    if (dungeon && dungeon->length == dungeon->progress)
    {
        playEffect_clear(0);
        if (levelUpCoin > 0)
        {
            playEffect_lvup(levelUpCoin);
            // Zeroed so that the same level-up is not played again at the next clear.
            levelUpCoin = 0;
        }
    }
    else if (rewards.exp > 0 || rewards.coin > 0)
        playEffect_reward(rewards.coin, rewards.exp);
    else
        OnUserDataChangedCallback(nullptr);
    Native::sendGoogleAnalytics("Dungeon", "Battle", "Battle Win", "Dungeon Battle End - Win");
}

void DungeonLayer::RemoveEnemy()
{
    if (!enemySprite)
        return;
    // The field is emptied before the fade begins, so from this moment replies for the old
    // encounter no longer match, although its sprite stays on screen for another second. Running
    // actions are stopped first, or a shake could go on during the fade.
    ke::Sprite* fading = std::exchange(enemySprite, nullptr);
    fading->stopAllActions();
    fading->run(
        ke::sequence(ke::fadeOut(kEnemyFadeSeconds), ke::callN([this](ke::Node* node) { endEffect_dead(node); })));
}

void DungeonLayer::endEffect_dead(ke::Node* node)
{
    endEffect_none(node);
    if (listMode)
        return;
    // Called first, so that the two hides below have the last word on the heal and pause buttons.
    showDungeonUI();
    // A clear under way keeps its buttons hidden.
    if (runEnding)
    {
        setButtonShown(kDungeonHeal, false);
        setButtonShown(kDungeonPause, false);
    }
    if (autoExplore)
        RequestDungeonWalk(true);
}

// ---- Bars -------------------------------------------------------------------------------------------------------

void DungeonLayer::changeEffect_mobhp(ke::Node*)
{
    const _DungeonMobState* mob = FindDungeonMob(UserData::getInstance(), dungeonIndex);
    if (!mob)
        return;
    if (const auto percent = MonsterHpPercent(mob->nowHP, mob->maxHP))
    {
        enemyHpPercent = *percent;
        updateEnemyHPbar(enemyHpPercent);
    }
}

void DungeonLayer::changeEffect_playerhp(ke::Node*)
{
    const UserData& user = UserData::getInstance();
    // Widened before adding, because base and added HP may together pass the range of an int.
    const int64_t maxHP = int64_t{user.cacheBaseHp} + user.cacheAddedHp;
    heroHpPercent = HeroHpPercent(user.nowHP, maxHP).value_or(heroHpPercent);
    // Must run before updatePlayerHPbar(), which sets shownHeroHp to the current HP. With 80 shown
    // and 95 now, 15 floats up; afterwards the difference would be 0.
    if (user.nowHP > shownHeroHp)
        playEffect_hpup(0, ClampToInt(int64_t{user.nowHP} - shownHeroHp));
    updatePlayerHPbar(heroHpPercent);
}

void DungeonLayer::updatePlayerHPbar(int64_t percent)
{
    // The box and the bar are built on first use and share one tag. The box must be added first,
    // since the search below keeps the last match and would otherwise cut the box.
    if (!childByTag(kHeroBarTag))
    {
        auto box = ke::Sprite::createWithFrame("battle_my_box.png");
        box->setAnchorPoint({0, 0});
        box->setPosition(50, 50);
        box->setVisible(!listMode);
        addChild(box, 10, kHeroBarTag);
        auto bar = ke::Sprite::createWithFrame("battle_my_bar.png");
        bar->setAnchorPoint({0, 0});
        bar->setPosition(60, 60);
        bar->setVisible(!listMode);
        addChild(bar, 10, kHeroBarTag);
    }
    // The bar is the last of the two drawn under the tag.
    ke::Sprite* bar = nullptr;
    for (const ke::NodePtr& child : children())
        if (child->tag() == kHeroBarTag)
            bar = dynamic_cast<ke::Sprite*>(child.get());
    CutBar(bar, BarPercent(percent), false);

    const UserData& user = UserData::getInstance();
    // The text comes from the HP itself and not from the percentage, so it stays exact even when
    // the bar keeps an older share.
    if (heroHpLabel)
        heroHpLabel->setString(HeroHpText(user.nowHP, MaxHp(user)));
    shownHeroHp = user.nowHP;
}

void DungeonLayer::updateEnemyHPbar(int64_t percent)
{
    const ke::Size win = ke::stage().winSize();
    if (!childByTag(kEnemyBarTag))
    {
        auto box = ke::Sprite::createWithFrame("battle_en_box.png");
        box->setAnchorPoint({1, 1});
        box->setPosition(win.width - 110, win.height - 10);
        box->setVisible(enemySprite != nullptr);
        addChild(box, 10, kEnemyBarTag);
        auto bar = ke::Sprite::createWithFrame("battle_en_bar.png");
        // The bar is anchored at its right edge and cut with keepRightEnd, so it empties from the
        // left towards the right, opposite to the hero's.
        bar->setAnchorPoint({1, 1});
        bar->setPosition(win.width - 121, win.height - 19);
        bar->setVisible(enemySprite != nullptr);
        addChild(bar, 10, kEnemyBarTag);
    }
    ke::Sprite* bar = nullptr;
    for (const ke::NodePtr& child : children())
        if (child->tag() == kEnemyBarTag)
            bar = dynamic_cast<ke::Sprite*>(child.get());
    CutBar(bar, BarPercent(percent), true);

    if (const _DungeonMobState* mob = FindDungeonMob(UserData::getInstance(), dungeonIndex); mob && enemyHpLabel)
        enemyHpLabel->setString(
            fmt::sprintf("%lld / %lld", static_cast<long long>(mob->nowHP), static_cast<long long>(mob->maxHP)));
}
