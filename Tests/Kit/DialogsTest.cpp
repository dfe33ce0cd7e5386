/*
 * Checks the three dialog kinds (message box, speech box and story dialog) by opening them over a
 * small recording screen and sending taps and Back presses through the stage. The recording screen
 * is the target of the handlers and, in nearly every test, the parent of the dialog, so a test
 * reads its list to learn which handlers ran and in what order. A full-screen button beneath
 * counts taps that a dialog lets through, and the click count tells button taps from other input.
 * Layout is checked by reading the dialog's direct children: menus, labels and sprites. Language
 * and sound are switched within some tests, so there the order of switching and opening matters.
 */
#include "Classes/Kit/QuestDialog.h"
#include "Engine/Label.h"
#include "Tests/Kit/KitFixture.h"

#include <algorithm>

using namespace kittest;

namespace
{
// The screen that opens the dialogs: it counts what they report, in order, and removes nothing unless told to.
struct Owner : ke::Layer
{
    // One entry for each handler call, oldest first. Tests compare the whole list, so a doubled or
    // reordered call fails as well as a lost one.
    std::vector<std::string> heard;
    // Not owning. Compare it only while the dialog is still held elsewhere, since removal may
    // leave it dangling.
    ke::Node* lastSender = nullptr;
    bool removeOnOk = false;

    void note(const char* what, ke::Node* sender)
    {
        heard.emplace_back(what);
        lastSender = sender;
    }
    // The report is written before the removal, because the removal may destroy the sender.
    void OnOk(ke::Node* sender)
    {
        note("ok", sender);
        if (removeOnOk)
            removeChild(sender, true);
    }
    void OnCancel(ke::Node* sender) { note("cancel", sender); }
    void OnClose(ke::Node* sender) { note("close", sender); }
    void OnSkip(ke::Node* sender) { note("skip", sender); }
};

using Heard = std::vector<std::string>;

// A button reduced to what the layout tables compare: its tag and its position relative to its
// menu. Equality is exact on both, with no tolerance on the coordinates.
struct Item
{
    int tag;
    ke::Vec2 at;
    bool operator==(const Item&) const = default;
};

// Gathers the buttons of every menu directly under the dialog. The result is empty both when there
// is no menu and when the menu has no items.
std::vector<Item> itemsOf(const ke::Node& dialog)
{
    std::vector<Item> items;
    for (const auto& child : dialog.children())
        if (dynamic_cast<ke::Menu*>(child.get()))
            for (const auto& item : child->children())
                items.push_back({item->tag(), item->position()});
    // Sorted by tag, so the expected tables don't depend on the order in which a dialog adds its
    // buttons. Expected lists must therefore be written in rising tag order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.tag < b.tag; });
    return items;
}

// Looks in the first menu only, unlike itemsOf, which goes through all of them. A button in a
// second menu would not be found here.
ke::MenuItem* itemOf(const ke::Node& dialog, int tag)
{
    for (const auto& child : dialog.children())
        if (dynamic_cast<ke::Menu*>(child.get()))
            return child->childByTag<ke::MenuItem>(tag);
    return nullptr;
}

// Direct children only, in child order, and subclasses of T match too. Tests that index the
// result, such as the two labels of a pair, depend on that order.
template <typename T> std::vector<T*> childrenOf(const ke::Node& node)
{
    std::vector<T*> found;
    for (const auto& child : node.children())
        if (auto* typed = dynamic_cast<T*>(child.get()))
            found.push_back(typed);
    return found;
}

// Matches any part of the picture name and returns the first hit, or null. A short fragment is
// thus enough to prove that a picture is absent.
ke::Sprite* spriteShowing(const ke::Node& node, std::string_view picture)
{
    for (ke::Sprite* sprite : childrenOf<ke::Sprite>(node))
        if (sprite->picture().find(picture) != std::string::npos)
            return sprite;
    return nullptr;
}
} // namespace

class DialogsTest : public KitTest
{
protected:
    // The owner is held twice, by the scene and by this fixture. Both references must go before it
    // can die, which the test of the vanished owner relies on.
    DialogsTest()
    {
        owner = ke::Node::make<Owner>();
        scene().addChild(owner);
    }

    // Centres the dialog on the 1280 by 720 screen, so positions inside it are offsets from (640,
    // 360): a button at (0, -107) is tapped at (640, 253). The returned pointer is borrowed and
    // lasts only as long as something, usually the owner, holds the dialog.
    template <typename D> D* open(std::shared_ptr<D> dialog, int tag, int z)
    {
        EXPECT_NE(dialog, nullptr);
        dialog->setPosition(640, 360);
        owner->addChild(dialog, z, tag);
        return dialog.get();
    }

    MessageDialog* message(DialogText text, NodeHandler<Owner> ok, NodeHandler<Owner> cancel)
    {
        return open(MessageDialog::create(std::move(text), owner.get(), ok, cancel), MessageDialogTag, kMessageDialogZ);
    }

    // A button of the screen below the dialogs, under the middle of the panel.
    int* addScreenButton()
    {
        auto menu = ke::Menu::create();
        auto button = ke::Node::make<ke::MenuItem>();
        // As large as the screen, so a tap that gets past a dialog is counted wherever it lands.
        button->setContentSize({1280, 720});
        button->setPosition(640, 360);
        button->setCallback([this](ke::Node*) { ++screenTaps; });
        menu->addItem(button);
        owner->addChild(menu);
        return &screenTaps;
    }

    std::shared_ptr<Owner> owner;
    int screenTaps = 0;
};

// ---- Message dialog -------------------------------------------------------------------------------------------------

TEST_F(DialogsTest, MessageButtonsFollowTheHandlersAndBackPrefersCancel)
{
    struct Case
    {
        NodeHandler<Owner> ok;
        NodeHandler<Owner> cancel;
        std::vector<Item> items;
        Heard onBack;
    };
    // Tag 1 is OK and tag 0 is Cancel. A lone OK moves to the middle, at x 0, while a lone Cancel
    // keeps the place it has in the pair, at x -82. Back reports Cancel when there is one, else
    // OK, else nothing.
    const Case cases[] = {
        {&Owner::OnOk, nullptr, {{1, {0, -107}}}, {"ok"}},
        {&Owner::OnOk, &Owner::OnCancel, {{0, {-82, -107}}, {1, {80, -107}}}, {"cancel"}},
        {nullptr, &Owner::OnCancel, {{0, {-82, -107}}}, {"cancel"}},
        {nullptr, nullptr, {}, {}},
    };
    for (const Case& c : cases)
    {
        owner->heard.clear();
        MessageDialog* dialog = message("Are you sure?", c.ok, c.cancel);
        run(1.0 / 60);
        EXPECT_EQ(itemsOf(*dialog), c.items);
        for (const Item& item : c.items)
            EXPECT_FLOAT_EQ(itemOf(*dialog, item.tag)->scale(), 1.12f);
        stage_->backPressed();
        EXPECT_EQ(owner->heard, c.onBack);
        EXPECT_EQ(clicks(), 0) << "the Back key plays no click";
        // Removed before the next round, so that one Back press meets one dialog and the list
        // holds that dialog's reports alone.
        owner->removeChild(dialog);
    }
}

TEST_F(DialogsTest, MessageSwallowsEveryTouchAndReportsTapsWithItselfUntilRemoved)
{
    addScreenButton();
    MessageDialog* dialog = message("Not enough golds.", &Owner::OnOk, &Owner::OnCancel);
    run(1.0 / 60);

    // Neither point is on a button: the first is near a corner of the screen, the second at the
    // middle of the panel. Both must be swallowed without a report.
    tap({20, 20});
    tap({640, 360});
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(owner->heard.empty());

    tapNode(*itemOf(*dialog, MessageDialog::kOkButton));
    tapNode(*itemOf(*dialog, MessageDialog::kOkButton));
    EXPECT_EQ(owner->heard, (Heard{"ok", "ok"})) << "the dialog never removes itself";
    EXPECT_EQ(owner->lastSender, dialog);
    EXPECT_EQ(clicks(), 2);

    // With effects off the handler must still run; only the click count stands still, at the 2 of
    // the earlier taps.
    kelvadore::SoundManager::sharedManager().SetSoundEffectsOn(false);
    tapNode(*itemOf(*dialog, MessageDialog::kCancelButton));
    EXPECT_EQ(owner->heard.back(), "cancel");
    EXPECT_EQ(clicks(), 2);

    // The usual handler removes the dialog inside its own callback.
    owner->removeOnOk = true;
    // The dialog is taken from its parent while its own tap is still being handled, so it must
    // survive until that call returns.
    tapNode(*itemOf(*dialog, MessageDialog::kOkButton));
    run(1.0 / 60);
    EXPECT_EQ(owner->childByTag(MessageDialogTag), nullptr);
    tap({640, 360});
    // Exactly one: the tap just made is the first to reach the screen, which also proves that the
    // earlier ones were not merely delayed.
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(DialogsTest, MessageWithoutButtonsHoldsTheScreenUntilTheCallerRemovesIt)
{
    addScreenButton();
    MessageDialog* dialog = message("Loading...", nullptr, nullptr);
    run(1.0 / 60);
    // This is where a lone OK would sit, 360 - 107 = 253. The same point is tapped again after the
    // removal, so the dialog alone makes the difference.
    tap({640, 253});
    stage_->backPressed();
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(owner->heard.empty());
    dialog->RemoveDialogFromTarget(owner.get());
    tap({640, 253});
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(DialogsTest, MessageButtonPicturesKeepTheLanguageOfTheirMaking)
{
    for (const bool korean : {true, false})
    {
        setKorean(korean);
        MessageDialog* dialog = message("?", &Owner::OnOk, &Owner::OnCancel);
        // Switched after the dialog is made but before its first frame. A picture chosen at
        // drawing time would come out in the wrong language.
        setKorean(!korean);
        run(1.0 / 60);
        const std::string ok = itemOf(*dialog, MessageDialog::kOkButton)->picture();
        const std::string cancel = itemOf(*dialog, MessageDialog::kCancelButton)->picture();
        EXPECT_EQ(ok, korean ? "message_dialog/btn_ok_kr_normal.png" : "message_dialog/btn_ok_normal.png");
        EXPECT_EQ(cancel, korean ? "message_dialog/btn_cancel_kr_normal.png" : "message_dialog/btn_cancel_normal.png");
        EXPECT_GT(itemOf(*dialog, MessageDialog::kOkButton)->contentSize().width, 0) << "the frame was found";
        owner->removeChild(dialog);
    }
}

TEST_F(DialogsTest, MessageTextsAreLaidOutByForm)
{
    MessageDialog* empty = message("", &Owner::OnOk, nullptr);
    MessageDialog* single = message("Not enough golds.", &Owner::OnOk, nullptr);
    // Six lines make the first text alone taller than 140, the cap on the height used to centre
    // the pair.
    const std::string tall = "line\nline\nline\nline\nline\nline";
    MessageDialog* pair =
        open(MessageDialog::create(tall, tall, owner.get(), &Owner::OnOk, nullptr), MessageDialogTag, 20);
    run(1.0 / 60);

    EXPECT_TRUE(childrenOf<ke::Label>(*empty).empty());
    EXPECT_NE(spriteShowing(*empty, "message_dialog/dialog_back.png"), nullptr);
    EXPECT_EQ(itemsOf(*empty).size(), 1u);

    const auto labels = childrenOf<ke::Label>(*single);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->dimensions(), (ke::Size{400, 400}));
    EXPECT_EQ(labels[0]->position(), (ke::Vec2{0, 22}));
    EXPECT_EQ(labels[0]->color(), (ke::Color3{251, 232, 135}));
    EXPECT_FLOAT_EQ(labels[0]->fontSize(), 25);

    const auto two = childrenOf<ke::Label>(*pair);
    ASSERT_EQ(two.size(), 2u);
    const float h1 = two[0]->contentSize().height;
    ASSERT_GT(h1, 140) << "the pair is taller than the cap";
    // The top is 12 plus half the height, and the height counts as 140 at most: 12 + 70 = 82. The
    // second text starts 2 below the end of the first, so a first text 150 high would put it at 82
    // - 150 - 2 = -70.
    EXPECT_FLOAT_EQ(two[0]->position().y, 12 + 70);
    EXPECT_FLOAT_EQ(two[1]->position().y, 12 + 70 - h1 - 2);
    EXPECT_EQ(two[0]->color(), (ke::Color3{226, 162, 9}));

    MessageDialog* sized = open(MessageDialog::create(31, "big", owner.get(), &Owner::OnOk, nullptr), 1, 20);
    run(1.0 / 60);
    EXPECT_FLOAT_EQ(childrenOf<ke::Label>(*sized)[0]->fontSize(), 31);
}

TEST_F(DialogsTest, ADialogWhoseOwnerIsGoneCallsNothing)
{
    // Hung on the scene and not on the owner, so that the dialog outlives the object its handlers
    // belong to.
    auto dialog = MessageDialog::create("?", owner.get(), &Owner::OnOk, nullptr);
    scene().addChild(dialog);
    run(1.0 / 60);
    std::weak_ptr<Owner> gone = owner;
    scene().removeChild(owner.get());
    owner.reset();
    run(1.0 / 60);
    // Proves that the dialog holds no owning reference to its target. Without this the taps below
    // would test a living owner.
    ASSERT_TRUE(gone.expired());
    // Nobody is left to record a call, so the test passes by getting through Back and the tap
    // without a crash.
    stage_->backPressed();
    tapNode(*itemOf(*dialog, MessageDialog::kOkButton));
}

// ---- Speech box -----------------------------------------------------------------------------------------------------

TEST_F(DialogsTest, SpeechBoxWithoutHandlerHasNoButtonAndIgnoresTapsAndBack)
{
    addScreenButton();
    // A null handler turns the speech box into a pure blocker: no button and no reports, yet taps
    // still don't reach the screen below.
    QuestDialog* box = open(QuestDialog::create("Loading", 94, owner.get(), nullptr), QuestDialogTag, kQuestDialogZ);
    run(1.0 / 60);
    EXPECT_TRUE(itemsOf(*box).empty());
    tap({640, 130});
    stage_->backPressed();
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(owner->heard.empty());
}

TEST_F(DialogsTest, SpeechBoxFiresOnceForEachTapAnywhereAndClicksOnlyOnItsButton)
{
    addScreenButton();
    QuestDialog* box =
        open(QuestDialog::create("Upgrade failed.", 4, owner.get(), &Owner::OnClose), QuestDialogTag, kQuestDialogZ);
    run(1.0 / 60);
    EXPECT_EQ(itemsOf(*box), (std::vector<Item>{{1, {-270, -297}}}));

    tap({1200, 700});
    EXPECT_EQ(owner->heard, (Heard{"close"}));
    EXPECT_EQ(clicks(), 0);

    tapNode(*itemOf(*box, QuestDialog::kNextButton));
    // One more report, not two: a tap on the button must not also count as a tap on the box around
    // it.
    EXPECT_EQ(owner->heard, (Heard{"close", "close"}));
    EXPECT_EQ(clicks(), 1);

    stage_->backPressed();
    EXPECT_EQ(owner->heard.size(), 3u);
    EXPECT_EQ(owner->lastSender, box);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(DialogsTest, SpeechBoxShowsAPictureOnlyForTheRouletteKeeper)
{
    // The three boxes are open together, hence the different tags. Only the face number differs in
    // a way that matters for the picture; the empty text of the third drops the label but keeps
    // the panel and the button.
    QuestDialog* keeper =
        open(QuestDialog::create("You won!", kRouletteKeeperFace, owner.get(), &Owner::OnClose), 1, 19);
    QuestDialog* plain = open(QuestDialog::create("Enchanted.", 94, owner.get(), &Owner::OnClose), 2, 19);
    QuestDialog* silent = open(QuestDialog::create("", 4, owner.get(), &Owner::OnClose), 3, 19);
    run(1.0 / 60);

    ke::Sprite* npc = spriteShowing(*keeper, "Images/roulette_npc.png");
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->position(), (ke::Vec2{250, -334}));
    EXPECT_FLOAT_EQ(npc->scale(), 1.4f);
    EXPECT_EQ(npc->anchorPoint(), (ke::Vec2{0.3f, 0}));
    EXPECT_EQ(spriteShowing(*plain, "roulette_npc"), nullptr);

    const auto labels = childrenOf<ke::Label>(*plain);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->position(), (ke::Vec2{-306, -143}));
    EXPECT_EQ(labels[0]->dimensions(), (ke::Size{495, 135}));
    EXPECT_EQ(labels[0]->color(), ke::kBlack);

    EXPECT_TRUE(childrenOf<ke::Label>(*silent).empty());
    EXPECT_NE(spriteShowing(*silent, "quest_dialog/quest_back.png"), nullptr);
    EXPECT_EQ(itemsOf(*silent).size(), 1u);
}

// ---- Story dialog ---------------------------------------------------------------------------------------------------

class StoryDialogTest : public DialogsTest
{
protected:
    // Opens a story dialog with fixed name and text, so tests vary only the side, handlers and
    // font size. A null ok or cancel means that this answer is not offered; with both null the
    // dialog is a plain line with a Next button.
    QuestMessageDialog* story(int side, NodeHandler<Owner> ok, NodeHandler<Owner> cancel, NodeHandler<Owner> close,
                              NodeHandler<Owner> skip, int fontSize = 25)
    {
        return open(QuestMessageDialog::create(fontSize, "Guide", "Choose wisely.", 3, side, owner.get(), ok, cancel,
                                               close, skip),
                    QuestDialogTag, kQuestDialogZ);
    }
};

TEST_F(StoryDialogTest, ButtonsArePlacedBySideAndByWhichAnswersExist)
{
    struct Case
    {
        int side;
        NodeHandler<Owner> ok;
        NodeHandler<Owner> cancel;
        std::vector<Item> items;
    };
    // Ten units in from the top-right corner, measured from the dialog's centre.
    const ke::Vec2 corner{640 - 10, 360 - 10};
    // Tags are 1 for Next, 2 for OK and 3 for Cancel. On side 0 answers fill from the left, at
    // -260 and then 130 further, so a lone answer of either kind takes -260. On sides 1 and 2 a
    // lone answer takes 260, and a pair ends there.
    const Case cases[] = {
        {0, nullptr, nullptr, {{1, {260, -205}}}},
        {0, &Owner::OnOk, &Owner::OnCancel, {{2, {-260, -205}}, {3, {-130, -205}}}},
        {0, &Owner::OnOk, nullptr, {{2, {-260, -205}}}},
        {0, nullptr, &Owner::OnCancel, {{3, {-260, -205}}}},
        {1, &Owner::OnOk, &Owner::OnCancel, {{2, {130, -205}}, {3, {260, -205}}}},
        {1, &Owner::OnOk, nullptr, {{2, {260, -205}}}},
        {2, nullptr, &Owner::OnCancel, {{3, {260, -205}}}},
    };
    for (const Case& c : cases)
    {
        QuestMessageDialog* dialog = story(c.side, c.ok, c.cancel, &Owner::OnClose, nullptr);
        run(1.0 / 60);
        EXPECT_EQ(itemsOf(*dialog), c.items) << "side " << c.side;
        owner->removeChild(dialog);
    }
    QuestMessageDialog* skipping = story(0, nullptr, nullptr, &Owner::OnClose, &Owner::OnSkip);
    run(1.0 / 60);
    ke::MenuItem* skip = itemOf(*skipping, QuestMessageDialog::kSkipButton);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->position(), corner);
    EXPECT_EQ(skip->anchorPoint(), (ke::Vec2{1, 1}));
    // The anchor (1, 1) makes the position the button's own top-right corner: 640 + 630 = 1270 and
    // 360 + 350 = 710.
    const ke::Rect box = skip->worldBox();
    EXPECT_NEAR(box.maxX(), 1270, 0.5) << "the top-right corner of the screen";
    EXPECT_NEAR(box.maxY(), 710, 0.5);
}

TEST_F(StoryDialogTest, AQuestionWaitsForItsAnswerAndSkipCannotPickOne)
{
    addScreenButton();
    QuestMessageDialog* dialog = story(0, &Owner::OnOk, &Owner::OnCancel, &Owner::OnClose, &Owner::OnSkip);
    run(1.0 / 60);
    tap({640, 600});
    EXPECT_TRUE(owner->heard.empty()) << "a tap outside the buttons";
    tapNode(*itemOf(*dialog, QuestMessageDialog::kSkipButton));
    EXPECT_TRUE(owner->heard.empty());
    EXPECT_EQ(clicks(), 0) << "skip does nothing at all";
    // Back leaves the question unanswered: it reports the close alone, with neither ok nor cancel
    // before it.
    stage_->backPressed();
    EXPECT_EQ(owner->heard, (Heard{"close"}));
    owner->heard.clear();

    tapNode(*itemOf(*dialog, QuestMessageDialog::kCancelButton));
    // One tap on an answer gives two reports, the answer first and then the close. A handler that
    // removes the dialog on close therefore has the answer already.
    EXPECT_EQ(owner->heard, (Heard{"cancel", "close"}));
    tapNode(*itemOf(*dialog, QuestMessageDialog::kOkButton));
    EXPECT_EQ(owner->heard, (Heard{"cancel", "close", "ok", "close"}));
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(owner->lastSender, dialog);
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(StoryDialogTest, SkipAnswersTheOnlyChoiceThenSkipsThenCloses)
{
    QuestMessageDialog* dialog = story(0, &Owner::OnOk, nullptr, &Owner::OnClose, &Owner::OnSkip);
    run(1.0 / 60);
    // A single answer still counts as a question, so a tap elsewhere does not close the dialog.
    tap({640, 600});
    EXPECT_TRUE(owner->heard.empty());
    tapNode(*itemOf(*dialog, QuestMessageDialog::kSkipButton));
    // Skip may act here because there is just one answer to give. The three reports come from one
    // tap, in this order and with one click.
    EXPECT_EQ(owner->heard, (Heard{"ok", "skip", "close"}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(StoryDialogTest, ALineWithoutQuestionClosesOnATapAnywhere)
{
    QuestMessageDialog* dialog = story(0, nullptr, nullptr, &Owner::OnClose, nullptr);
    run(1.0 / 60);
    tap({100, 650});
    EXPECT_EQ(owner->heard, (Heard{"close"}));
    EXPECT_EQ(clicks(), 0);
    tapNode(*itemOf(*dialog, QuestMessageDialog::kNextButton));
    EXPECT_EQ(owner->heard, (Heard{"close", "close"}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(StoryDialogTest, FontSizeBelowThreeMeansTheUsualSize)
{
    // Both sides of the limit are covered: 2 falls back to 25, while 3 is taken as it is.
    for (const auto& [given, used] : {std::pair{0, 25}, {1, 25}, {2, 25}, {3, 3}, {30, 30}})
    {
        QuestMessageDialog* dialog = story(0, nullptr, nullptr, &Owner::OnClose, nullptr, given);
        EXPECT_EQ(dialog->fontSize(), used) << given;
        owner->removeChild(dialog);
    }
    // The shorter form keeps the size and side it is given.
    auto shorter = QuestMessageDialog::create(30, "Guide", "Hello.", 3, 1, owner.get(), &Owner::OnClose);
    EXPECT_EQ(shorter->fontSize(), 30);
    EXPECT_EQ(shorter->side(), 1);
}

// Two dialogs report to the same owner, so the empty list speaks for both: neither the start of a
// touch nor its cancelling may fire a handler.
TEST_F(StoryDialogTest, ATouchTakenAwayBySystemIsNoTap)
{
    story(0, nullptr, nullptr, &Owner::OnClose, nullptr);
    QuestDialog* box = open(QuestDialog::create("Hi", 4, owner.get(), &Owner::OnClose), 1, 19);
    run(1.0 / 60);
    ASSERT_NE(box, nullptr);
    stage_->touchBegan(1, {640, 600});
    stage_->touches().cancelAll();
    EXPECT_TRUE(owner->heard.empty());
}

TEST_F(StoryDialogTest, TheSideMovesThePortraitNameAndLine)
{
    struct Case
    {
        int side;
        ke::Vec2 anchor;
        ke::Vec2 portrait;
        ke::Vec2 name;
        ke::Vec2 line;
    };
    // The portrait stands opposite the text and its anchor flips with the side: on side 1 its
    // right edge is at -255, on side 0 its left edge is at 255. The name and the line shift by 30
    // together, so the line stays 20 left of the name and 10 below it.
    for (const Case& c : {Case{1, {1, 0}, {-255, -264}, {-236, -58}, {-276, -68}},
                          Case{0, {0, 0}, {255, -264}, {-286, -58}, {-306, -68}}})
    {
        QuestMessageDialog* dialog = story(c.side, nullptr, nullptr, &Owner::OnClose, nullptr);
        run(1.0 / 60);
        ke::Sprite* portrait = spriteShowing(*dialog, "Images/story_char.png");
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->anchorPoint(), c.anchor);
        EXPECT_EQ(portrait->position(), c.portrait);
        const auto labels = childrenOf<ke::Label>(*dialog);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->string(), "Guide");
        EXPECT_EQ(labels[0]->position(), c.name);
        // The name has its own size, 27, although this dialog is made with 25 for its text.
        EXPECT_FLOAT_EQ(labels[0]->fontSize(), 27);
        EXPECT_EQ(labels[1]->position(), c.line);
        EXPECT_EQ(labels[1]->dimensions(), (ke::Size{590, 135}));
        owner->removeChild(dialog);
    }
}

TEST_F(StoryDialogTest, AnswerButtonsUseTheKoreanPicturesInKorean)
{
    setKorean(true);
    QuestMessageDialog* dialog = story(0, &Owner::OnOk, &Owner::OnCancel, &Owner::OnClose, nullptr);
    run(1.0 / 60);
    EXPECT_EQ(itemOf(*dialog, QuestMessageDialog::kOkButton)->picture(), "quest_dialog/btn_quest_ok_kr_normal.png");
    EXPECT_EQ(itemOf(*dialog, QuestMessageDialog::kCancelButton)->picture(),
              "quest_dialog/btn_quest_cancel_kr_normal.png");
}
