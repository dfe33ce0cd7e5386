/*
 * Plays upgrades and enchants through the real main menu, with the server, the sound and the host
 * replaced by recorders. A test opens the menu, chooses an item and presses a button, which leaves
 * a request held in the transport. It then answers that request by its page and steps the time
 * with run(), since a granted attempt first shows 1.4 seconds of forging and only then its
 * outcome. What the player would notice is read back from the menu's children, the recorded sounds
 * and the recorded host calls.
 */
#include "ReinforceFixture.h"

#include "Classes/HeroManage/ForgingEffect.h"
#include "Classes/HeroManage/ReinforceRules.h"
#include "Engine/Log.h"
#include "Engine/Sprite.h"

using namespace reinforcetest;
using Strings = std::vector<std::string>;

namespace
{
constexpr const char* kUpgradePage = "/item_upgrade.php";
constexpr const char* kEnchantPage = "/item_enchant.php";
// Heard at the start of a granted attempt. The table test relies on this: a row whose first sound
// is this one is treated as granted.
constexpr const char* kEnforce = "Sound/Effects/enforce.wav";
constexpr const char* kSuccess = "Sound/Effects/success.wav";
constexpr const char* kFailure = "Sound/Effects/failure.wav";
constexpr const char* kClick = "Sound/Effects/button_click.wav";
// Outcome 3 is expected with this pattern, and outcomes 4 and 5 with the longer one below.
constexpr const char* kPattern1 = "0,100,50,75,50,50,50";
constexpr const char* kPattern2 = "0,150,50,130,50,75,50,50,50";
} // namespace

// Adds nothing to MenuTest but a suite name for the tests below.
class ReinforceTest : public MenuTest
{
};

// One table from the server's answer to what the player sees, hears and feels, and what the host is told.
TEST_F(ReinforceTest, EveryAnswerHasItsPresentation)
{
    // One answer of the server and all its expected traces. The rows are filled by position, so a
    // new field has to go where the existing rows still line up.
    struct Case
    {
        MenuTag button;
        long status;
        // The raw reply, which may be cut short or empty to stand for a broken answer.
        std::string body;
        // Compared with dialogText(), so "(none)" means that no box is open.
        std::string dialog;
        // In sorted order, as effectPictures() returns them, with both starburst pictures written
        // as "success2_*".
        Strings pictures;
        Strings sounds;
        Strings vibration; // "Vibrate" milliseconds, or "pattern …"
        int advert;        // 1 shown, 0 not, -1 left to chance
        Strings events;
        // What the host answers to GetClientTarget. It comes last so that rows content with 31 can
        // leave it out.
        int client = 31;
    };
    // The arguments of one analytics call joined by "|", the form in which callsOf() returns them.
    const std::string require = "HeroManage|Equipment|Upgrade Require|Equip Upgrade";
    const std::string upSuccess = "HeroManage|Equipment|Upgrade Success|Equip Upgrade : Success";
    const std::string upFailure = "HeroManage|Equipment|Upgrade Failure|Equip Upgrade : Failure";
    const std::string enRequire = "HeroManage|Equipment|Enchant Require|Equip Enchant";
    const std::string enSuccess = "HeroManage|Equipment|Enchant Success|Equip Enchant : Success";
    const std::string enFailure = "HeroManage|Equipment|Enchant Success|Equip Enchant : Failure";
    const std::string upgradeError = "An Error occured to upgrade.\nPlease try again in a few minutes.";
    const std::string enchantError = "An Error occured to enchant.\nPlease try again in a few minutes.";
    // A piece of JSON without outer braces, to be spliced in after "success". Index 103 is the
    // item that selectWeapon(2) chooses, and its two added stats become the "ATK +5, HP +20" of
    // the enchant texts.
    const std::string item = R"("resultItem":{"index":103,"type":2,"level":4,"atkAdded":5,"hpAdded":20})";

    // Outcome 3 leaves the advert to a roll, so its row does not check it. The unknown outcome 9
    // still counts as granted and is reported as a success, but it shows nothing after the
    // forging. Replies without a usable "upgrade" or "enchant" object, with another result than
    // 100, or with a failing status all end in the same error box.
    const Case cases[] = {
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":0}})",
         "(none)",
         {"Images/Text/failure_en.png"},
         {kEnforce, kFailure},
         {},
         0,
         {require, upFailure}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":1}})",
         "Fail to upgrade.\nPower went 1 level down.",
         {"Images/Text/failure2_en.png"},
         {kEnforce, kFailure},
         {"200"},
         0,
         {require, upFailure}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":2}})",
         "Fail to upgrade.\nEquipment got initialization",
         {"Images/Text/failure2_en.png"},
         {kEnforce, kFailure},
         {"400"},
         0,
         {require, upFailure}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":3,"coin":1000}})",
         "(none)",
         {"Images/Text/success_en.png", "Images/effect/success1.png"},
         {kEnforce, kSuccess},
         {std::string("pattern ") + kPattern1},
         -1,
         {require, upSuccess}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":4}})",
         "(none)",
         {"Images/Text/success2_en.png", "Images/effect/success2_*.png"},
         {kEnforce, kSuccess},
         {std::string("pattern ") + kPattern2},
         1,
         {require, upSuccess}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":5}})",
         "(none)",
         {"Images/Text/success2_en.png", "Images/effect/success2_*.png"},
         {kEnforce, kSuccess},
         {std::string("pattern ") + kPattern2},
         1,
         {require, upSuccess},
         22},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":9}})",
         "(none)",
         {},
         {kEnforce},
         {},
         0,
         {require, upSuccess}},
        // Refusals: the click, and a box; no attempt is counted.
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":-1}})",
         "Not enough golds.",
         {},
         {kClick},
         {"10"},
         0,
         {require}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{}})",
         "Not enough golds.",
         {},
         {kClick},
         {"10"},
         0,
         {require}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":-2}})",
         "This is Best class.\nNot able to upgrade anymore.",
         {},
         {kClick},
         {"10"},
         0,
         {require}},
        {MenuTag::Upgrade,
         200,
         R"({"result":100,"upgrade":{"success":-11}})",
         "An Error occured to upgrade.\nPlease wait for second and\nretry again.",
         {},
         {kClick},
         {"10"},
         0,
         {require}},
        {MenuTag::Upgrade, 200, R"({"result":100})", upgradeError, {}, {kClick}, {"10"}, 0, {require}},
        {MenuTag::Upgrade,
         200,
         R"({"result":101,"upgrade":{"success":3}})",
         upgradeError,
         {},
         {kClick},
         {"10"},
         0,
         {require}},
        {MenuTag::Upgrade, 200, "{\"result\":", upgradeError, {}, {kClick}, {"10"}, 0, {require}},
        {MenuTag::Upgrade, 200, "", upgradeError, {}, {kClick}, {"10"}, 0, {require}},
        {MenuTag::Upgrade, 500, "", upgradeError, {}, {kClick}, {"10"}, 0, {require}},
        // Enchants speak; they show no pictures and no advert.
        {MenuTag::Enchant,
         200,
         R"({"result":100,"enchant":{"success":0}})",
         "Fail to enchant.",
         {},
         {kEnforce, kFailure},
         {},
         0,
         {enRequire, enFailure}},
        {MenuTag::Enchant,
         200,
         R"({"result":100,"enchant":{"success":2}})",
         "Fail to enchant.\nAdded Stat was gone.",
         {},
         {kEnforce, kFailure},
         {"200"},
         0,
         {enRequire, enFailure}},
        {MenuTag::Enchant,
         200,
         R"({"result":100,"enchant":{"success":3,)" + item + "}}",
         "Success to enchant.\nAdded stat will be ATK +5, HP +20.",
         {},
         {kEnforce, kSuccess},
         {std::string("pattern ") + kPattern1},
         0,
         {enRequire, enSuccess}},
        {MenuTag::Enchant,
         200,
         R"({"result":100,"enchant":{"success":5,)" + item + "}}",
         "Success to enchant.\nAdded stat will be MAX ATK +5, HP +20.",
         {},
         {kEnforce, kSuccess},
         {std::string("pattern ") + kPattern2},
         0,
         {enRequire, enSuccess},
         22},
        {MenuTag::Enchant,
         200,
         R"({"result":100,"enchant":{"success":-11}})",
         "Not able to enchant this equipment.",
         {},
         {kClick},
         {"10"},
         0,
         {enRequire}},
        {MenuTag::Enchant,
         200,
         R"({"result":100,"enchant":{"success":-2}})",
         "This is Best enchant.\nNot able to enchant more.",
         {},
         {kClick},
         {"10"},
         0,
         {enRequire}},
        {MenuTag::Enchant, 200, R"({"result":100,"enchant":[]})", enchantError, {}, {kClick}, {"10"}, 0, {enRequire}},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        // Has to be set before the menu is opened and the button pressed, so that the whole case
        // runs with this client.
        host.setAnswer("GetClientTarget", std::int32_t{c.client});
        // A new menu for each row, with the held requests, host calls and sounds emptied, so that
        // the checks see this row alone. The player is prepared only once, so gold and items carry
        // over: the 1000 coins of one row remain for the next.
        openMenu();
        menu_->selectWeapon(2);
        press(c.button);
        // Locked from the press on, before any answer has come.
        EXPECT_TRUE(menuLocked());
        const bool upgrade = c.button == MenuTag::Upgrade;
        answerPage(upgrade ? kUpgradePage : kEnchantPage, c.status, c.body);
        // Refused rows start with the click instead, which makes the first sound enough to tell
        // the two apart.
        const bool granted = c.sounds.size() > 0 && c.sounds.front() == kEnforce;
        if (granted)
        {
            // The forging comes first, for 1.4 s; the outcome follows it.
            EXPECT_EQ(effectPictures(), Strings{"Images/effect/enf_1.png"});
            // The outcome must not be given away while the forging is still running.
            EXPECT_EQ(dialogText(), "(none)");
            // Just past the 1.4 seconds, when the outcome's pictures have appeared and not yet
            // gone. A refused attempt skips this wait, as its box opens with the answer.
            run(1.45);
        }
        EXPECT_EQ(dialogText(), c.dialog);
        EXPECT_EQ(effectPictures(), c.pictures);
        // Long enough for the outcome's pictures to end, so none may be left behind on the menu.
        run(1.1);
        EXPECT_TRUE(effectPictures().empty());

        // Taking the calls also empties the host's record, so it is done once and the checks below
        // share the copy.
        const auto calls = host.takeCalls();
        EXPECT_EQ(audio_->effects, c.sounds);
        // callsOf() matches the method's full name, so single buzzes and patterns are fetched
        // apart. The patterns are appended with a prefix to keep the two kinds distinct in one
        // list.
        Strings vibration = callsOf(calls, "Vibrate");
        for (const std::string& pattern : callsOf(calls, "VibratePattern"))
            vibration.push_back("pattern " + pattern);
        EXPECT_EQ(vibration, c.vibration);
        if (c.advert >= 0)
        {
            // The "1" is the argument of the call, so one call with that argument is expected, or
            // no call at all.
            EXPECT_EQ(callsOf(calls, "ShowAdsFullWithId"), c.advert ? Strings{"1"} : Strings{});
        }
        EXPECT_EQ(callsOf(calls, "GoogleAnalytics_Send"), c.events);
        // A granted attempt goes to the leader board and the achievements, and asks for the ranks again.
        EXPECT_EQ(callsOf(calls, "GooglePlay_saveAchievement").size(), granted ? 1u : 0u);
        EXPECT_EQ(callsOf(calls, "GooglePlay_saveScore").size(), granted ? 1u : 0u);
        // openMenu() dropped the requests of the entry, so a ranking request found here was caused
        // by this attempt.
        EXPECT_EQ(requestFor("/ranking_simple.php") != nullptr, granted);
        // The scene is free again once the presentation is over and its box is closed.
        if (QuestDialog* quest = menu_->childByTag<QuestDialog>(QuestDialogTag))
            menu_->OnQuestDialogBoxOkButton(quest);
        // The two kinds of box have handlers of their own. An open box can keep the menu locked,
        // so whichever is there is closed before the last check.
        if (menu_->childByTag(MessageDialogTag))
            menu_->OnMessageDialogBoxOkButton(menu_->childByTag(MessageDialogTag));
        EXPECT_FALSE(menuLocked());
    }
}

TEST_F(ReinforceTest, TheRequestNamesTheItemAndBothPotions)
{
    openMenu();
    menu_->selectWeapon(4);
    press(MenuTag::Upgrade);
    const ke::HttpRequest* request = requestFor(kUpgradePage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->url, "http://game.test:8080/item_upgrade.php");
    // Despite its name, "type" carries the index of the chosen item: place 4 holds 101 + 4 = 105.
    EXPECT_EQ(request->body, "useridx=7&guestidx=guest-0001&type=105&abp=0&pup=0");
    EXPECT_EQ(request->tag, "upgrade");
    // The overlay covers the menu for as long as the request is out, and the answer has to take it
    // away even when it is a refusal.
    EXPECT_NE(stage_->runningScene()->childByTag(MainLayerTag)->childByTag(LoadingOverlayTag), nullptr);
    answerPage(kUpgradePage, 200, R"({"result":100,"upgrade":{"success":-1}})");
    EXPECT_EQ(stage_->runningScene()->childByTag(MainLayerTag)->childByTag(LoadingOverlayTag), nullptr);

    // Both switches on.
    menu_->OnMessageDialogBoxOkButton(menu_->childByTag(MessageDialogTag));
    // The player owns three of one potion and two of the other. Each switch turns its field from 0
    // to 1, and both hold for an enchant as well as for another item.
    press(MenuTag::AntiBreak);
    press(MenuTag::ProbUp);
    menu_->selectWeapon(0);
    press(MenuTag::Enchant);
    // Looked up again, because the earlier pointer belonged to the upgrade request, which has been
    // answered.
    request = requestFor(kEnchantPage);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->body, "useridx=7&guestidx=guest-0001&type=101&abp=1&pup=1");
    EXPECT_EQ(request->tag, "enchant");
}

// The menu itself turns the attempt down, with a text for each button, before a request is made.
TEST_F(ReinforceTest, WithoutAChosenItemNothingIsSent)
{
    openMenu();
    press(MenuTag::Enchant);
    EXPECT_EQ(dialogText(), "Choose equipment that you want to enchant.");
    EXPECT_EQ(audio_->effects, Strings{kClick});
    EXPECT_TRUE(transport_->held.empty());
    // Closed first, so that the second button is pressed on a free menu.
    menu_->OnQuestDialogBoxOkButton(menu_->childByTag(QuestDialogTag));
    EXPECT_FALSE(menuLocked());

    press(MenuTag::Upgrade);
    EXPECT_EQ(dialogText(), "Choose equipment that you want to upgrade.");
    EXPECT_TRUE(transport_->held.empty());
}

TEST_F(ReinforceTest, AnUpgradeChangesTheItemAndTheGoldOnScreen)
{
    openMenu();
    menu_->selectWeapon(2);
    press(MenuTag::Upgrade);
    // Two parts of one reply are applied: "UserData" changes the rubies, and "upgrade" the gold
    // and the worn item with index 103, which lies in slot 2.
    answerPage(kUpgradePage, 200,
               R"({"result":100,"UserData":{"ruby":4},"upgrade":{"success":3,"coin":1000,"count":1,
                   "resultItem":{"index":103,"type":2,"level":4,"name":"Item 3 +4","icon":7}}})");
    // The state is already new when the answer arrives, before the forging has run; only the
    // screen waits for the presentation.
    const UserData& user = UserData::getInstance();
    EXPECT_EQ(user.coin, 1000);
    EXPECT_EQ(user.ruby, 4);
    EXPECT_EQ(user.successed, 1);
    EXPECT_EQ(user.items[2].level, 4);
    run(1.45);
    // The gold rolls down to the new amount.
    run(3);
    // The shown amount has caught up with its target, so the roll has ended and not merely
    // started.
    EXPECT_EQ(menu_->shownGoldAmount(), 1000);
    EXPECT_EQ(menu_->targetGoldAmount(), 1000);
    const Strings texts = kittest::textsUnder(*menu_);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Item 3 +4"), texts.end());

    // A second attempt waits until the first one has been shown.
    EXPECT_FALSE(menuLocked());
    press(MenuTag::Upgrade);
    EXPECT_NE(requestFor(kUpgradePage), nullptr);
}

TEST_F(ReinforceTest, AnAnswerWithoutGoldKeepsTheGold)
{
    openMenu();
    menu_->selectWeapon(1);
    press(MenuTag::Enchant);
    // A success with neither gold nor an item, so any change of the gold would have to come from a
    // default value.
    answerPage(kEnchantPage, 200, R"({"result":100,"enchant":{"success":3}})");
    run(1.45);
    // As long as the roll gets in the test above, so a wrong target would show by now.
    run(3);
    EXPECT_EQ(UserData::getInstance().coin, 50'000);
    EXPECT_EQ(menu_->shownGoldAmount(), 50'000);
}

TEST_F(ReinforceTest, TapsWhileAnAttemptIsOutAreIgnored)
{
    openMenu();
    menu_->selectWeapon(2);
    press(MenuTag::Upgrade);
    press(MenuTag::Upgrade);
    press(MenuTag::Enchant);
    // Only the first tap sent something; neither the same button nor the other one added a
    // request.
    EXPECT_EQ(transport_->held.size(), 1u);
    // This outcome has both lettering and a speech box, which is needed to tell apart what frees
    // the menu.
    answerPage(kUpgradePage, 200, R"({"result":100,"upgrade":{"success":1}})");
    run(1.45);
    // The failure lettering frees the menu a second later, while its speech box may still be open.
    EXPECT_TRUE(menuLocked());
    run(1.1);
    EXPECT_NE(menu_->childByTag(QuestDialogTag), nullptr);
    EXPECT_FALSE(menuLocked());
}

// The effects' pictures are files of their own: one that cannot be read is reported, and the effect still takes
// its time, so that the outcome after it comes at its moment.
TEST_F(ReinforceTest, AMissingEffectPictureIsReportedAndKeepsThePace)
{
    struct Case
    {
        std::vector<std::string> files;
        int reported;
    };
    // Both rows have two pictures, so the expected time is the same and only the readable files
    // differ.
    const Case cases[] = {
        {{"Images/effect/enf_1.png", "Images/effect/enf_2.png"}, 0},
        {{"Images/effect/enf_1.png", "Images/effect/no_such_picture.png"}, 1},
    };
    for (const Case& c : cases)
    {
        // The counter keeps running across the cases, so only its growth is compared.
        const int before = ke::assertionCount();
        bool over = false;
        auto sprite = ke::Node::make<ke::Sprite>();
        // The call stands behind the animation in the sequence, so the flag turns true at the
        // moment the animation has used up its time.
        sprite->run(ke::sequence(PictureAnimation(c.files), ke::call([&over] { over = true; })));
        scene().addChild(sprite);
        // Checked before any time has passed: an unreadable picture is reported while the
        // animation is set up, and once only.
        EXPECT_EQ(ke::assertionCount() - before, c.reported) << c.files.back();
        // The two pictures together last longer than 0.15 seconds and at most about 0.25, whether
        // or not the second one could be read.
        run(0.15);
        EXPECT_FALSE(over) << c.files.back();
        run(0.1);
        EXPECT_TRUE(over) << c.files.back();
        // The callback refers to a local variable of this pass, so the sprite is taken out before
        // the pass ends.
        scene().removeChild(sprite.get());
    }
}
