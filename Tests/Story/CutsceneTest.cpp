/*
 * Plays stories in the cutscene view under a test owner and checks the request sent, the captions,
 * pictures and sounds at given moments, and each way out. play() attaches the view and starts the
 * story; the test then runs time forward, answers the request, or leaves by a tap or the back key.
 * The server's reply changes the shared game state at once, while its reward waits in the view
 * until the player leaves. Playing to the end also marks the story in the game state, which
 * skipping must not do.
 */
#include "Classes/Story/CutsceneView.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Tests/Story/StoryFixture.h"

#include <filesystem>
#include <fstream>

using namespace storytest;

namespace
{
const std::string kThunder = "Sound/Effects/opening.mp3";
// The English text for an rcoin of 5000, so a test comparing with it has to switch the language
// away from Korean first.
const std::string kEnglishReward = "You rewarded 5,000 G for Episode Clear.";
} // namespace

class CutsceneTest : public StoryTest
{
protected:
    // The owner's convention: callbacks, tag 1010, z-order 10019, then the story.
    CutsceneView* play(int id)
    {
        auto made = CutsceneView::create();
        EXPECT_NE(made, nullptr);
        made->SetCloseCallback(owner.get(), &Owner::OnClose);
        made->SetChangedCallback(owner.get(), &Owner::OnChanged);
        made->setPosition(0, 0);
        owner->addChild(made, 10019, 1010);
        // Started last, when the callbacks and the parent are in place. The request goes out
        // within this call: tests read it straight after play(), before any time has run.
        made->startCutscene(id);
        view = made;
        // The plain pointer stays valid after `made` goes, because the owner's list of children
        // holds the view.
        return made.get();
    }

    bool open() const { return owner->childByTag(1010) != nullptr; }
    ke::Label* caption() const { return view.lock()->childByTag<ke::Label>(kCutsceneCaptionTag); }
    MessageDialog* message() const { return view.lock()->childByTag<MessageDialog>(MessageDialogTag); }
    const ke::MenuItem& skipButton() const
    {
        return *view.lock()
                    ->childByTag<ke::Menu>(kCutsceneSkipMenuTag)
                    ->childByTag<ke::MenuItem>(kCutsceneSkipButtonTag);
    }

    // Matches part of a picture's name among the view's direct children and gives the first hit,
    // or null when no such picture is up.
    ke::Sprite* pictureShowing(std::string_view name) const
    {
        for (const auto& child : view.lock()->children())
            if (auto* sprite = dynamic_cast<ke::Sprite*>(child.get());
                sprite && sprite->picture().find(name) != std::string::npos)
                return sprite;
        return nullptr;
    }

    // A missing file reads as an empty string, so comparing two reads also works when nothing was
    // ever saved.
    std::string readSave() const
    {
        std::ifstream in(writable_ / "userinfo.json", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Weak, so that the test does not prolong the life of a view its owner has removed. The
    // helpers above use the locked pointer without testing it and therefore need a view that still
    // exists.
    std::weak_ptr<CutsceneView> view;
};

TEST_F(CutsceneTest, TheGateEndingPlaysItsStepsInTheirTimeThenWaitsForATouch)
{
    setKorean(false);
    play(kCutsceneGateEnding);
    EXPECT_EQ(audio_->music, "Sound/main_opening.ogg");
    EXPECT_EQ(view.lock()->opacity(), 255);
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(request().url, "http://127.0.0.1:8080/show_cutscene.php");
    EXPECT_EQ(request().tag, "show Cutscene");
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&cutscene=2");
    // The captions' padding blanks place their lines only when the lines are centred on each other.
    EXPECT_EQ(caption()->horizontalAlignment(), ke::HAlign::Center);

    const std::string altar = "From spite temple altar, Hero win back the Vadode Sword. but...\u3000\n\u3000 \n\u3000 ";
    // The sixth caption repeats the fifth and adds its own sentence after twelve wide blanks and
    // 28 spaces, so both must match blank for blank.
    std::string sealed = altar;
    for (int i = 0; i < 12; ++i)
        sealed += "\u3000";
    sealed += std::string(28, ' ') + "It already sealed.";
    // `at` counts seconds from the start of the story, and a null picture means that none is
    // checked.
    struct Sample
    {
        double at;
        std::string text;
        float y;
        const char* picture;
    };
    const Sample samples[] = {
        {0.5, "Finally, 36 pieces have been gathered all.", 360, "gate_all.png"},
        {6.8, "As soon as scattered pieces were combined all,\n \nThe gate emitted the light.", 360, "gate_all.png"},
        {13.1, "The evil in the corner prepared the last means...", 80, "Images/opening/e.png"},
        {20.4, "It was to the seal of the Vadode Sword.", 80, "Images/Text/ep2_sword_back.png"},
        {27.7, altar, 80, "Images/opening/b.png"},
        {35.0, sealed, 80, "Images/Text/ep2_sword_back.png"},
        {41.3, "great adventure to unseal the Vadode Sword are continuing...", 80, nullptr},
        {48.6, "How to Unseal :\n Achieve 100% Exp from battle.", 360, nullptr},
    };
    double now = 0;
    for (const Sample& sample : samples)
    {
        // run() takes a span, not a moment: from 0.5 to 6.8 it is 6.3 seconds.
        run(sample.at - now);
        now = sample.at;
        SCOPED_TRACE(sample.text);
        ASSERT_NE(caption(), nullptr);
        EXPECT_EQ(caption()->string(), sample.text);
        EXPECT_FLOAT_EQ(caption()->position().y, sample.y);
        EXPECT_GT(caption()->opacity(), 0);
        if (sample.picture)
        {
            ke::Sprite* picture = pictureShowing(sample.picture);
            ASSERT_NE(picture, nullptr);
            EXPECT_FALSE(picture->empty()) << "every picture of the story is packaged";
            EXPECT_GT(picture->opacity(), 0);
        }
        // Only the last sample, at 48.6, lies past 48.1. The story counts as ended there although
        // its final caption is still on show.
        EXPECT_EQ(view.lock()->hasEnded(), sample.at > 48.1);
    }
    ke::Sprite* sword = nullptr;
    EXPECT_EQ(pictureShowing("ep2_sword_back"), sword) << "the sword's pictures are gone by the end";
    EXPECT_TRUE(user().is_seen_opening);
    EXPECT_EQ(user().gate_ending, 2);
    EXPECT_TRUE(std::filesystem::exists(writable_ / "userinfo.json"));
    EXPECT_EQ(kittest::textsUnder(*view.lock()).back(), "Touch the screen.");

    // Now any touch leaves, and the owner removes the view.
    tap({640, 360});
    EXPECT_EQ(owner->closed, 1);
    EXPECT_FALSE(open());
    // The touch that closes the view must not also reach the screen beneath it.
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(CutsceneTest, TheOpeningThundersShowsTheGateAtTheCentreAndKeepsAnEarlierGateValue)
{
    user().gate_ending = 0;
    play(kCutsceneOpening);
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&cutscene=0");
    EXPECT_EQ(view.lock()->opacity(), 200);

    // The two runs stop at 15.5 and 15.7 seconds, so the thunder must sound exactly once between
    // them. The vibration is then the latest call the host received.
    run(15.5);
    EXPECT_EQ(std::count(audio_->effects.begin(), audio_->effects.end(), kThunder), 0);
    run(0.2);
    EXPECT_EQ(std::count(audio_->effects.begin(), audio_->effects.end(), kThunder), 1);
    const auto calls = host.takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "Vibrate");
    EXPECT_EQ(calls.back().arguments, std::vector<kelvadore::HostValue>{std::int32_t{10}});

    // The gate appears 3 s into the eighth step, whole, at the window's centre and behind the caption.
    run(43.0 - 15.7);
    ke::Sprite* gate = pictureShowing("gate_all.png");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->position(), (ke::Vec2{640, 360}));
    EXPECT_FLOAT_EQ(gate->scale(), 1);
    // A lower z-order draws the gate first, which keeps the caption readable over it.
    EXPECT_LT(gate->z(), caption()->z());
    EXPECT_FALSE(gate->empty());

    // Brings the total to 50.7 seconds, just past the end at 50.5. The spans add up, so changing
    // an earlier run() in this test means changing its later ones too.
    run(50.5 + 0.2 - 43.0);
    EXPECT_TRUE(view.lock()->hasEnded());
    EXPECT_EQ(caption()->string(), "화면을 터치하세요.");
    EXPECT_EQ(caption()->position(), (ke::Vec2{640, 144}));
    EXPECT_EQ(user().gate_ending, 1);

    // A gate value that is already set stays.
    user().gate_ending = 1;
    tap({10, 10});
    EXPECT_EQ(owner->closed, 1);
    // On its own this story ends with a gate_ending of 2. With 1 already there it plays to its end
    // all the same and leaves the 1.
    play(kCutsceneGateEnding);
    run(49);
    EXPECT_TRUE(view.lock()->hasEnded());
    EXPECT_EQ(user().gate_ending, 1);
}

TEST_F(CutsceneTest, TheRewardIsAnnouncedOnceWhenThePlayerLeavesAndTheMessageHoldsTheView)
{
    setKorean(false);
    play(kCutsceneGateEnding);
    run(3);
    // Arrives in the middle of the story: the coins are credited at once, but the owner is not
    // told and no message opens until the player leaves.
    answer(200, R"({"result":100,"rcoin":5000,"UserData":{"coin":15000}})");
    EXPECT_EQ(view.lock()->reward(), 5000);
    EXPECT_EQ(user().coin, 15000);
    EXPECT_EQ(owner->changed, 0) << "the reply shows nothing";
    EXPECT_EQ(message(), nullptr);

    // With a reward waiting, the back key opens the message instead of closing the view. The owner
    // hears of the change at this point and already finds 15000 coins.
    stage_->backPressed();
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->message(), kEnglishReward);
    EXPECT_EQ(owner->changed, 1);
    EXPECT_EQ(owner->coinWhenChanged, 15000);
    EXPECT_TRUE(view.lock()->isBusy());
    EXPECT_FALSE(view.lock()->childByTag<ke::Menu>(kCutsceneSkipMenuTag)->isEnabled());

    // While the message is open the corner, the skip button and the screen below do nothing.
    tap({1275, 715});
    tapNode(skipButton());
    EXPECT_EQ(owner->closed, 0);
    EXPECT_EQ(screenTaps, 0);
    EXPECT_NE(message(), nullptr);

    // OK closes the message and leaves again, now without a reward.
    tapButton(*message(), MessageDialog::kOkButton);
    EXPECT_EQ(owner->closed, 1);
    EXPECT_EQ(owner->changed, 1);
    EXPECT_FALSE(open());
}

TEST_F(CutsceneTest, LeavingWithoutARewardClosesAtOnce)
{
    struct Case
    {
        const char* what;
        long status;
        std::string body;
    };
    // Each row must leave without a message. A result other than 100 voids the rcoin sent with it,
    // and the text cut off before its closing brace yields nothing, although the number can be
    // seen in it. Status 0 marks the row that is never answered.
    const Case cases[] = {
        {"no rcoin", 200, R"({"result":100})"},
        {"a refusal keeps no reward", 200, R"({"result":300,"rcoin":5000})"},
        {"a zero reward", 200, R"({"result":100,"rcoin":0})"},
        {"a transport failure", 500, ""},
        {"a reply that does not parse", 200, "{\"result\":100,\"rcoin\":50"},
        {"no reply yet", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One owner serves all rows, so its count keeps growing and only the difference can be
        // checked.
        const int closedBefore = owner->closed;
        play(kCutsceneGateEnding);
        if (c.status != 0)
            answer(c.status, c.body);
        run(1);
        stage_->backPressed();
        EXPECT_EQ(message(), nullptr);
        EXPECT_EQ(owner->closed, closedBefore + 1);
        EXPECT_EQ(owner->changed, 0);
        // Drops whatever a row left held, as the unanswered one does, so that no request is
        // carried into another row.
        transport_->held.clear();
    }
}

TEST_F(CutsceneTest, OnlyTheCornerAndTheSkipButtonLeaveBeforeTheEndAndASkippedStoryChangesNothing)
{
    // Both values start as the opposite of what a full play leaves, and the save is read
    // beforehand, so any mark made by a skipped story would show.
    user().is_seen_opening = false;
    user().gate_ending = 0;
    const std::string save = readSave();
    play(kCutsceneGateEnding);
    run(8);
    tap({640, 360});
    // This point and the next lie near the top right but outside the area that leaves, unlike
    // (1275, 715) further down.
    tap({1130, 700});
    tap({1200, 650});
    EXPECT_EQ(owner->closed, 0);
    EXPECT_EQ(screenTaps, 0) << "the view swallows every touch";

    // The corner beside the button leaves without a click.
    audio_->effects.clear();
    tap({1275, 715});
    EXPECT_EQ(owner->closed, 1);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(user().is_seen_opening);
    EXPECT_EQ(user().gate_ending, 0);
    EXPECT_EQ(readSave(), save);

    // A tap on the skip button reaches it ahead of the view: it clicks, then leaves.
    play(kCutsceneGateEnding);
    run(1);
    audio_->effects.clear();
    tapNode(skipButton());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(owner->closed, 2);
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(CutsceneTest, AReplyAfterTheViewClosedStillCreditsTheGameStateButShowsNothing)
{
    play(kCutsceneGateEnding);
    stage_->backPressed();
    ASSERT_EQ(owner->closed, 1);
    run(1);
    // The request outlives the view: its user data still reaches the game state, while the reward
    // finds no view to announce it and the owner is not called.
    answer(200, R"({"result":100,"rcoin":5000,"UserData":{"coin":777}})");
    run(1);
    EXPECT_EQ(user().coin, 777);
    EXPECT_EQ(owner->changed, 0);
    EXPECT_TRUE(owner->children().size() == 1) << "nothing but the screen's own menu is left on the owner";
}

TEST_F(CutsceneTest, AnIdWithoutAStoryIsOnlySent)
{
    // No story has this id, yet the view still opens and reports it to the server. With no caption
    // or music to run, it can still be left by the back key.
    play(5);
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&cutscene=5");
    EXPECT_EQ(caption(), nullptr);
    EXPECT_TRUE(audio_->music.empty());
    stage_->backPressed();
    EXPECT_EQ(owner->closed, 1);
}
