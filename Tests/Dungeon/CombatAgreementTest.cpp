// The client draws every blow; the game server refuses reports that its own limits cannot give. Whatever the
// client draws must stay inside those limits, or honest play would be refused.

#include "Classes/Dungeon/CombatRules.h"
#include "Classes/Support/Random.h"
#include "Server/Rules/Combat.h"

#include <gtest/gtest.h>

#include <random>

using namespace combat;

// Draws 300 fights, copies each into the server's types and rolls up to 40 exchanges of blows
// against the limits computed there.
TEST(CombatAgreement, EveryBlowTheClientDrawsIsOneTheServerAllows)
{
    // The fixed seeds make a run repeatable, so the case number in a failure leads back to the
    // same fight.
    std::mt19937 cases(20260101);
    const auto pick = [&cases](int64_t lo, int64_t hi)
    { return std::uniform_int_distribution<int64_t>(lo, hi)(cases); };
    RandomSeed(7);
    for (int n = 0; n < 300; ++n)
    {
        HeroSide hero;
        // Every third case may have a huge attack and, further down, every odd one a huge defence,
        // to bring up both large products and the minimum damage.
        hero.atk = pick(0, n % 3 == 0 ? 5'000'000 : 3000);
        hero.def = pick(0, 4000);
        hero.spd = pick(0, 800);
        hero.addedAtk = pick(0, hero.atk);
        hero.baseLuk = pick(0, 500);
        hero.addedLuk = pick(0, 500);
        hero.guildCri = pick(0, 50);
        hero.guildAvo = pick(0, 50);
        hero.maxHP = pick(100, 50'000);
        // Five places with a prob of 60,000 sum to 300,000, past the skill roll's top of 200,000,
        // so the draw also covers parties whose skill is certain.
        for (int k = static_cast<int>(pick(0, 5)); k > 0; --k)
        {
            PartySkill skill;
            skill.type = static_cast<int>(pick(1, 5));
            skill.value = static_cast<int>(pick(0, 300));
            skill.avoid = static_cast<int>(pick(0, 200));
            skill.critical = static_cast<int>(pick(0, 200));
            skill.prob = static_cast<int>(pick(0, 60'000));
            hero.party.push_back(skill);
        }
        const MonsterSide monster{pick(0, 5000), pick(0, n % 2 == 0 ? 3000 : 5'000'000), pick(0, 800), int64_t{1} << 40,
                                  int64_t{1} << 40};

        kvs::HeroSide server;
        server.atk = hero.atk;
        server.def = hero.def;
        server.spd = hero.spd;
        server.addedAtk = hero.addedAtk;
        int64_t sumCrit = 0;
        int64_t sumAvoid = 0;
        for (const PartySkill& skill : hero.party)
        {
            server.skills.push_back({skill.type, skill.value, skill.avoid, skill.critical, skill.prob});
            sumCrit += skill.critical;
            sumAvoid += skill.avoid;
        }
        // The server takes finished sums. With addedLuk 100, baseLuk 20, critical values adding up
        // to 30 and 5 from the guild, the chance is 500 + 20 + 60 + 5 = 585.
        server.critChance = 5 * hero.addedLuk + hero.baseLuk + 2 * sumCrit + hero.guildCri;
        // Add first, then divide: two skills with an avoid of 15 give 30 / 10 = 3, where dividing
        // each would give 2.
        server.avoidBonus = sumAvoid / 10 + hero.guildAvo;
        server.maxHp = hero.maxHP;
        const kvs::MonsterSide serverMonster{monster.atk, monster.def, monster.spd, 3};
        const int64_t most = kvs::mostHit(server, serverMonster);
        const int64_t mostPlain = kvs::mostPlainHit(server, serverMonster);
        const kvs::BlowRange blow = kvs::blowRange(server, serverMonster);

        for (int k = 0; k < 40; ++k)
        {
            // k from 0 to 3 gives the four combinations: both ready, both waiting, only the skill
            // waiting, only the critical waiting.
            const Cooldowns cooldowns{k % 2 == 0 ? 0.0f : 1.0f, k % 3 == 0 ? 0.0f : 1.0f};
            const auto attack = RollHeroAttack(hero, hero.maxHP, monster, cooldowns, &RandomInt);
            ASSERT_TRUE(attack);
            // A miss has no damage to compare and ends this round, the monster's blow included.
            if (attack->damage == 0)
                continue;
            EXPECT_GE(attack->damage, 1) << "case " << n;
            EXPECT_LE(attack->damage, most) << "case " << n;
            // The tighter limit holds only without a skill and without a critical.
            if (!attack->skill && attack->kind == kAttackHit)
            {
                EXPECT_LE(attack->damage, mostPlain) << "case " << n;
            }

            const auto landed = RollMonsterBlow(hero, hero.maxHP, monster, &RandomInt);
            ASSERT_TRUE(landed);
            // A damage of 0 means the hero avoided the blow, which the server must then consider
            // possible.
            if (landed->damage > 0)
            {
                EXPECT_GE(landed->damage, blow.least) << "case " << n;
                EXPECT_LE(landed->damage, blow.most) << "case " << n;
            }
            else
                EXPECT_NE(kvs::avoidance(server, serverMonster), kvs::Avoidance::Never) << "case " << n;
        }
    }
}
