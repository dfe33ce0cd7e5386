/*
 * Exercises the reinforcement rules and the small pop-ups' rules as plain functions, with no menu,
 * server or clock. A reply is parsed by json(), ReadOutcome takes the outcome code from it, and
 * ApplyReinforceResult writes the rest into the player state that user() returns. Presentations,
 * refusals and adverts are looked up from the code and a few plain arguments, so tables of cases
 * pin them down row by row. The fixture sets the host's language in its constructor, and a test
 * that wants another language changes it before its call to user().
 */
#include "Classes/HeroManage/ReinforceRules.h"
#include "Classes/HeroManage/MenuPopupRules.h"
#include "Classes/State/UserData.h"

#include "../State/StateFixture.h"

#include <cstring>

using namespace statetest;

namespace
{
// Turns a null text into "(none)", so that a missing text compares by value like any other.
// Building a std::string from null would be undefined, and EXPECT_EQ on two char pointers would
// compare addresses.
std::string str(const char* text)
{
    return text ? text : "(none)";
}
} // namespace

// Gives each test an English-speaking host and a way to put a known item into the player's bag.
class ReinforceRulesTest : public StateTest
{
protected:
    // Client type 0 follows the device's language.
    ReinforceRulesTest()
    {
        host->client = 0;
        host->language = kLanguageEnglish;
    }

    // Resets one slot and fills it with values that a reply can visibly change or leave alone:
    // level 4 and 9 added attack. The slot is the place in the array, while the index is the
    // number by which a reply names the item. The reference stays on that slot, so a test sees
    // later writes through it.
    _ItemData& ownItem(int slot, int index)
    {
        _ItemData& item = user().items[slot];
        item = {};
        item.index = index;
        item.type = 2;
        item.level = 4;
        item.atkAdded = 9;
        return item;
    }
};

// Every outcome the server can answer, and what the main menu then shows and plays.
TEST_F(ReinforceRulesTest, OutcomesMapToTheirPresentation)
{
    // One outcome code and the whole presentation expected for it; a null text, sound or pattern
    // means that there is none.
    struct Case
    {
        int outcome;
        OutcomePicture picture;
        const char* dialog;
        const char* sound;
        int vibration;
        const char* pattern;
        bool unlocks;
    };
    // Codes 0 to 2 fail and 3 to 5 succeed. Code 6 stands for an outcome the rules do not know: it
    // has nothing to show or play, and is expected to unlock at once.
    const Case upgrade[] = {
        {0, OutcomePicture::Failure1, nullptr, kFailureSound, 0, nullptr, false},
        {1, OutcomePicture::Failure2, "Fail to upgrade.\nPower went 1 level down.", kFailureSound, 200, nullptr, false},
        {2, OutcomePicture::Failure2, "Fail to upgrade.\nEquipment got initialization", kFailureSound, 400, nullptr,
         false},
        {3, OutcomePicture::Success1, nullptr, kSuccessSound, 0, "0,100,50,75,50,50,50", false},
        {4, OutcomePicture::Success2, nullptr, kSuccessSound, 0, "0,150,50,130,50,75,50,50,50", false},
        {5, OutcomePicture::Success2, nullptr, kSuccessSound, 0, "0,150,50,130,50,75,50,50,50", false},
        {6, OutcomePicture::None, nullptr, nullptr, 0, nullptr, true},
    };
    for (const Case& c : upgrade)
    {
        const Presentation p = UpgradePresentation(c.outcome);
        SCOPED_TRACE(c.outcome);
        EXPECT_EQ(p.picture, c.picture);
        EXPECT_EQ(str(p.dialog ? p.dialog->english : nullptr), str(c.dialog));
        // The face belongs to the speech box, so it is compared only when there is a text.
        if (p.dialog)
        {
            EXPECT_EQ(p.face, 5);
        }
        EXPECT_EQ(str(p.sound), str(c.sound));
        EXPECT_EQ(p.vibrationMs, c.vibration);
        EXPECT_EQ(str(p.vibrationPattern), str(c.pattern));
        EXPECT_EQ(p.unlocksAtOnce, c.unlocks);
    }

    // Codes 1 and 2 read the same, as do 4 and 5, which add the word MAX. No row has a picture,
    // and 7 is the unknown code here.
    const Case enchant[] = {
        {0, OutcomePicture::None, "Fail to enchant.", kFailureSound, 0, nullptr, false},
        {1, OutcomePicture::None, "Fail to enchant.\nAdded Stat was gone.", kFailureSound, 200, nullptr, false},
        {2, OutcomePicture::None, "Fail to enchant.\nAdded Stat was gone.", kFailureSound, 200, nullptr, false},
        {3, OutcomePicture::None, "Success to enchant.\nAdded stat will be ATK +5, HP +20.", kSuccessSound, 0,
         "0,100,50,75,50,50,50", false},
        {4, OutcomePicture::None, "Success to enchant.\nAdded stat will be MAX ATK +5, HP +20.", kSuccessSound, 0,
         "0,150,50,130,50,75,50,50,50", false},
        {5, OutcomePicture::None, "Success to enchant.\nAdded stat will be MAX ATK +5, HP +20.", kSuccessSound, 0,
         "0,150,50,130,50,75,50,50,50", false},
        {7, OutcomePicture::None, nullptr, nullptr, 0, nullptr, true},
    };
    // The returned state is dropped: the call is made for its effect, ahead of EnchantDialogText,
    // which is given neither a user nor a language.
    user();
    for (const Case& c : enchant)
    {
        const Presentation p = EnchantPresentation(c.outcome);
        SCOPED_TRACE(c.outcome);
        EXPECT_EQ(p.picture, OutcomePicture::None);
        // The text is built only for rows that expect one. The next check then ties the two
        // together: a presentation has a dialog exactly when its row has a text.
        EXPECT_EQ(c.dialog ? EnchantDialogText(c.outcome, "ATK +5, HP +20") : std::string("(none)"), str(c.dialog));
        EXPECT_EQ(p.dialog == nullptr, c.dialog == nullptr);
        EXPECT_EQ(str(p.sound), str(c.sound));
        EXPECT_EQ(p.vibrationMs, c.vibration);
        EXPECT_EQ(str(p.vibrationPattern), str(c.pattern));
        EXPECT_EQ(p.unlocksAtOnce, c.unlocks);
    }
}

TEST_F(ReinforceRulesTest, TheEnchantTextKeepsAListOfAnyLength)
{
    // Replaces the constructor's English before user() is called, so that the Korean wording comes
    // out.
    host->language = kLanguageKorean;
    user();
    const std::string bonuses = "ATK +1200, DEF +1100, DPS +1000, CTR +900, HP +80000";
    const std::string text = EnchantDialogText(kOutcomeSuperSuccess, bonuses);
    // Counted in bytes: the list alone has 52, and a Hangul syllable takes three in UTF-8. The
    // comparison after it proves that nothing was cut off.
    EXPECT_GT(text.size(), 127u);
    EXPECT_EQ(text, "인챈트에 성공했습니다.\n부가 능력치가 현재 무기의 최대인 " + bonuses + "가 되었습니다. ");
    // A list holding a percent sign is shown as it is.
    EXPECT_EQ(EnchantDialogText(kOutcomeSuccess, "100%s"), "인챈트에 성공했습니다.\n100%s로 변경되었습니다. ");
}

// Codes -1, -3 and -4 read alike for both kinds, while -2 and -11 depend on the kind. Codes
// without a text of their own, here -7 and -100, fall back to the kind's "retry again" message,
// which an upgrade also gives for -11.
TEST_F(ReinforceRulesTest, RefusalsByCode)
{
    struct Case
    {
        Reinforce kind;
        int outcome;
        RefusalBox box;
        int face;
        const char* english;
    };
    const Case cases[] = {
        {Reinforce::Upgrade, -1, RefusalBox::GoldToShop, 0, "Not enough golds."},
        {Reinforce::Enchant, -1, RefusalBox::GoldToShop, 0, "Not enough golds."},
        {Reinforce::Upgrade, -2, RefusalBox::Speech, 91, "This is Best class.\nNot able to upgrade anymore."},
        {Reinforce::Enchant, -2, RefusalBox::Speech, 4, "This is Best enchant.\nNot able to enchant more."},
        {Reinforce::Upgrade, -3, RefusalBox::Speech, 91, "You don't have Anti-Broken Potion"},
        {Reinforce::Enchant, -3, RefusalBox::Speech, 91, "You don't have Anti-Broken Potion"},
        {Reinforce::Upgrade, -4, RefusalBox::Speech, 91, "You don't have Prob-up Potion"},
        {Reinforce::Enchant, -4, RefusalBox::Speech, 91, "You don't have Prob-up Potion"},
        {Reinforce::Upgrade, -11, RefusalBox::Speech, 91,
         "An Error occured to upgrade.\nPlease wait for second and\nretry again."},
        {Reinforce::Enchant, -11, RefusalBox::Speech, 4, "Not able to enchant this equipment."},
        {Reinforce::Upgrade, -7, RefusalBox::Speech, 91,
         "An Error occured to upgrade.\nPlease wait for second and\nretry again."},
        {Reinforce::Enchant, -100, RefusalBox::Speech, 91,
         "An Error occured to enchant.\nPlease wait for second and\nretry again."},
    };
    for (const Case& c : cases)
    {
        const Refusal r = RefusalFor(c.kind, c.outcome);
        SCOPED_TRACE(c.outcome);
        EXPECT_EQ(r.box, c.box);
        // The gold box has no face to compare; the 0 in its two rows is only a filler.
        if (r.box == RefusalBox::Speech)
        {
            EXPECT_EQ(r.face, c.face);
        }
        // The text is read without a null check, so RefusalFor has to supply one for each code,
        // unknown ones included.
        EXPECT_STREQ(r.text->english, c.english);
    }
    EXPECT_STREQ(RefusalFor(Reinforce::Upgrade, -4).text->korean, "강화확률 증가 포션이 없습니다.");
}

// The roll r is passed in, which keeps the rule free of chance and lets the limits be tested
// exactly.
TEST_F(ReinforceRulesTest, AdvertAfterAnUpgradeSuccess)
{
    struct Case
    {
        int outcome;
        int client;
        int r;
        bool advert;
    };
    // Limits are inclusive: outcome 5 for client 1 shows the advert at 20 and not at 21, and
    // outcome 3 shows it at 5 and not at 6. Failures and the unknown outcome 6 show none even at
    // roll 0.
    const Case cases[] = {
        {4, 1, 100, true}, {5, 22, 100, true}, {5, 0, 100, true}, {5, 1, 20, true}, {5, 1, 21, false},
        {3, 1, 5, true},   {3, 22, 6, false},  {2, 22, 0, false}, {0, 0, 0, false}, {6, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeShowsAdvert(c.outcome, c.client, c.r), c.advert)
            << c.outcome << " client " << c.client << " r " << c.r;
}

// RequireEvent needs only the kind, since it describes the request; ResultEvent also takes whether
// the attempt succeeded.
TEST_F(ReinforceRulesTest, AnalyticsEvents)
{
    EXPECT_EQ(RequireEvent(Reinforce::Upgrade),
              (AnalyticsEvent{"HeroManage", "Equipment", "Upgrade Require", "Equip Upgrade"}));
    EXPECT_EQ(RequireEvent(Reinforce::Enchant),
              (AnalyticsEvent{"HeroManage", "Equipment", "Enchant Require", "Equip Enchant"}));
    EXPECT_EQ(ResultEvent(Reinforce::Upgrade, false),
              (AnalyticsEvent{"HeroManage", "Equipment", "Upgrade Failure", "Equip Upgrade : Failure"}));
    EXPECT_EQ(ResultEvent(Reinforce::Enchant, false),
              (AnalyticsEvent{"HeroManage", "Equipment", "Enchant Success", "Equip Enchant : Failure"}));
}

TEST_F(ReinforceRulesTest, AGrantedUpgradeWritesTheStateInFull)
{
    UserData& u = user();
    u.coin = 50'000;
    // Starts above zero to show that a success adds one to this tally, giving 4, whereas "count"
    // replaces the number of upgrades outright.
    u.successed = 3;
    _ItemData& item = ownItem(7, 321);
    ownItem(8, 321).level = 9; // the first item with the index is the one
    const auto reply = json(R"({"success":3,"nowHP":150,"hpChangedTime":4294967296005,"coin":1000,"count":12,
        "abpotion":4,"pupotion":2,"cacheBaseAtk":10,"cacheAddedAtk":5,"cacheBaseDef":3,"cacheAddedDef":-1,
        "cacheBaseSpd":2,"cacheAddedSpd":0,"cacheBaseLuk":1,"cacheAddedLuk":0,"cacheBaseHp":900,"cacheAddedHp":100,
        "aadelay":1,"cacheGrade":6,
        "resultItem":{"index":321,"type":2,"level":5,"name":"Sword +5","namekr":"검 +5","atk":40,"atkAdded":2}})");
    const int outcome = ReadOutcome(reply);
    EXPECT_EQ(outcome, 3);
    // The outcome is handed over separately and not read again from the reply. The result is the
    // index of the item the reply names.
    EXPECT_EQ(ApplyReinforceResult(u, reply, Reinforce::Upgrade, outcome), 321);
    EXPECT_EQ(u.nowHP, 150);
    // Only the low 32 bits of the time are kept: 4294967296005 is 1000 times 2^32 plus 5, which
    // leaves 5.
    EXPECT_EQ(u.hpChangedTime, 5);
    EXPECT_EQ(u.coin, 1000);
    EXPECT_EQ(u.upgraded, 12);
    EXPECT_EQ(u.successed, 4);
    EXPECT_EQ(u.failured, 0);
    EXPECT_EQ(u.abpotion, 4);
    EXPECT_EQ(u.pupotion, 2);
    EXPECT_EQ(u.cacheAddedDef, -1);
    EXPECT_EQ(u.cacheAddedHp, 100);
    EXPECT_FLOAT_EQ(u.aadelay, 1.0f);
    EXPECT_EQ(u.cacheGrade, 6);
    EXPECT_EQ(item.level, 5);
    EXPECT_EQ(item.type, 2);
    EXPECT_STREQ(item.name, "Sword +5");
    EXPECT_EQ(item.atk, 40);
    EXPECT_EQ(item.atkAdded, 2);
    // What the item answer leaves out takes its default.
    EXPECT_EQ(item.icon, 0);
    // A left-out field does not always become zero: these take -1, so a reply has to carry the
    // item in full to keep its values.
    EXPECT_EQ(item.subicon, -1);
    EXPECT_EQ(item.setid, -1);
    EXPECT_EQ(item.special_count, -1);
    EXPECT_EQ(item.special_type[0], -1);
    EXPECT_EQ(u.items[8].level, 9);
    // The score adds base and added attack, defence, speed and luck, 20 in all here. The 900 + 100
    // health points do not count.
    EXPECT_EQ(PowerScore(u), 10 + 5 + 3 - 1 + 2 + 1);
}

// An enchant writes less than an upgrade: the grade 9 and the level 20 in this reply are both
// passed over, while the added stats and the special are taken.
TEST_F(ReinforceRulesTest, AnEnchantKeepsTheLevelAndCountsItsFailures)
{
    UserData& u = user();
    _ItemData& item = ownItem(0, 55);
    u.cacheGrade = 3;
    const auto reply =
        json(R"({"success":2,"count":8,"cacheGrade":9,"resultItem":{"index":55,"type":2,"level":20,"atkAdded":0,
        "sp_count":1,"sp_type":4,"sp_value":2.5}})");
    EXPECT_EQ(ApplyReinforceResult(u, reply, Reinforce::Enchant, ReadOutcome(reply)), 55);
    EXPECT_EQ(u.enchantCount, 8);
    // Outcome 2 is a failure, so this tally goes up by one and the successes stay at 0; the total
    // of 8 comes straight from "count".
    EXPECT_EQ(u.enchantFailures, 1);
    EXPECT_EQ(u.enchantSuccesses, 0);
    EXPECT_EQ(u.cacheGrade, 3);
    EXPECT_EQ(item.level, 4);
    EXPECT_EQ(item.atkAdded, 0);
    EXPECT_EQ(item.special_count, 1);
    EXPECT_EQ(item.special_type[0], 4);
    EXPECT_FLOAT_EQ(item.special_value[0], 2.5f);
}

// A reply that does not say how much gold the player has leaves the gold alone (it used to drop to 0).
TEST_F(ReinforceRulesTest, GoldChangesOnlyWithAUsableAmount)
{
    UserData& u = user();
    // Absent, a string, null and a fraction: none of them is a whole number, so none counts as an
    // amount.
    for (const char* reply : {R"({"success":3})", R"({"success":0,"coin":"500"})", R"({"success":4,"coin":null})",
                              R"({"success":3,"coin":1.5})"})
    {
        // Set anew for each reply, so that one wrong write cannot hide behind the one before it.
        u.coin = 12'345;
        ApplyReinforceResult(u, json(reply), Reinforce::Upgrade, 3);
        EXPECT_EQ(u.coin, 12'345) << reply;
        ApplyReinforceResult(u, json(reply), Reinforce::Enchant, 3);
        EXPECT_EQ(u.coin, 12'345) << reply;
    }
    // A plain 0 is a usable amount, unlike a missing one, and does empty the purse.
    ApplyReinforceResult(u, json(R"({"coin":0})"), Reinforce::Enchant, 0);
    EXPECT_EQ(u.coin, 0);
    // The amount's low 32 bits, held to the cap.
    ApplyReinforceResult(u, json(R"({"coin":4294968296})"), Reinforce::Upgrade, 0);
    // 4294968296 minus 2^32 is 1000.
    EXPECT_EQ(u.coin, 1000);
    ApplyReinforceResult(u, json(R"({"coin":-5})"), Reinforce::Upgrade, 0);
    // A negative amount is raised to 0.
    EXPECT_EQ(u.coin, 0);
}

TEST_F(ReinforceRulesTest, AResultItemOutOfRangeChangesNoItem)
{
    UserData& u = user();
    _ItemData& item = ownItem(0, 55);
    // In turn: a type too high, a level too high, no type, an index sent as text, a negative
    // index, and an array in place of the object.
    for (const char* reply :
         {R"({"resultItem":{"index":55,"type":10,"level":1,"atk":99}})",
          R"({"resultItem":{"index":55,"type":2,"level":50,"atk":99}})",
          R"({"resultItem":{"index":55,"level":1,"atk":99}})", R"({"resultItem":{"index":"55","type":2,"level":1}})",
          R"({"resultItem":{"index":-1,"type":2,"level":1,"atk":99}})", R"({"resultItem":[55]})"})
    {
        // The -1 says that the reply names no usable item. The level and attack checks then show
        // that slot 0 was not touched, not even in part.
        EXPECT_EQ(ApplyReinforceResult(u, json(reply), Reinforce::Upgrade, 3), -1) << reply;
        EXPECT_EQ(item.level, 4);
        EXPECT_EQ(item.atk, 0);
    }
    // An index the player does not own is still the enchanted item, and nothing is written.
    EXPECT_EQ(ApplyReinforceResult(u, json(R"({"resultItem":{"index":56,"type":2,"level":1,"atk":99}})"),
                                   Reinforce::Enchant, 3),
              56);
    EXPECT_EQ(item.atk, 0);
}

TEST_F(ReinforceRulesTest, OutcomeWithoutAUsableSuccessIsNotEnoughGold)
{
    // A success of 3.0 is refused as well, since JSON reads it as a floating-point number. Falling
    // back to a refusal means that a damaged reply is not presented as a granted attempt.
    for (const char* reply : {R"({})", R"({"success":"3"})", R"({"success":3.0})", R"({"success":null})"})
        EXPECT_EQ(ReadOutcome(json(reply)), kOutcomeNotEnoughGold) << reply;
    EXPECT_EQ(ReadOutcome(json(R"({"success":-11})")), kOutcomeNotEnchantable);
}

TEST_F(ReinforceRulesTest, PowerScoreWrapsAsThirtyTwoBits)
{
    UserData& u = user();
    u.cacheBaseAtk = 2'000'000'000;
    u.cacheAddedAtk = 2'000'000'000;
    // The sum 4,000,000,000 does not fit into 32 signed bits and becomes 4,000,000,000 -
    // 4,294,967,296 = -294,967,296, which is then widened to 64 bits.
    EXPECT_EQ(PowerScore(u), static_cast<int64_t>(static_cast<int32_t>(4'000'000'000u)));
    EXPECT_LT(PowerScore(u), 0);
}

// ---- The small pop-ups' rules -----------------------------------------------------------------------------------

TEST(MenuPopupRules, SkillStepsTakeTheLastElement)
{
    SkillStep next;
    next.coin = 9;
    next.text = "kept";
    // Both elements are written over the same step in turn. The second lacks level and type, which
    // drop to 0, but it leaves the first one's coin of 100 and its text standing.
    const auto steps = json(R"([{"level":3,"type":2,"coin":100,"upprob":550,"text":"first"},
                                {"value":7,"upprob":1200}])");
    ReadSkillSteps(steps, next, true);
    EXPECT_EQ(next.level, 0);
    EXPECT_EQ(next.type, 0);
    EXPECT_EQ(next.value, 7);
    EXPECT_EQ(next.coin, 100);
    EXPECT_EQ(next.upprob, 1200);
    EXPECT_EQ(next.text, "first");

    SkillStep now;
    ReadSkillSteps(json(R"([{"level":2,"upprob":800}])"), now, false);
    EXPECT_EQ(now.level, 2);
    // With the last argument false the rate is not read, so the 800 in the reply is ignored.
    EXPECT_EQ(now.upprob, 0);
    now.level = 5;
    ReadSkillSteps(json(R"({"level":1})"), now, false);
    // An object in place of the array changes nothing.
    EXPECT_EQ(now.level, 5);
}

TEST(MenuPopupRules, SkillRateAndPrice)
{
    struct Case
    {
        int upprob;
        bool probUp;
        const char* english;
    };
    // The rate is in hundredths of a percent, and the potion adds 1000 of them: 550 becomes 1550,
    // shown as 15.5%. The result is held between 0 and 100%, so 9500 with the potion does not show
    // 105%.
    const Case cases[] = {
        {550, false, "Success Rate : 5.5%"},    {550, true, "Success Rate : 15.5%"},
        {10000, true, "Success Rate : 100%"},   {9500, true, "Success Rate : 100%"},
        {-300, false, "Success Rate : 0%"},     {0, false, "Success Rate : 0%"},
        {3333, false, "Success Rate : 33.33%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkillSuccessRateText(c.upprob, c.probUp, false), c.english) << c.upprob;
    EXPECT_EQ(SkillSuccessRateText(550, true, true), "성공확률 : 15.5%");
    EXPECT_EQ(SkillPriceText(5000, false), "Price : 5,000G ");
    EXPECT_EQ(SkillPriceText(0, true), "강화 비용 : 0G ");
}

TEST(MenuPopupRules, GatePiecesStandInRowsFromTheTop)
{
    const ke::Vec2 first = GatePieceOffset(0);
    EXPECT_FLOAT_EQ(first.x, -229.5f);
    // Six pieces make a row and the rows count down from 6, so piece 0 stands at 173.8 and piece
    // 35, in the sixth row and column, at -195.2.
    EXPECT_FLOAT_EQ(first.y, -299 + 6 * 73.8f + 30);
    const ke::Vec2 seventh = GatePieceOffset(6);
    EXPECT_FLOAT_EQ(seventh.x, first.x);
    EXPECT_LT(seventh.y, first.y);
    const ke::Vec2 last = GatePieceOffset(35);
    EXPECT_FLOAT_EQ(last.x, -229.5f + 5 * 91.8f);
    EXPECT_FLOAT_EQ(last.y, -299 + 73.8f + 30);
}

TEST(MenuPopupRules, MissionRateAndCover)
{
    struct Case
    {
        int64_t open;
        int64_t max;
        const char* english;
        float coverX;
        float coverWidth;
    };
    // The percentage is rounded down, while the cover moves by the exact share: 5 of 1000 still
    // reads 0% but uncovers 2.1 of 420. A maximum of zero or less counts as nothing opened. The
    // INT64_MAX rows would overflow if the amount were multiplied by 100 in 64 bits.
    const Case cases[] = {
        {0, 1000, "Unseal Rate : 0%", 0, 420},
        {500, 1000, "Unseal Rate : 50%", 210, 210},
        {5, 1000, "Unseal Rate : 0%", 2.1f, 417.9f},
        {1000, 1000, "Unseal Rate : 100%", 420, 0},
        {1500, 1000, "Unseal Rate : 100%", 420, 0},
        {999, 1000, "Unseal Rate : 99%", 419.58f, 0.42f},
        {7, 0, "Unseal Rate : 0%", 0, 420},
        {7, -3, "Unseal Rate : 0%", 0, 420},
        {-50, 1000, "Unseal Rate : 0%", 0, 420},
        {INT64_MAX - 1, INT64_MAX, "Unseal Rate : 99%", 420, 0},
        {INT64_MAX / 2, INT64_MAX, "Unseal Rate : 49%", 210, 210},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.open);
        EXPECT_EQ(MissionRateText(c.open, c.max, false), c.english);
        // The cover hides what is still sealed: its left edge moves right by the opened share and
        // its width shrinks by as much, so the right edge stays at 420.
        const ke::Rect cover = MissionCoverRect({0, 0, 420, 140}, c.open, c.max);
        EXPECT_NEAR(cover.origin.x, c.coverX, 0.01);
        EXPECT_NEAR(cover.size.width, c.coverWidth, 0.01);
        EXPECT_FLOAT_EQ(cover.size.height, 140);
    }
    EXPECT_EQ(MissionRateText(1000, 1000, true), "봉인 해제 비율 : 100%");
}
