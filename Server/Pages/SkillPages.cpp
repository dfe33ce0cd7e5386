// A hero's skill: what it does now and after the next training, and the training itself. The pop-up reads these
// replies as they arrive, without percent-decoding.
#include "Server/Pages/Pages.h"
#include "Server/Pages/UserDocument.h"
#include "Server/Rules/Skills.h"
#include "Server/Rules/Standing.h"
#include "Server/Store/HeroStore.h"

#include <algorithm>
#include <climits>

namespace kvs
{
namespace
{

// A training succeeds when a draw in 0..9999 falls below its chance in hundredths of a percent.
constexpr int kChanceScale = 10000;

// The fields both pages carry, and the hero's skill they name.
struct SkillRequest
{
    // Test this first: the state and the hero are ready for use only when it is kResultOk.
    int refusal = kResultOk;
    PlayerState state;
    // Points into this request's own state.heroes and stays null on a refusal. A copied request
    // would still point at the heroes of the one it was copied from.
    HeroRecord* hero = nullptr;
    bool probUp = false;
};

// Reads and checks the fields for both pages, loads the player's state and finds the hero by its
// place in the party. `training` decides whether the potion field is looked at.
SkillRequest readRequest(const Form& form, PageContext& context, bool training)
{
    FieldReader in(form);
    const int useridx = in.integer("useridx", 1, INT_MAX);
    // This field and the four numbers after it are read for their checks only; nothing below uses
    // them.
    in.word("language", {"kr", "en"});
    in.integer("usertype", 0, INT_MAX);
    in.integer("verm", 0, INT_MAX);
    in.integer("vern", 0, INT_MAX);
    in.integer("verb", 0, INT_MAX);
    const int place = in.integer("heroidx", 0, kPartySize - 1);
    const int slot = in.integer("slotidx", 0, kSkillSlots - 1);
    SkillRequest request;
    // The only value allowed is 1, so being present means yes. It is read before in.ok() so that a
    // bad value can still fail the request, and the skill list does not read it at all.
    request.probUp = training && in.optionalInteger("pup", 1, 1).has_value();
    if (!in.ok())
    {
        request.refusal = kResultBadField;
        return request;
    }
    const auto player = context.store.player(useridx);
    if (!player)
    {
        request.refusal = kResultUnknown;
        return request;
    }
    request.state = context.store.state(*player);
    auto& heroes = request.state.heroes;
    const auto hero = std::find_if(heroes.begin(), heroes.end(), [&](const HeroRecord& h) { return h.place == place; });
    // Any slot in range passes the field check, but only slot 0 leads to a skill; the others are
    // answered as unknown.
    if (hero == heroes.end() || slot != 0)
        request.refusal = kResultUnknown;
    else
        request.hero = &*hero;
    return request;
}

// Writes one step as an array holding a single object. `next` adds the success rate, and
// `mastered` changes the two texts only; the numbers still come from `step`.
void putStep(JsonWriter& json, const char* key, const SkillStep& step, bool next, bool mastered)
{
    json.Key(key);
    json.StartArray();
    json.StartObject();
    put(json, "level", step.level);
    put(json, "type", step.kind);
    put(json, "value", step.value);
    put(json, "prob", step.prob);
    if (next)
        put(json, "upprob", step.successRate);
    put(json, "coin", step.price);
    // Training takes no anti-break potion and may take a prob-up potion.
    put(json, "abp", 0);
    put(json, "pup", 1);
    put(json, "textkr", mastered ? masteredText(true) : stepText(step, true));
    put(json, "text", mastered ? masteredText(false) : stepText(step, false));
    json.EndObject();
    json.EndArray();
}

} // namespace

// Shows the skill at its present level and one level higher. It only reads: nothing is settled or
// saved.
Reply skillListPage(const Form& form, PageContext& context)
{
    const SkillRequest request = readRequest(form, context, false);
    if (request.refusal != kResultOk)
        return refusal(request.refusal);
    const HeroRecord& hero = *request.hero;
    const SkillNames names = skillNames(context.base.hero(hero.type), hero.type);
    const bool mastered = hero.skillLevel >= kTopSkillLevel;

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    put(json, "icon", skillKind(hero.type));
    put(json, "name", std::string_view(names.name));
    put(json, "namekr", std::string_view(names.namekr));
    put(json, "message", std::string_view(names.message));
    put(json, "messagekr", std::string_view(names.messagekr));
    putStep(json, "now", skillStep(hero.type, hero.skillLevel), false, false);
    // A mastered skill has no next step: its level 0 keeps the train button hidden.
    putStep(json, "next", mastered ? SkillStep{0, skillKind(hero.type)} : skillStep(hero.type, hero.skillLevel + 1),
            true, mastered);
    return reply.finish();
}

// Trains the hero's skill by one level. Being at the top, short of gold, or unlucky are not
// refusals: each goes out as "success" under kResultOk, with the full user document.
Reply skillTrainingPage(const Form& form, PageContext& context)
{
    SkillRequest request = readRequest(form, context, true);
    if (request.refusal != kResultOk)
        return refusal(request.refusal);
    PlayerState& state = request.state;
    PlayerRecord& player = state.player;
    HeroRecord& hero = *request.hero;
    const std::int64_t now = context.clock.now();

    // Stands for a hero already at the top level, who skips the block below and pays nothing.
    int outcome = kOutcomeAtTop;
    if (hero.skillLevel < kTopSkillLevel)
    {
        const SkillStep next = skillStep(hero.type, hero.skillLevel + 1);
        // Asking for a potion without having one refuses the whole request, even when the gold
        // would not have been enough either.
        if (request.probUp && player.pupotion < 1)
            return refusal(kResultNoPotion);
        // Holds unless the player can pay; the draw replaces it further down.
        outcome = kOutcomeNotEnoughGold;
        if (player.coin >= next.price)
        {
            settle(state, context.base, now);
            // A step that succeeds anyway, at 10000 or more, does not use up the potion.
            const bool spendsPotion = request.probUp && next.successRate < kChanceScale;
            // With a chance of 2500, draws from 0 to 2499 succeed, which is 25 percent; a chance
            // of 10000 cannot fail.
            const bool trained = context.random.between(0, kChanceScale - 1) < trainingChance(next, request.probUp);
            // Gold and potion are charged on failure too. `next` was worked out before the level
            // rises, so this is the price of the step being trained.
            player.coin -= next.price;
            player.pupotion -= spendsPotion ? 1 : 0;
            HeroStore heroes(context.store.database());
            if (trained)
            {
                hero.skillLevel = next.level;
                heroes.setSkillLevel(hero.idx, hero.skillLevel);
            }
            // Saved after both outcomes, because a failed training has also changed the player's
            // gold and perhaps the potions.
            heroes.saveStanding(player);
            outcome = trained ? kOutcomeSuccess : kOutcomeFailure;
        }
    }

    ReplyBuilder reply(kResultOk);
    JsonWriter& json = reply.json();
    put(json, "success", outcome);
    UserDocument document(json, player, context.store.unreadMailCount(player.idx), now);
    put(document.json(), "abpotion", player.abpotion);
    put(document.json(), "pupotion", player.pupotion);
    // Worked out here, after the training, so that a raised skill level is already in the state it
    // is computed from.
    document.standing(standing(state, context.base));
    document.roster(state, context.base);
    document.end();
    return reply.finish();
}

} // namespace kvs
