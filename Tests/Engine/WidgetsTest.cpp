#include "Engine/ClipNode.h"
#include "Engine/EditBox.h"
#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Engine/NineSlice.h"
#include "Engine/TableView.h"
#include "Tests/Harness/EngineFixture.h"

#include <gmock/gmock.h>

using namespace ke;
using ::testing::ElementsAre;

namespace
{

// A keyboard that the test types on.
struct Keyboard final : TextEntryHost
{
    void openEntry(TextEntryListener& l) override
    {
        listener = &l;
        ++opens;
    }
    void closeEntry() override { listener = nullptr; }
    TextEntryListener* listener = nullptr;
    int opens = 0;
};

class WidgetsTest : public EngineFixture
{
protected:
    WidgetsTest()
    {
        // The same stage as the fixture's, with a keyboard.
        stage_.reset();
        StageServices services;
        services.clock = &clock_;
        services.resources = folder_ / "resources";
        services.writable = folder_ / "data";
        services.audio = makeSilentAudio();
        services.http = std::make_unique<SilentTransport>();
        services.textEntry = &keyboard_;
        stage_ = std::make_unique<Stage>(std::move(services));
        std::filesystem::create_directories(folder_ / "resources/Fonts");
        std::filesystem::path font = std::filesystem::path(KELVADORE_TEST_RESOURCES) / kFont;
        if (!std::filesystem::exists(font))
            font = "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf";
        std::filesystem::copy_file(font, folder_ / "resources" / kFont);
        // A 30 x 30 frame at (10, 20) of a 64 x 64 sheet, never drawn here.
        stage_->frames().add(std::make_shared<SpriteFrame>(std::make_shared<Texture>(64, 64, "sheet"),
                                                           Rect(10, 20, 30, 30), "cell.png"));
    }
    ~WidgetsTest() override { stage_.reset(); }

    EditBoxPtr makeBox(Size size)
    {
        auto box = EditBox::create(size, NineSlice::createWithFrame("cell.png"));
        box->setFont(kFont, 24);
        return box;
    }

    static constexpr const char* kFont = "Fonts/AuctionGothic_Medium.ttf";

    void tap(Vec2 at)
    {
        stage_->touchBegan(1, at);
        stage_->touchEnded(1, at);
    }

    // A drag in equal steps, with a frame after each step unless the whole drag happens at once.
    void drag(Vec2 from, Vec2 step, int steps, bool framesBetween = true, int holdFrames = 0)
    {
        stage_->touchBegan(1, from);
        Vec2 at = from;
        for (int i = 0; i < steps; ++i)
        {
            at += step;
            stage_->touchMoved(1, at);
            if (framesBetween)
                run(1.0 / 60);
        }
        run(holdFrames / 60.0);
        stage_->touchEnded(1, at);
    }

    Keyboard keyboard_;
};

// A row with one button, as lists of mail and members have.
struct Row : TableViewCell
{
    MenuItem* button = nullptr;
};

struct Rows : TableViewSource
{
    size_t numberOfCells(TableView&) override { return count; }
    Size cellSize(TableView&, size_t) override { return {545, 70}; }
    TableViewCellPtr cellAtIndex(TableView& table, size_t index) override
    {
        auto row = table.dequeueCell<Row>();
        if (!row)
        {
            row = Node::make<Row>();
            ++made;
            auto item = Node::make<MenuItem>();
            item->setContentSize({100, 50});
            item->setPosition(480, 35);
            item->setCallback([this](Node* n) { pressed.push_back(static_cast<size_t>(n->tag())); });
            row->button = item.get();
            auto menu = Menu::create({item});
            menu->setPosition(0, 0);
            row->addChild(menu);
        }
        row->button->setTag(static_cast<int>(index));
        return row;
    }
    void cellTouched(TableView&, TableViewCell& cell) override { touched.push_back(cell.index()); }

    size_t count = 1000;
    int made = 0;
    std::vector<size_t> pressed;
    std::vector<size_t> touched;
};

// The table of the mail box: 545 x 500 at (100, 100), rows of 70, so at most nine rows show at once.
struct MailTable
{
    explicit MailTable(Node& scene)
    {
        table = TableView::create(&rows, {545, 500});
        table->setPosition(100, 100);
        scene.addChild(table);
        table->reloadData();
    }
    float top() const { return table->minOffset().y; }
    Rows rows;
    std::shared_ptr<TableView> table;
};

struct Recorder : EditBoxDelegate
{
    void editingBegan(EditBox&) override { log.push_back("began"); }
    void editingEnded(EditBox&) override { log.push_back("ended"); }
    void textChanged(EditBox&, const std::string& text) override { log.push_back("changed " + text); }
    void returnPressed(EditBox&) override { log.push_back("return"); }
    std::vector<std::string> log;
};

std::string textIn(const Node& node)
{
    if (!node.text().empty())
        return node.text();
    for (const auto& child : node.children())
        if (std::string t = textIn(*child); !t.empty())
            return t;
    return {};
}

} // namespace

TEST_F(WidgetsTest, ScrollingAThousandRowsKeepsOnlyTheRowsInViewAsNodes)
{
    MailTable mail(scene());
    TableView& table = *mail.table;
    // The first rows fill the window from its top.
    ASSERT_NE(table.cellAtIndex(0), nullptr);
    EXPECT_EQ(table.cellAtIndex(0)->worldBox(), Rect(100, 530, 545, 70));
    EXPECT_EQ(table.cellAtIndex(8), nullptr);

    size_t most = 0;
    for (float y = mail.top(); y <= 0; y += 23)
    {
        table.setContentOffset({0, y});
        most = std::max(most, table.container()->children().size());
        for (const auto& cell : table.cellsInView())
        {
            // Every row is where its index puts it, and it overlaps the window.
            const Rect box = cell->worldBox();
            EXPECT_FLOAT_EQ(box.maxY(), 600 + (y - mail.top()) - 70.f * static_cast<float>(cell->index()));
            EXPECT_TRUE(box.maxY() > 100 && box.minY() < 600);
        }
    }
    EXPECT_LE(most, 9u);
    EXPECT_LE(mail.rows.made, 10);
    EXPECT_NE(table.cellAtIndex(999), nullptr);
    EXPECT_EQ(table.cellAtIndex(0), nullptr);

    // The wheel moves the list under the pointer, by whole notches, and not past its ends.
    table.setContentOffset({0, mail.top()});
    EXPECT_TRUE(ScrollView::wheelAt({300, 300}, -2));
    EXPECT_FLOAT_EQ(table.contentOffset().y, mail.top() + 2 * ScrollView::kWheelStep);
    EXPECT_TRUE(ScrollView::wheelAt({300, 300}, 5));
    EXPECT_FLOAT_EQ(table.contentOffset().y, mail.top());
    EXPECT_FALSE(ScrollView::wheelAt({50, 50}, 1));
}

TEST_F(WidgetsTest, ARowsButtonFiresOnATapInsideTheWindowOnly)
{
    MailTable mail(scene());
    Rows& rows = mail.rows;
    // Row 0 spans y 530 to 600; its button is 100 x 50 about (580, 565).
    tap({580, 565});
    EXPECT_THAT(rows.pressed, ElementsAre(0u));
    EXPECT_THAT(rows.touched, ElementsAre(0u));

    // With the row half above the window, the part of the button outside it is dead; the part inside is not.
    mail.table->setContentOffset({0, mail.top() + 35});
    tap({580, 610});
    EXPECT_THAT(rows.pressed, ElementsAre(0u));
    tap({580, 590});
    EXPECT_THAT(rows.pressed, ElementsAre(0u, 0u));

    // A drag that starts on the button scrolls the list and presses nothing, slow or fast.
    drag({580, 590}, {0, 5}, 8);
    EXPECT_GT(mail.table->contentOffset().y, mail.top() + 35);
    drag({580, 545}, {0, -30}, 1, false);
    EXPECT_THAT(rows.pressed, ElementsAre(0u, 0u));
    EXPECT_THAT(rows.touched, ElementsAre(0u, 0u));

    // A movement within a few points is still a tap.
    mail.table->setContentOffset({0, mail.top()});
    stage_->touchBegan(1, {580, 565});
    stage_->touchMoved(1, {583, 569});
    stage_->touchEnded(1, {583, 569});
    EXPECT_THAT(rows.pressed, ElementsAre(0u, 0u, 0u));
}

TEST_F(WidgetsTest, ReloadingKeepsThePlaceInTheListAsFarAsItStillReaches)
{
    MailTable mail(scene());
    TableView& table = *mail.table;
    table.setContentOffset({0, mail.top() + 700}); // row 10 at the top of the window
    ASSERT_NE(table.cellAtIndex(10), nullptr);
    mail.rows.count = 900;
    table.reloadData();
    EXPECT_FLOAT_EQ(table.cellAtIndex(10)->worldBox().maxY(), 600);

    // Shorter than the place: the list ends at the bottom of the window.
    mail.rows.count = 12;
    table.reloadData();
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_FLOAT_EQ(table.cellAtIndex(11)->worldBox().minY(), 100);

    // Shorter than the window: the rows start at its top, and it does not scroll.
    mail.rows.count = 3;
    table.reloadData();
    EXPECT_EQ(table.cellsInView().size(), 3u);
    EXPECT_FLOAT_EQ(table.cellAtIndex(0)->worldBox().maxY(), 600);
    drag({300, 300}, {0, 30}, 4);
    run(3);
    EXPECT_FLOAT_EQ(table.cellAtIndex(0)->worldBox().maxY(), 600);
    EXPECT_LE(mail.rows.made, 10);
}

TEST_F(WidgetsTest, AReleasedDragGlidesSlowsAndComesToRestWithinTheEnds)
{
    // A 3000-high page in a 500-high window: offsets run from -2500 (top in view) to 0 (bottom in view).
    struct Case
    {
        const char* name;
        float start;
        float stepY; // finger movement per frame; up moves the page up
        int steps;
        bool framesBetween;
        int holdFrames;
        bool bounceable;
        enum
        {
            GlidesOn,
            RestsAtTop,
            RestsAtBottom,
            Stays
        } expect;
    };
    const Case cases[] = {
        {"a flick glides on", -2500, 20, 10, true, 0, true, Case::GlidesOn},
        {"pulled past the top springs back", -2500, -20, 10, true, 0, true, Case::RestsAtTop},
        {"a hard flick stops at the far end", -300, 60, 10, true, 0, true, Case::RestsAtBottom},
        {"a finger held still does not glide", -1500, 20, 10, true, 10, true, Case::Stays},
        {"a drag in no time does not glide", -1500, 20, 10, false, 0, true, Case::Stays},
        {"without bouncing it stops at the top", -2500, -20, 10, true, 0, false, Case::RestsAtTop},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto view = ScrollView::create({545, 500});
        view->setContainerSize({545, 3000});
        view->setBounceable(c.bounceable);
        view->setPosition(100, 100);
        scene().addChild(view);
        view->setContentOffset({0, c.start});

        drag({300, 300}, {0, c.stepY}, c.steps, c.framesBetween, c.holdFrames);
        const float released = view->contentOffset().y;
        if (!c.bounceable)
        {
            EXPECT_GE(released, -2500);
        }
        float last = released, lastStep = 1e9f;
        for (int frame = 0; frame < 300; ++frame)
        {
            run(1.0 / 60);
            const float at = view->contentOffset().y;
            // Inside the ends the glide only slows down.
            if (c.expect == Case::GlidesOn)
            {
                EXPECT_LE(std::abs(at - last), lastStep + 1e-3f);
                lastStep = std::abs(at - last);
            }
            last = at;
        }
        EXPECT_FALSE(view->isMoving());
        EXPECT_GE(last, -2500);
        EXPECT_LE(last, 0);
        switch (c.expect)
        {
        case Case::GlidesOn:
            EXPECT_GT(last, released + 100);
            break;
        case Case::RestsAtTop:
            EXPECT_EQ(last, -2500);
            break;
        case Case::RestsAtBottom:
            EXPECT_EQ(last, 0);
            break;
        case Case::Stays:
            EXPECT_EQ(last, released);
            break;
        }
        view->removeFromParent();
    }
}

TEST_F(WidgetsTest, AnEntryReportsItsTextOnlyWhenConfirmedAndBackOnlyCancelsIt)
{
    auto box = makeBox({300, 70});
    box->setPosition(640, 400);
    box->setPlaceholder("Coupon #");
    Recorder recorder;
    box->setDelegate(&recorder);
    scene().addChild(box);
    int backs = 0;
    auto screen = Node::make();
    scene().addChild(screen);
    stage_->backKey().add(screen.get(), [&] { ++backs; });

    // A tap opens the keyboard; Korean arrives as a composition, then as committed text.
    tap({640, 400});
    ASSERT_NE(keyboard_.listener, nullptr);
    keyboard_.listener->entryComposing("하");
    keyboard_.listener->entryComposing("한");
    EXPECT_EQ(box->typing(), "한");
    keyboard_.listener->entryInserted("한");
    keyboard_.listener->entryComposing("그");
    EXPECT_EQ(box->typing(), "한그");
    keyboard_.listener->entryInserted("글");
    EXPECT_EQ(box->string(), "");
    keyboard_.listener->entryConfirmed();
    EXPECT_THAT(recorder.log, ElementsAre("began", "changed 한글", "ended", "return"));
    EXPECT_EQ(box->string(), "한글");
    EXPECT_EQ(keyboard_.listener, nullptr);

    // Opened from code; Back cancels the entry, keeps the old text and goes nowhere else.
    recorder.log.clear();
    box->openEntry();
    keyboard_.listener->entryInserted("abc");
    stage_->backPressed();
    EXPECT_THAT(recorder.log, ElementsAre("began", "ended"));
    EXPECT_EQ(box->string(), "한글");
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(keyboard_.listener, nullptr);
    stage_->backPressed();
    EXPECT_EQ(backs, 1);

    // The keyboard dismissed by the player is a cancel too.
    recorder.log.clear();
    tap({640, 400});
    keyboard_.listener->entryCancelled();
    EXPECT_THAT(recorder.log, ElementsAre("began", "ended"));
}

TEST_F(WidgetsTest, TheLengthLimitCountsCharactersNotBytes)
{
    auto box = makeBox({300, 70});
    box->setMaxLength(5);
    scene().addChild(box);
    box->openEntry();
    keyboard_.listener->entryInserted("가나다라마바사");
    EXPECT_EQ(box->typing(), "가나다라마");
    // Full: a composition shows nothing more.
    keyboard_.listener->entryComposing("바");
    EXPECT_EQ(box->typing(), "가나다라마");
    // Deleting takes a whole character, never part of one.
    keyboard_.listener->entryDeletedBackward();
    keyboard_.listener->entryComposing("바");
    EXPECT_EQ(box->typing(), "가나다라바");
    keyboard_.listener->entryInserted("바a");
    keyboard_.listener->entryConfirmed();
    EXPECT_EQ(box->string(), "가나다라바");
    EXPECT_EQ(box->string().size(), 15u);

    // Mixed: five characters of any kind.
    box->setString("");
    box->openEntry();
    keyboard_.listener->entryInserted("ab한cdef");
    keyboard_.listener->entryConfirmed();
    EXPECT_EQ(box->string(), "ab한cd");
}

TEST_F(WidgetsTest, AnEntryMayBeOpenedAgainFromItsOwnReports)
{
    // A name must have more than two bytes; a shorter one opens the entry again at once.
    struct Insisting : EditBoxDelegate
    {
        void textChanged(EditBox& box, const std::string& text) override
        {
            if (text.size() <= 2)
                box.openEntry();
        }
    } insisting;
    auto box = makeBox({542, 60});
    box->setDelegate(&insisting);
    scene().addChild(box);
    box->openEntry();
    keyboard_.listener->entryInserted("ab");
    keyboard_.listener->entryConfirmed();
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(keyboard_.opens, 2);
    ASSERT_NE(keyboard_.listener, nullptr);
    keyboard_.listener->entryInserted("c");
    keyboard_.listener->entryConfirmed();
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->string(), "abc");
}

TEST_F(WidgetsTest, ABoxOffTheScreenShowsItsTypingInAStripAtTheTop)
{
    auto box = makeBox({542, 60});
    box->setPosition(0, -148);
    box->setPlaceholder("Nickname");
    scene().addChild(box);

    box->openEntry();
    Node* strip = box->entryStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->parent(), &scene());
    EXPECT_EQ(strip->worldBox().maxY(), 720);
    EXPECT_EQ(textIn(*strip), "Nickname");
    keyboard_.listener->entryComposing("김");
    EXPECT_EQ(textIn(*strip), "김");

    // Moved onto the screen, the box shows the typing itself.
    box->setPosition(640, 360);
    run(1.0 / 60);
    EXPECT_EQ(box->entryStrip(), nullptr);
    box->setVisible(false);
    run(1.0 / 60);
    EXPECT_NE(box->entryStrip(), nullptr);
    keyboard_.listener->entryConfirmed();
    EXPECT_EQ(box->entryStrip(), nullptr);

    // A box that leaves the scene while open closes the keyboard and takes its strip along.
    box->openEntry();
    ASSERT_NE(box->entryStrip(), nullptr);
    box->removeFromParent();
    EXPECT_EQ(keyboard_.listener, nullptr);
    EXPECT_FALSE(stage_->backKey().hasExclusive());
    for (const auto& child : scene().children())
        EXPECT_NE(child.get(), strip);
}

TEST_F(WidgetsTest, NineSliceKeepsItsCornersAndShrinksThemOnlyWhenTheyWouldOverlap)
{
    // The frame is 30 x 30 at (10, 20): borders of a third are 10.
    auto slice = NineSlice::createWithFrame("cell.png");
    slice->setContentSize({200, 100});
    auto pieces = slice->pieces();
    EXPECT_EQ(pieces[0].local, Rect(0, 90, 10, 10));   // top left
    EXPECT_EQ(pieces[0].source, Rect(10, 20, 10, 10)); // the frame's top-left corner
    EXPECT_EQ(pieces[4].local, Rect(10, 10, 180, 80)); // middle
    EXPECT_EQ(pieces[4].source, Rect(20, 30, 10, 10));
    EXPECT_EQ(pieces[8].local, Rect(190, 0, 10, 10)); // bottom right
    EXPECT_EQ(pieces[8].source, Rect(30, 40, 10, 10));

    slice->setInsets(Insets{4, 6, 12, 8});
    slice->setContentSize({5, 100});
    pieces = slice->pieces();
    EXPECT_EQ(pieces[3].local, Rect(0, 8, 2, 80));    // left edge, shrunk 4 : 6 into 5
    EXPECT_EQ(pieces[5].local, Rect(2, 8, 3, 80));    // right edge
    EXPECT_EQ(pieces[5].source, Rect(34, 32, 6, 10)); // still the whole border of the picture
    EXPECT_EQ(pieces[4].local.size.width, 0);

    // A missing frame is an empty picture and an assertion line, not a crash.
    const int before = assertionCount();
    EXPECT_TRUE(NineSlice::createWithFrame("missing.png")->empty());
    EXPECT_EQ(assertionCount(), before + 1);
}

TEST_F(WidgetsTest, AClipLiesWhereItsNodeIsAndStopsTouchesOutsideIt)
{
    auto holder = Node::make();
    holder->setPosition(100, 50);
    holder->setScale(2);
    scene().addChild(holder);
    auto clip = ClipNode::create(Rect(10, 10, 50, 20));
    holder->addChild(clip);
    EXPECT_EQ(clip->clipRectInWorld(), Rect(120, 70, 100, 40));

    // A button half inside the clip is pressable on that half only.
    int presses = 0;
    auto item = Node::make<MenuItem>();
    item->setContentSize({40, 20});
    item->setPosition(60, 20);
    item->setCallback([&](Node*) { ++presses; });
    auto menu = Menu::create({item});
    menu->setPosition(0, 0);
    clip->addChild(menu);
    tap({200, 90});
    EXPECT_EQ(presses, 1);
    tap({250, 90});
    EXPECT_EQ(presses, 1);
}
