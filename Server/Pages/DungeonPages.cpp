// The dungeons: the list, the walk and its step events, and the battle reports.
#include "Server/Pages/DungeonPages.h"

#include "Protocol/BattleToken.h"
#include "Server/Pages/DungeonDocument.h"
#include "Server/Pages/UnionPages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Accounts.h"
#include "Server/Rules/Combat.h"
#include "Server/Rules/Party.h"
#include "Server/Rules/Progress.h"
#include "Server/Rules/Standing.h"
#include "Server/Rules/Story.h"
#include "Server/Store/DungeonStore.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace kvs
{
namespace
{

// Both tokens are a few dozen bytes.
constexpr std::size_t kLongestToken = 256;
// All 36 pieces are home: the ending is due.
constexpr int kGateEndingDue = 1;

// A report's counter: decimal digits, 64-bit. A sign is refused, so a negative counter is malformed.
std::int64_t counter(const Form& form, std::string_view name, bool& ok)
{
    // Clears ok on failure and never sets it, so one flag can gather the result of several calls
    // and be tested once after the last.
    const std::string* value = form.find(name);
    std::int64_t number = 0;
    // Nineteen digits are the most a 64-bit signed number can have, but not every such number
    // fits: 9223372036854775807 is accepted, while 9999999999999999999 passes this test and is
    // then refused by from_chars as out of range. A missing or empty field is refused too.
    const bool digits = value && !value->empty() && value->size() <= 19 &&
                        std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::from_chars(value->data(), value->data() + value->size(), number).ec != std::errc())
    {
        ok = false;
        return 0;
    }
    return number;
}

DungeonStore dungeons(PageContext& context)
{
    // A new store object is made for each call, so nothing may be kept in it between calls; what
    // has to last goes through the database.
    return DungeonStore(context.store.database());
}

int saturatingCount(int count, std::int64_t more)
{
    // The sum is made in 64 bits and only then narrowed, so a full counter stays at INT_MAX
    // instead of wrapping, and 3 with -5 added gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(saturatingAdd(count, more), 0, INT_MAX));
}

// Everything a dungeon page works with for one player.
struct Visit
{
    PlayerState state;
    Standing standing;
    Adventurer adventurer;
    // Keyed by dungeon index, as read when the visit was made. The pages change a separately
    // loaded DungeonRun and save that, so this map does not follow their changes; putDocument
    // makes a new visit to see them.
    std::map<int, DungeonRun> runs;
};

// What the union's running buffs add to kills and clears.
void unionBonusOf(PageContext& context, int useridx, std::int64_t now, Adventurer& a)
{
    const UnionBonus bonus = playerUnionBonus(context, useridx, now);
    a.goldBonus = bonus.gold;
    a.expBonus = bonus.exp;
}

// The player as they stand now: the HP regained since it last changed, the grade and power of the party.
std::optional<Visit> visit(PageContext& context, int useridx, std::int64_t now)
{
    auto player = context.store.player(useridx);
    auto adventurer = dungeons(context).adventurer(useridx);
    if (!player || !adventurer)
        return std::nullopt;
    // The standing starts empty because settle works on the state held inside v, and so can only
    // run once v exists.
    Visit v{context.store.state(*player), {}, *adventurer, dungeons(context).runs(useridx)};
    v.standing = settle(v.state, context.base, now);
    const PlayerRecord& settled = v.state.player;
    // The adventurer was read before settle ran, so these four fields must be copied over from the
    // settled player. Without that, a later saveAdventurer would write back the HP from before the
    // regain.
    v.adventurer.nowHp = settled.nowHp;
    v.adventurer.hpChangedAt = settled.hpChangedAt;
    v.adventurer.grade = settled.grade;
    v.adventurer.power = settled.power;
    unionBonusOf(context, useridx, now, v.adventurer);
    return v;
}

// The first skill of every hero in the party, as combat fires it.
std::vector<PartySkill> partySkills(const PlayerState& state)
{
    // A negative place means the hero is not in the party, so that hero adds no skill. An empty
    // party gives an empty list.
    std::vector<PartySkill> skills;
    for (const HeroRecord& hero : state.heroes)
        if (hero.place >= 0)
        {
            const SkillStep step = skillStep(hero.type, hero.skillLevel);
            skills.push_back({step.kind, step.value, step.avoid, step.critical, step.prob});
        }
    return skills;
}

DungeonAccess access(const Visit& v, const DungeonKind& dungeon, const DungeonData& data, std::int64_t now)
{
    const Explorer explorer{v.adventurer.level, v.adventurer.grade, v.adventurer.unionIdx.has_value()};
    // A dungeon counts as cleared from its first clear on. A run that exists but has no clears, or
    // no run at all, does not satisfy a dungeon that depends on it.
    const auto cleared = [&](int index)
    {
        const auto run = v.runs.find(index);
        return run != v.runs.end() && run->second.clears > 0;
    };
    return dungeonAccess(dungeon, data, explorer, cleared, isOpenAt(dungeon, now));
}

std::vector<DungeonView> views(PageContext& context, int useridx, const Visit& v, std::int64_t now)
{
    // Indexed by dungeon so that the loop below can join them to the dungeons. If two fights named
    // the same dungeon, emplace would keep the first.
    std::map<int, FightRecord> fights;
    for (const FightRecord& fight : dungeons(context).fights(useridx))
        fights.emplace(fight.dungeon, fight);
    const DungeonData& data = context.base.dungeons();
    std::vector<DungeonView> all;
    // Each dungeon in the data gets a view, visited or not; one without a stored run shows a new
    // DungeonRun. The binding has to be a reference, because the view keeps the address of kind
    // and outlives this pass of the loop.
    for (const auto& [index, kind] : data.dungeons())
    {
        const auto run = v.runs.find(index);
        DungeonView view{&kind, access(v, kind, data, now), run == v.runs.end() ? DungeonRun{index} : run->second,
                         std::nullopt};
        if (const auto fight = fights.find(index); fight != fights.end())
            view.fight = fight->second;
        all.push_back(view);
    }
    return all;
}

std::vector<int> missingGates(const DungeonKind& dungeon, const Adventurer& a)
{
    // Numbers outside 1 to kGatePieceCount in the dungeon's data are skipped. With gates 3 and 7
    // and piece 3 already held, the result is just 7.
    std::vector<int> missing;
    for (const int piece : dungeon.gates)
        if (piece >= 1 && piece <= kGatePieceCount && !a.gatePieces.contains(piece))
            missing.push_back(piece);
    return missing;
}

// What one request paid, as the reply tells it ("dcoin", "dexp", "lvupcoin" and the rest).
struct Earnings
{
    // The amounts here only tell the client what was paid. The payment itself is made on the
    // Adventurer, so each place that pays has to update both.
    std::int64_t gold = 0;
    std::int64_t exp = 0;
    std::int64_t rankGold = 0;
    int hp = 0;
    int abpotion = 0;
    int pupotion = 0;
    int hppotion = 0;
    int tickets = 0;
    // Stays -1 unless findGatePiece runs, which tells "no piece" apart from a piece number.
    int gate = -1;
};

void findGatePiece(PageContext& context, int useridx, Adventurer& a, int piece, std::int64_t now, Earnings& e)
{
    // The piece joins the set in memory only if the store reports it as added. The total is then
    // taken from the set's size instead of being counted up, so meeting the same piece twice
    // cannot raise it.
    if (dungeons(context).addGatePiece(useridx, piece, now))
        a.gatePieces.insert(piece);
    a.totalPiece = static_cast<int>(a.gatePieces.size());
    // Only a gateEnding of 0 is moved on, so a state already past that is not set back. With 35
    // pieces held, the last one makes the total 36 and the ending due.
    if (a.totalPiece >= kGatePieceCount && a.gateEnding == 0)
        a.gateEnding = kGateEndingDue;
    e.gate = piece;
}

// Gold and experience: rank-ups pay their gold, and once every gate piece is home the experience goes to unsealing
// the sword.
void earn(Adventurer& a, std::int64_t gold, std::int64_t exp, Earnings& e)
{
    // The bonuses go on first, so rank-ups and the unsealing both work from the raised experience.
    // The gold paid by rank-ups gets no bonus and is reported apart from the rest, although both
    // go into the same purse.
    gold = withBonus(gold, a.goldBonus);
    exp = withBonus(exp, a.expBonus);
    const RankUp up = addExperience({a.level, a.exp}, exp);
    a.level = up.after.level;
    a.exp = static_cast<int>(up.after.exp);
    a.coin = saturatingAdd(a.coin, saturatingAdd(gold, up.gold));
    a.ep2Open = unsealProgress(a.ep2Open, exp, a.totalPiece);
    // Added to, not assigned, because one request can earn twice: a boss kill may pay for the
    // clear and then for the monster.
    e.gold = saturatingAdd(e.gold, gold);
    e.exp = saturatingAdd(e.exp, exp);
    e.rankGold = saturatingAdd(e.rankGold, up.gold);
}

void clearDungeon(PageContext& context, int useridx, Adventurer& a, const DungeonKind& dungeon, DungeonRun& run,
                  std::int64_t now, Earnings& e)
{
    // The reward is chosen from the pieces still missing, so this must come before findGatePiece
    // changes the set.
    const ClearReward reward = clearReward(dungeon, missingGates(dungeon, a));
    // Handled before earn, which passes totalPiece to the unsealing. The experience of the very
    // clear that brings the last piece is thus judged with the full total.
    if (reward.gate > 0)
        findGatePiece(context, useridx, a, reward.gate, now, e);
    a.abpotion = saturatingCount(a.abpotion, reward.abpotion);
    a.pupotion = saturatingCount(a.pupotion, reward.pupotion);
    e.abpotion += reward.abpotion;
    e.pupotion += reward.pupotion;
    earn(a, reward.gold, reward.exp, e);
    // Changes only the run in memory. Both callers, the walk page and the payout of a kill, save
    // it afterwards.
    run.clears = saturatingCount(run.clears, 1);
    a.cleared = saturatingCount(a.cleared, 1);
}

MonsterRecord newMonster(const MonsterKind& kind, int role, std::int64_t now)
{
    // The kind's hp is given twice, so the monster starts with its current HP equal to its
    // maximum. The values are matched to the record by position, so their order has to follow
    // MonsterRecord's fields.
    return {0, kind.index, role, kind.hp, kind.hp, kind.atk, kind.def, kind.spd, kind.luk, kind.atkdelay, now};
}

// A monster steps up: the player's own, or the one the union's members face together.
void meetMonster(PageContext& context, int useridx, const Adventurer& a, const DungeonKind& dungeon, Step& step,
                 std::int64_t now)
{
    const MonsterKind* kind = context.base.dungeons().monster(step.monsterKind);
    // The three monster events are numbered in the order of the roles, so the role is the distance
    // from kStepMonster. The walk page does the reverse when it resumes a fight, adding the role
    // to kStepMonster.
    const int role = step.event - kStepMonster;
    if (dungeon.forUnions() && role == kRoleBoss && a.unionIdx)
    {
        // The first member to reach the boss creates it and registers it for the union; those who
        // come later join the same monster with whatever HP it has left. Midbosses, ordinary
        // monsters and a boss met by a player without a union take the path below and belong to
        // one player.
        auto shared = dungeons(context).unionMonster(*a.unionIdx, dungeon.index);
        if (!shared)
        {
            shared = dungeons(context).addMonster(newMonster(*kind, role, now));
            dungeons(context).setUnionMonster(*a.unionIdx, dungeon.index, *shared);
        }
        dungeons(context).startFight(useridx, dungeon.index, *shared, now);
        return;
    }
    dungeons(context).startFight(useridx, dungeon.index, dungeons(context).addMonster(newMonster(*kind, role, now)),
                                 now);
}

void applyStep(PageContext& context, int useridx, Visit& v, const DungeonKind& dungeon, DungeonRun& run, Step& step,
               std::int64_t now, Earnings& e)
{
    Adventurer& a = v.adventurer;
    switch (step.event)
    {
    case kStepGold:
        // Gold found on a step is added as it is. It does not go through earn, so the union's gold
        // bonus does not apply.
        a.coin = saturatingAdd(a.coin, step.value);
        e.gold = step.value;
        break;
    case kStepHp:
        // HP is capped at the party's maximum, while the reply tells the full value of the step.
        // With 90 of 100 HP and a step worth 30, the player ends at 100 and the reply says 30.
        a.nowHp = std::min(saturatingCount(a.nowHp, step.value), v.standing.maxHp);
        e.hp = step.value;
        break;
    case kStepAntiBreak:
        a.abpotion = saturatingCount(a.abpotion, step.value);
        e.abpotion = step.value;
        break;
    case kStepProbUp:
        a.pupotion = saturatingCount(a.pupotion, step.value);
        e.pupotion = step.value;
        break;
    case kStepHpPotion:
        a.hppotion = saturatingCount(a.hppotion, step.value);
        e.hppotion = step.value;
        break;
    case kStepTicket:
        a.rouletteticket = saturatingCount(a.rouletteticket, step.value);
        e.tickets = step.value;
        break;
    case kStepGatePiece:
        findGatePiece(context, useridx, a, step.value, now, e);
        break;
    case kStepCleared:
        clearDungeon(context, useridx, a, dungeon, run, now, e);
        break;
    case kStepMonster:
    case kStepMidboss:
    case kStepBoss:
        meetMonster(context, useridx, a, dungeon, step, now);
        break;
    default:
        break;
    }
}

void putEarnings(JsonWriter& json, const Earnings& e)
{
    // The totals are 64-bit but are sent as 32-bit numbers: 3,000,000,000 is told as
    // 2,147,483,647, while the player's coins still receive the full sum.
    put(json, "lvupcoin", static_cast<int>(std::min<std::int64_t>(e.rankGold, INT_MAX)));
    put(json, "dexp", static_cast<int>(std::min<std::int64_t>(e.exp, INT_MAX)));
    put(json, "dcoin", static_cast<int>(std::min<std::int64_t>(e.gold, INT_MAX)));
    put(json, "dhprecover", e.hp);
    put(json, "drouletteticket", e.tickets);
    put(json, "dheroticket", 0);
    put(json, "dabpotion", e.abpotion);
    put(json, "dpupotion", e.pupotion);
    put(json, "dhppotion", e.hppotion);
    put(json, "dgate", e.gate);
}

// The reply's user document: the player as stored now, and every dungeon as they see it.
void putDocument(JsonWriter& json, PageContext& context, int useridx, std::int64_t now)
{
    // Reads the player anew instead of taking the caller's visit, so a page must save its run and
    // adventurer before calling this, or the reply shows the state from before the request.
    const auto v = visit(context, useridx, now);
    UserDocument document(json, v->state.player, context.store.unreadMailCount(useridx), now);
    document.standing(v->standing);
    putProgress(json, v->adventurer);
    putFindings(json, v->adventurer);
    putUnionFeatures(json, playerUnionBonus(context, useridx, now)); // a buff that ended stops counting at once
    putDungeons(json, views(context, useridx, *v, now));
    document.end();
}

void putUnionDamage(JsonWriter& json, PageContext& context, const Adventurer& a, const DungeonKind& dungeon)
{
    if (!dungeon.forUnions())
        return;
    // A union dungeon gets the list even when it is empty, as when the player has no union or no
    // shared monster stands there. Other dungeons do not get the key at all.
    const auto monster = a.unionIdx ? dungeons(context).unionMonster(*a.unionIdx, dungeon.index) : std::nullopt;
    putGuildDamage(json, monster ? dungeons(context).damage(*monster) : std::vector<DamageRow>{});
}

// A monster has fallen to the player's report: it pays once, and the fight ends. A union's monster pays every
// member who struck it; the others hear of it at their next report.
void killMonster(PageContext& context, int useridx, Visit& v, const DungeonKind& dungeon, const FightRecord& fight,
                 std::int64_t now, Earnings& e, std::vector<DamageRow>& unionDamage)
{
    // If the data no longer knows the monster's kind, a default-made MonsterKind supplies the gold
    // and experience, so the fight can still be brought to its end.
    const MonsterKind* kind = context.base.dungeons().monster(fight.monster.kind);
    const MonsterKind none;
    const MonsterKind& k = kind ? *kind : none;
    // The monster must still be the one registered for the player's present union. If the player
    // has no union, or the union has no monster or a different one here, the kill is settled as a
    // private one. An empty optional compares unequal to any index.
    const bool shared = dungeon.forUnions() && v.adventurer.unionIdx &&
                        dungeons(context).unionMonster(*v.adventurer.unionIdx, dungeon.index) == fight.monster.idx;

    const auto payOut = [&](int member, Adventurer& a, bool killer, Earnings& paid)
    {
        // The run is loaded for the member being paid, since that may be someone other than the
        // caller. It is saved at the end of the payout, but the adventurer is not: the killer's is
        // saved by battleReportPage, the others' in the loop below.
        DungeonRun run = dungeons(context).run(member, dungeon.index);
        if (fight.monster.role == kRoleMidboss)
            run.killMidboss = now;
        if (fight.monster.role == kRoleBoss)
            run.killBoss = now;
        a.battled = saturatingCount(a.battled, 1);
        // A boss clears the dungeon only for a member whose own run has reached the last step. A
        // union member who struck the boss but whose run stands at 12 of 20 gets no clear reward.
        if (fight.monster.role == kRoleBoss && run.progress >= dungeon.length)
            clearDungeon(context, member, a, dungeon, run, now, paid);
        // The monster's own gold and experience go to the member who landed the final report. The
        // others can earn only through the clear above.
        if (killer)
            earn(a, k.gold, k.exp, paid);
        dungeons(context).saveRun(member, run);
    };

    if (!shared)
    {
        payOut(useridx, v.adventurer, true, e);
        dungeons(context).endFight(useridx, dungeon.index);
        return;
    }
    // Read by the monster's index and handed back to the caller, because after clearUnionMonster
    // the union no longer points to this monster and the reply still has to list the damage.
    unionDamage = dungeons(context).damage(fight.monster.idx);
    for (const DamageRow& row : unionDamage)
    {
        if (row.damage <= 0)
            continue;
        // The killer is paid on the visit the page already holds. Loading a second copy here would
        // lose that payment when the page saves its own copy at the end.
        if (row.player == useridx)
        {
            payOut(useridx, v.adventurer, true, e);
            continue;
        }
        auto member = dungeons(context).adventurer(row.player);
        if (!member)
            continue;
        // The bonus is looked up for each member, since a freshly loaded adventurer has not been
        // through visit, where the caller's bonus was filled in.
        unionBonusOf(context, row.player, now, *member);
        Earnings paid;
        payOut(row.player, *member, false, paid);
        dungeons(context).saveAdventurer(row.player, *member);
        if (auto theirs = dungeons(context).fight(row.player, dungeon.index);
            theirs && theirs->monster.idx == fight.monster.idx)
        {
            // Left on the member's fight so that their next report can tell them the amounts. The
            // check above keeps it from landing on a fight with some other monster in the same
            // dungeon.
            theirs->paid = {paid.gold, paid.exp, paid.rankGold};
            dungeons(context).saveFight(row.player, *theirs);
        }
    }
    dungeons(context).clearUnionMonster(*v.adventurer.unionIdx, dungeon.index);
    dungeons(context).endFight(useridx, dungeon.index);
}

} // namespace

Reply dungeonListPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    if (!in.ok())
        return refusal(kResultBadField);
    if (!context.store.player(useridx))
        return refusal(kResultUnknown);
    ReplyBuilder reply(kResultOk);
    // The HP regained since the last change appears in the reply but is not saved by this page;
    // the next visit works it out again from the stored values.
    putDocument(reply.json(), context, useridx, context.clock.now());
    return reply.finish();
}

Reply dungeonWalkPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const int dunidx = in.integer("dunidx", 0, kHighestDungeon);
    const bool autoheal = in.integer("ah", 0, 1) == 1;
    if (!in.ok())
        return refusal(kResultBadField);
    // Read once and passed on, so that opening hours, the step and the reply are all judged at the
    // same instant.
    const std::int64_t now = context.clock.now();
    auto v = visit(context, useridx, now);
    if (!v)
        return refusal(kResultUnknown);
    const DungeonData& data = context.base.dungeons();
    const DungeonKind* dungeon = data.dungeon(dunidx);
    if (!dungeon)
        return refusal(kResultCannotWalk);
    const DungeonAccess entry = access(*v, *dungeon, data, now);
    const bool open = isOpenAt(*dungeon, now);
    // A dungeon shut for the hour ends the run in it (time-over); one the player may not enter is refused.
    if (!entry.shown || entry.reason != kLockNone)
        return refusal(kResultCannotWalk);

    // A reference into the visit, so what applyStep pays through v is what saveAdventurer stores
    // below. A refusal before that point leaves the auto-heal choice unsaved as well.
    Adventurer& a = v->adventurer;
    a.autoheal = autoheal;
    DungeonRun run = dungeons(context).run(useridx, dunidx);
    auto fight = dungeons(context).fight(useridx, dunidx);
    Step step;
    Earnings earnings;
    if (!open)
    {
        // Closing time drops even an unfinished fight and sends the player back to the start. No
        // step is taken and step keeps its default values, but the reply is still kResultOk, with
        // "dclosed" set to 1.
        if (fight)
            dungeons(context).endFight(useridx, dunidx);
        run.progress = 0;
    }
    else if (a.nowHp < lowestWalkingHp(v->standing.maxHp))
        return refusal(kResultHpTooLow);
    else if (fight && !fight->over())
    {
        // The fight that was left goes on where it stopped.
        step = {kStepMonster + fight->monster.role, fight->monster.kind, fight->monster.kind};
    }
    else
    {
        // A fight that is over is cleared away when the player walks on. If a union member killed
        // the monster, the payment was saved at that time; walking on without a report only means
        // its amounts are not told.
        if (fight)
            dungeons(context).endFight(useridx, dunidx);
        // The run is wrapped here, on the walk after the last step, and not on reaching it,
        // because killMonster needs progress to be at full length when the boss falls. In a
        // dungeon of 20 steps, 20 becomes 0 and then 1.
        if (run.progress >= dungeon->length)
            run.progress = 0;
        ++run.progress;
        step = takeStep(*dungeon, run.progress, missingGates(*dungeon, a), v->standing.maxHp, context.random);
        applyStep(context, useridx, *v, *dungeon, run, step, now, earnings);
    }
    // Both saves have to come before putDocument, which reads the player and the runs from the
    // store again.
    dungeons(context).saveRun(useridx, run);
    dungeons(context).saveAdventurer(useridx, a);

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    put(json, "dresult", step.event);
    put(json, "dvalue", step.value);
    put(json, "aadelay", v->standing.attackDelay);
    putEarnings(json, earnings);
    put(json, "dclosed", open ? 0 : 1);
    // Looked up after the step was applied, so a union boss that has just appeared is already
    // taken into account.
    putUnionDamage(json, context, a, *dungeon);
    putDocument(json, context, useridx, now);
    return reply.finish();
}

Reply battleReportPage(const Form& form, PageContext& context)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    const std::string guestKey = in.text("guestidx", 1, kLongestDeviceKey);
    const int dunidx = in.integer("dunidx", 0, kHighestDungeon);
    const bool autoheal = in.integer("ah", 0, 1) == 1;
    const std::string heroToken = in.bytes("check", 1, kLongestToken);
    const std::string monsterToken = in.bytes("echeck", 1, kLongestToken);
    // Shared by the six counters below, so a single malformed one refuses the whole report before
    // anything is looked up.
    bool counted = true;
    Report report;
    report.hatkcount = counter(form, "hatkcount", counted);
    report.hatkdmg = counter(form, "hatkdmg", counted);
    report.earned = counter(form, "earned", counted);
    report.eatkcount = counter(form, "eatkcount", counted);
    report.eatkdmg = counter(form, "eatkdmg", counted);
    report.healed = counter(form, "healed", counted);
    if (!in.ok() || !counted)
        return refusal(kResultBadField);
    const Caller caller = findCaller(context, useridx, guestKey);
    if (!caller.player)
        return refusal(caller.refusal);

    const auto hero = protocol::readHeroToken(heroToken, context.scrambleKey);
    const auto monster = protocol::readMonsterToken(monsterToken, context.scrambleKey);
    // Each counter in the form must equal the one in its token: hits, damage and healing in the
    // hero's, blows and their damage in the monster's, and the gold earned in both. Both must also
    // name this player. The tokens are tested first, so an unreadable one ends the comparison
    // before it is dereferenced.
    const bool vouched = hero && monster && hero->useridx == useridx && hero->hatkcount == report.hatkcount &&
                         hero->hatkdmg == report.hatkdmg && hero->earned == report.earned &&
                         hero->healed == report.healed && monster->useridx == useridx &&
                         monster->eatkcount == report.eatkcount && monster->eatkdmg == report.eatkdmg &&
                         monster->earned == report.earned;
    if (!vouched)
        return refusal(kResultForgedReport);
    const DungeonKind* dungeon = context.base.dungeons().dungeon(dunidx);
    if (!dungeon)
        return refusal(kResultCannotWalk);
    auto fight = dungeons(context).fight(useridx, dunidx);
    if (!fight)
        return refusal(kResultNoFight);

    const std::int64_t now = context.clock.now();
    auto v = visit(context, useridx, now);
    Adventurer& a = v->adventurer;
    a.autoheal = autoheal;
    Earnings earnings;
    std::vector<DamageRow> unionDamage;
    int outcome = 0; // "bresult": 0 the fight goes on, 1 the hero has fallen, 2 the monster has
    if (fight->over())
    {
        // The union's monster fell to another member; what it paid this player was paid then.
        earnings.gold = fight->paid.gold;
        // These amounts are only told. The coins and experience were put on the player's record at
        // the kill, so adding them to a here would pay twice. The counters of this late report
        // change neither HP nor coins.
        earnings.exp = fight->paid.exp;
        earnings.rankGold = fight->paid.rankGold;
        unionDamage = dungeons(context).damage(fight->monster.idx);
        dungeons(context).endFight(useridx, dunidx);
        outcome = 2;
    }
    else
    {
        const UnionBonus bonus = playerUnionBonus(context, useridx, now);
        const UnionBuffs buffs{bonus.atk, bonus.def, bonus.spd, bonus.cri, bonus.avo};
        const HeroSide heroes = heroSide(v->standing.party, buffs, partySkills(v->state));
        const MonsterRecord& m = fight->monster;
        const MonsterSide monsterSide{m.atk, m.def, m.spd, m.atkdelay};
        FightRecord& f = *fight;
        // The fight's totals are raised before the check, so the report is judged both alone and
        // as part of the whole fight since startedAt. A refusal leaves these sums unsaved, because
        // saveFight comes later.
        f.hits = saturatingAdd(f.hits, report.hatkcount);
        f.damage = saturatingAdd(f.damage, report.hatkdmg);
        f.healed = saturatingAdd(f.healed, report.healed);
        f.blows = saturatingAdd(f.blows, report.eatkcount);
        const FightTotals totals{now - f.startedAt, f.hits, f.damage, f.healed, f.blows};
        if (!reportIsPossible(heroes, monsterSide, report, totals))
            return refusal(kResultImpossibleReport);

        // Healing and damage are netted before the limits apply, since a report covers a stretch
        // of the fight. With 90 of 100 HP, 40 healed and 50 taken, the result is 80; capping after
        // the healing would give 50.
        const std::int64_t hp = saturatingSub(saturatingAdd(a.nowHp, report.healed), report.eatkdmg);
        a.nowHp = static_cast<int>(std::clamp<std::int64_t>(hp, 0, v->standing.maxHp));
        a.coin = saturatingAdd(a.coin, report.earned);
        // m refers to the same monster as f.monster, so this line also changes m.nowHp. The
        // subtraction reads the old value before the new one is stored.
        f.monster.nowHp = std::max<std::int64_t>(saturatingSub(m.nowHp, report.hatkdmg), 0);
        dungeons(context).setMonsterHp(m.idx, f.monster.nowHp);
        dungeons(context).saveFight(useridx, f);
        // Has to be recorded before killMonster, which pays a union's members from the damage
        // rows: without this row, a killer whose first report is also the last would get nothing.
        if (dungeon->forUnions() && report.hatkdmg > 0)
            dungeons(context).addDamage(m.idx, useridx, report.hatkdmg);
        if (f.monster.nowHp == 0)
        {
            killMonster(context, useridx, *v, *dungeon, f, now, earnings, unionDamage);
            outcome = 2;
        }
        else
        {
            // Reached only if the monster still stands, so when both sides fall in one report the
            // outcome is 2 and the player is paid.
            outcome = a.nowHp == 0 ? 1 : 0;
            if (dungeon->forUnions())
                unionDamage = dungeons(context).damage(m.idx);
        }
    }
    // Stores the HP, the coins and whatever killMonster paid the caller in one go, ahead of
    // putDocument, which reads them back.
    dungeons(context).saveAdventurer(useridx, a);

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    put(json, "bresult", outcome);
    if (outcome == 2)
    {
        // The banner after the fight names the gold the monster left.
        put(json, "dresult", kStepGold);
        put(json, "dvalue", static_cast<int>(std::min<std::int64_t>(earnings.gold, INT_MAX)));
        putEarnings(json, earnings);
    }
    if (dungeon->forUnions())
        putGuildDamage(json, unionDamage);
    putDocument(json, context, useridx, now);
    return reply.finish();
}

} // namespace kvs
