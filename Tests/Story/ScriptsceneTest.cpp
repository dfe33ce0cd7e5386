/*
 * Checks the scripted story scene in two steps: first how a JSON document becomes a sheet of
 * indexed lines, then how a view plays that sheet on a headless stage. The playing tests put a
 * script into the writable or resource folder, or let the view ask the server, and start it
 * through play(). They then tap dialogs, type into the scripted text entry and answer held
 * requests by hand. Results are read from the dialogs under the view, the requests sent, the
 * player's data and the owner's counters. The last group follows the nickname from entry through
 * confirmation to the server's reply.
 */
#include "Classes/Story/ScriptsceneView.h"
#include "Protocol/UrlCoding.h"
#include "Tests/Story/StoryFixture.h"

#include <fstream>

using namespace storytest;

namespace
{

// A text that does not parse fails the test through EXPECT_TRUE but does not stop it, so the
// caller still gets a document back.
rapidjson::Document parse(std::string_view text)
{
    rapidjson::Document document;
    EXPECT_TRUE(protocol::parseJson(text, document)) << text;
    return document;
}

// A script document with a see-through layer and the given line objects.
std::string scriptOf(std::initializer_list<std::string_view> lines)
{
    // The four colour values differ from each other, so a mixed-up channel shows when the first
    // playing test reads back 10, 20, 30 and an opacity of 80.
    std::string text = R"({"colorR":10,"colorG":20,"colorB":30,"colorA":80,"Script":[)";
    bool first = true;
    for (std::string_view line : lines)
    {
        // The comma goes before each line but the first, as JSON allows none after the last. An
        // empty list gives "Script":[].
        if (!first)
            text += ",";
        first = false;
        text += line;
    }
    return text + "]}";
}

} // namespace

// ---- Reading a script ----------------------------------------------------------------------------------------

TEST(SceneScriptReading, LinesAreTakenByIndexAndKeysOnlyWithTheirOwnType)
{
    const auto document = parse(R"({
        "return_idx": 7, "colorR": 266, "colorG": "1", "colorB": -1, "colorA": 511,
        "Script": [
            {"line": 0, "command": "script", "icon": 4, "name": "Elin", "namekr": "엘린", "text": "Hi", "textkr": "안녕",
             "fontsize": 30, "direction": 1},
            {"line": 1, "command": "scriptleft", "icon": "4", "icon1": 6, "dir": 0, "posx": 5, "name": 12},
            {"line": 3, "command": "script", "icon": 2, "name": "First", "text": "kept", "fontsize": 28},
            {"line": 3, "command": "messagebox", "name": "Second"},
            {"line": 5, "command": "setflag", "icon": 2},
            {"line": 256, "command": "script"},
            {"line": -1, "command": "script"},
            {"line": "9", "command": "script"},
            {"command": "script"},
            "not a line"
        ]})");
    SceneScriptSheet sheet;
    ReadSceneScript(document, sheet);

    EXPECT_EQ(sheet.returnIdx, 7);
    // 266 is 256 + 10 and leaves 10, -1 has all bits set and leaves 255, and 511 is 256 + 255 and
    // leaves 255. Green is the string "1", not an integer, so it stays 0.
    EXPECT_EQ(sheet.color, (ke::Color4{10, 0, 255, 255})) << "the low 8 bits of each integer";
    EXPECT_EQ(sheet.highestLine, 5);

    const _SceneScript& greeting = sheet.lines[0];
    EXPECT_EQ(greeting.command, "script");
    EXPECT_EQ(greeting.icon, 4);
    EXPECT_EQ(greeting.namekr, "엘린");
    EXPECT_EQ(greeting.textkr, "안녕");
    EXPECT_EQ(greeting.fontsize, 30);
    EXPECT_EQ(greeting.direction, 1);

    const _SceneScript& left = sheet.lines[1];
    EXPECT_EQ(left.icon, 6) << "\"icon1\" stands in for an \"icon\" that is not an integer";
    EXPECT_EQ(left.direction, 0);
    EXPECT_EQ(left.posx, 5);
    // A number that is not given stays -1, which keeps it apart from a real 0. A name given as the
    // number 12 counts as not given and stays empty.
    EXPECT_EQ(left.posy, -1);
    EXPECT_EQ(left.name, "");
    EXPECT_EQ(SceneScriptFontSize(left), 25);

    // 2 and 4 are gaps between given lines and 6 lies past the last. 9 would be filled if the
    // string "9" were taken as an index, and 255 if -1 were cut down to a byte.
    for (int unused : {2, 4, 6, 9, 255})
        EXPECT_EQ(sheet.lines[static_cast<size_t>(unused)].command, "") << unused;

    // The repeated line: its numbers start afresh, the texts it lacks stay.
    const _SceneScript& repeated = sheet.lines[3];
    EXPECT_EQ(repeated.command, "messagebox");
    EXPECT_EQ(repeated.name, "Second");
    EXPECT_EQ(repeated.text, "kept");
    EXPECT_EQ(repeated.icon, -1);
    EXPECT_EQ(repeated.fontsize, -1);

    // Reading again starts from an empty sheet.
    ReadSceneScript(parse(R"({"Script": {"line": 0}})"), sheet);
    // "Script" is an object here, not an array, so no line is read. A highest line of 0 therefore
    // also stands for a sheet without lines, and only the empty command tells the two apart.
    EXPECT_EQ(sheet.highestLine, 0);
    EXPECT_EQ(sheet.lines[3].command, "");
    EXPECT_EQ(sheet.color, (ke::Color4{0, 0, 0, 0}));
}

// ---- Playing a script ----------------------------------------------------------------------------------------

class ScriptsceneTest : public StoryTest
{
protected:
    // Writes the copy that the view looks for first, replacing an earlier one of the same number.
    // The stream is a temporary, so the file is closed and complete before the next statement
    // plays it.
    void writeScript(int n, const std::string& text)
    {
        std::ofstream(writable_ / ("script_" + std::to_string(n) + ".json"), std::ios::binary) << text;
    }

    // The owner's convention (the main menu's): callbacks, tag 1016, z-order 99, then the script.
    ScriptsceneView* play(int n)
    {
        // The callbacks and the parent must be in place before startCutscene, because a script can
        // end inside that call and the owner then removes the view at once. The view is also
        // stored before the start, so the tests can still ask it things after it closed. An
        // earlier view that is still open is not removed here.
        auto made = ScriptsceneView::create();
        EXPECT_NE(made, nullptr);
        made->SetCloseCallback(owner.get(), &Owner::OnClose);
        made->SetChangedCallback(owner.get(), &Owner::OnChanged);
        made->setPosition(0, 0);
        owner->addChild(made, 99, 1016);
        view = made;
        made->startCutscene(n);
        return made.get();
    }

    // Asks the owner and not the member view, which stays set after the owner has removed the
    // scene.
    bool open() const { return owner->childByTag(1016) != nullptr; }

    // The story dialog drawn on top.
    QuestMessageDialog* story() const
    {
        // The last match in draw order wins. Null means that no story dialog is open.
        QuestMessageDialog* top = nullptr;
        for (ke::Node* child : view->drawOrder())
            if (auto* dialog = dynamic_cast<QuestMessageDialog*>(child))
                top = dialog;
        return top;
    }
    // Finds the nickname question and its notices by their tag, or null. The "messagebox" lines of
    // a script are quest dialogs instead and are not found here.
    MessageDialog* message() const { return view->childByTag<MessageDialog>(kScriptMessageDialogTag); }

    void nextLine()
    {
        // A failed ASSERT leaves only this helper and not the test that called it, so the tests
        // check story() again before they use it.
        ASSERT_NE(story(), nullptr);
        tap({640, 600});
    }

    // Types a name and answers the confirmation with OK.
    void saveName(const std::string& name)
    {
        // The steps depend on each other: the entry must be open to take the text, and the
        // accepted text opens the question that the OK tap answers. After this the request is out
        // and the view waits for answer().
        ASSERT_TRUE(entry.isOpen());
        ASSERT_TRUE(entry.type(name));
        ASSERT_NE(message(), nullptr);
        tapButton(*message(), MessageDialog::kOkButton);
    }

    // A second owner beside the screen: it keeps a closed view alive for the checks. A test that
    // wants the view destroyed must reset it too.
    std::shared_ptr<ScriptsceneView> view;
};

// Follows one script from its first line to its close: two story lines that each wait for a tap,
// then a flag that needs none.
TEST_F(ScriptsceneTest, LinesShowInTheirOrderWithTheirSideAndSetflagMovesTheTutorialOn)
{
    writeScript(2, scriptOf({
                       R"({"line":0,"command":"script","icon":1,"name":"Elin","namekr":"엘린","text":"Welcome.",
                           "textkr":"어서 와요.","fontsize":2})",
                       R"({"line":1,"command":"scriptleft","icon":2,"name":"Brannoc","text":"Go!","fontsize":30})",
                       R"({"line":5,"command":"setflag","icon":3})",
                   }));
    // Starts at a step other than the 3 that the flag sets, so the change can be seen.
    user().tutorial_mode = 1;
    play(2);
    EXPECT_EQ(view->color(), (ke::Color3{10, 20, 30}));
    EXPECT_EQ(view->opacity(), 80);

    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->name(), "Elin");
    EXPECT_EQ(story()->message(), "Welcome.");
    // "script" gives side 0 and "scriptleft" side 1. The font size 2 of this line is too small to
    // use and becomes 25, while the 30 of the next line is kept.
    EXPECT_EQ(story()->side(), 0);
    EXPECT_EQ(story()->fontSize(), 25);
    EXPECT_EQ(story()->portrait(), 1);
    EXPECT_EQ(story()->tag(), QuestDialogTag);
    EXPECT_EQ(story()->position(), (ke::Vec2{640, 360}));
    EXPECT_EQ(requests(), 0u);

    nextLine();
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->message(), "Go!");
    EXPECT_EQ(story()->side(), 1);
    EXPECT_EQ(story()->fontSize(), 30);
    EXPECT_EQ(countOf<QuestMessageDialog>(*view), 1) << "the dialog before was removed";
    EXPECT_EQ(owner->closed, 0);

    // Lines 2 to 4 were never given; line 5 is the last.
    nextLine();
    // The icon of a setflag line is its flag: 3 becomes the tutorial step and is sent as both flag
    // and key.
    EXPECT_EQ(user().tutorial_mode, 3);
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(request().url, "http://127.0.0.1:8080/setflag.php");
    EXPECT_EQ(request().tag, "show Cutscene");
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&flag=3&key=3");
    // The request has not been answered yet, so the scene does not wait for the reply to a flag
    // before it closes.
    EXPECT_EQ(owner->closed, 1);
    EXPECT_FALSE(open());
    // Both taps fell on the owner's full-screen button as well, and the dialogs kept them from it.
    EXPECT_EQ(screenTaps, 0);
    EXPECT_EQ(owner->changed, 0) << "the scripted scene never reports changed data";
}

TEST_F(ScriptsceneTest, KoreanLinesUseTheirKoreanNameAndText)
{
    // The line has texts in both languages, so a wrong choice shows up as "Elin" or "Hi".
    setKorean(true);
    writeScript(
        2, scriptOf({R"({"line":0,"command":"script","name":"Elin","namekr":"엘린","text":"Hi","textkr":"안녕"})"}));
    play(2);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->name(), "엘린");
    EXPECT_EQ(story()->message(), "안녕");
}

TEST_F(ScriptsceneTest, SkippingPassesOverStoryLinesButNotMessagesFlagsOrTheName)
{
    writeScript(4, scriptOf({
                       R"({"line":0,"command":"script","text":"first"})",
                       R"({"line":1,"command":"script","text":"skipped"})",
                       R"({"line":2,"command":"messagebox","text":"notice one"})",
                       R"({"line":3,"command":"setflag","icon":7})",
                       R"({"line":4,"command":"scriptleft","text":"skipped too"})",
                       R"({"line":5,"command":"messageboxleft","text":"notice two"})",
                       R"({"line":6,"command":"inputname"})",
                   }));
    user().tutorial_mode = 2;
    play(4);
    ASSERT_NE(story(), nullptr);
    tapButton(*story(), QuestMessageDialog::kSkipButton);
    EXPECT_TRUE(view->isSkipping());

    std::vector<std::string> shown;
    // Messages do not halt a skipped script, so both are open at the same time and all quest
    // dialogs are collected, not just the top one. The dialog that was skipped must be gone.
    for (ke::Node* child : view->drawOrder())
        if (auto* dialog = dynamic_cast<QuestMessageDialog*>(child))
            shown.push_back(dialog->message() + "/" + std::to_string(dialog->side()));
    EXPECT_EQ(shown, (std::vector<std::string>{"notice one/0", "notice two/1"}));
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&flag=7&key=7");
    // The flag is sent to the server all the same; just the local step stays as it was.
    EXPECT_EQ(user().tutorial_mode, 2) << "flag 7 is no tutorial step";
    EXPECT_EQ(view->currentLine(), 6);
    EXPECT_TRUE(entry.isOpen());
    EXPECT_EQ(owner->closed, 0);
}

// A copy that exists but gives no lines ends the scene. It does not lead to a request to the
// server, as a script without any copy does.
TEST_F(ScriptsceneTest, AScriptThatCannotBeReadClosesAtOnce)
{
    struct Case
    {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"not JSON", "{\"Script\":["},
        {"an empty file", ""},
        {"an empty Script", R"({"Script":[]})"},
        {"no Script", R"({"colorA":200})"},
        {"Script of another type", R"({"Script":{"line":0,"command":"script"}})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The owner counts over the whole test, so each case compares with the count before it.
        const int closed = owner->closed;
        writeScript(3, c.file);
        play(3);
        EXPECT_EQ(owner->closed, closed + 1);
        EXPECT_FALSE(open());
        EXPECT_EQ(requests(), 0u);
    }
}

TEST_F(ScriptsceneTest, ADownloadedCopyComesBeforeThePackagedOne)
{
    // At first the packaged copy is the only one. The second play has both copies under the same
    // number, so the text shown tells which one was read.
    std::ofstream(resources_ / "script" / "script_5.json")
        << scriptOf({R"({"line":0,"command":"script","text":"packaged"})"});
    play(5);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->message(), "packaged");

    writeScript(5, scriptOf({R"({"line":0,"command":"script","text":"downloaded"})"}));
    play(5);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->message(), "downloaded");
    EXPECT_EQ(requests(), 0u);
}

TEST_F(ScriptsceneTest, AScriptWithoutAnyCopyComesFromTheServer)
{
    // Number 77 is in neither folder, so the view sends a request and shows nothing until the
    // reply comes.
    play(77);
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(request().url, "http://127.0.0.1:8080/show_cutscene.php");
    EXPECT_EQ(request().tag, "show Cutscene");
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&cutscene=77");
    EXPECT_EQ(story(), nullptr);

    // The body is percent-decoded, and is the script itself.
    answer(200, protocol::urlEncode(scriptOf({R"({"line":0,"command":"script","text":"100% ready"})"})));
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->message(), "100% ready");
    EXPECT_FALSE(std::filesystem::exists(writable_ / "script_77.json")) << "nothing is stored";

    // A server error, an empty body, a broken escape and JSON that is cut off each close the scene
    // once. As the good reply was not stored, playing 77 again asks the server again.
    for (const auto& [status, body] :
         std::vector<std::pair<long, std::string>>{{500, ""}, {200, ""}, {200, "%zz"}, {200, "{\"Script\":"}})
    {
        SCOPED_TRACE(body);
        const int closed = owner->closed;
        play(77);
        answer(status, body);
        EXPECT_EQ(owner->closed, closed + 1);
    }
}

TEST_F(ScriptsceneTest, TheViewHoldsTheScreenBelowWhileTheScriptRuns)
{
    writeScript(2, scriptOf({R"({"line":0,"command":"inputname"})"}));
    user().username = "Hero";
    play(2);
    // The name line is passed over, and as it is the last line the script ends inside play().
    EXPECT_EQ(owner->closed, 1) << "a player with a name is not asked for one";

    // "NoName" is the value that marks a player who still has to choose a name.
    user().username = "NoName";
    writeScript(2, scriptOf({R"({"line":0,"command":"inputname"})", R"({"line":1,"command":"script","text":"ok"})"}));
    play(2);
    EXPECT_TRUE(view->isAskingName());
    // No dialog lies at this point, just the owner's full-screen button below. The view itself has
    // to hold the touch back.
    tap({100, 100});
    EXPECT_EQ(screenTaps, 0);
}

// ---- The nickname ------------------------------------------------------------------------------------------------

TEST_F(ScriptsceneTest, ANewPlayerCannotLeaveTheNameEntryWithoutAName)
{
    setKorean(true);
    writeScript(2,
                scriptOf({R"({"line":0,"command":"inputname"})", R"({"line":1,"command":"script","text":"after"})"}));
    play(2);
    ke::EditBox* box = view->nameBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag(), kScriptNameBoxTag);
    EXPECT_EQ(box->position(), (ke::Vec2{640, 360}));
    EXPECT_EQ(box->placeholder(), "닉네임 필수 - 이곳을 터치해서 입력해주세요.");
    EXPECT_EQ(box->maxLength(), 50);
    EXPECT_EQ(box->returnKey(), ke::ReturnKey::Done);
    EXPECT_TRUE(entry.isOpen());

    // Dismissing the keyboard, or a touch on the screen, opens it again.
    entry.cancel();
    EXPECT_TRUE(entry.isOpen());
    box->cancelEntry();
    EXPECT_TRUE(entry.isOpen());
    EXPECT_EQ(screenTaps, 0);

    // Two bytes are not a name; one Korean syllable is three.
    entry.type("ab");
    EXPECT_TRUE(entry.isOpen());
    EXPECT_EQ(message(), nullptr);
    // The refused "ab" is still in the entry. Without the two deletions the next text would be
    // "ab홍".
    entry.deleteBackward();
    entry.deleteBackward();
    entry.type("홍");
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->message(), "홍\n로 닉네임을 정하시겠습니까?");
    EXPECT_EQ(message()->position(), (ke::Vec2{640, 360}));
    EXPECT_EQ(message()->z(), 100);
    EXPECT_FALSE(entry.isOpen());
    // While the question is open the box is parked outside the 1280 by 720 screen. Cancel brings
    // it back to the middle.
    EXPECT_EQ(box->position(), (ke::Vec2{0, -148}));
    EXPECT_TRUE(view->isBusy());
    tap({100, 100});
    EXPECT_FALSE(entry.isOpen()) << "while the question is open the touch is the dialog's";

    // Cancel asks again with an empty box.
    tapButton(*message(), MessageDialog::kCancelButton);
    EXPECT_EQ(message(), nullptr);
    EXPECT_FALSE(view->isBusy());
    EXPECT_TRUE(entry.isOpen());
    EXPECT_EQ(box->string(), "");
    EXPECT_EQ(box->position(), (ke::Vec2{640, 360}));

    // The blank, the percent sign and the ampersand would break the form body if the name were
    // sent as typed, so the expected body has it encoded.
    saveName("노바 %&");
    EXPECT_EQ(message(), nullptr);
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(request().url, "http://127.0.0.1:8080/option_save_name.php");
    EXPECT_EQ(request().tag, "changepush");
    EXPECT_EQ(request().body, "useridx=42&guestidx=guest-0001&name=" + protocol::urlEncode("노바 %&"));
    EXPECT_TRUE(view->isBusy()) << "the script waits for the reply";
    EXPECT_EQ(story(), nullptr);
}

TEST_F(ScriptsceneTest, TheNameReplyDecidesBetweenGoingOnAndAskingAgain)
{
    enum After
    {
        GoesOn,
        AsksAgain,
        ReopensAtOnce,
    };
    struct Case
    {
        long status;
        std::string body;
        std::string message; // shown 0.5 s after the reply, when not empty
        After after;
        std::string name;
    };
    // 100 accepts the name. 800 and 870 refuse any change, so the script goes on with the old
    // name, while 880 and 890 refuse just this name and ask for another. A failed or unreadable
    // reply also lets the player go on. A reply that is valid JSON but has no known integer
    // result, such as the string "100", opens the entry again without a message.
    const Case cases[] = {
        {200, R"({"result":100})", "", GoesOn, "Nova"},
        {200, R"({"result":800})", "You can't change name.", GoesOn, "NoName"},
        {200, R"({"result":870})", "You can't change name more.", GoesOn, "NoName"},
        {200, R"({"result":880})", "You can't use this name.\nPlease use other name.", AsksAgain, "NoName"},
        {200, R"({"result":890})", "This name was already exist.\nPlease use other name.", AsksAgain, "NoName"},
        {500, "", "An Error occured.\nplease retry again", GoesOn, "NoName"},
        {200, "", "An Error occured.\nplease retry again", GoesOn, "NoName"},
        {200, "{\"result\":", "An Error occured.\nplease retry again", GoesOn, "NoName"},
        {200, R"({"result":"100"})", "", ReopensAtOnce, "NoName"},
        {200, R"({"ok":1})", "", ReopensAtOnce, "NoName"},
        {200, R"({"result":555})", "", ReopensAtOnce, "NoName"},
    };
    writeScript(2,
                scriptOf({R"({"line":0,"command":"inputname"})", R"({"line":1,"command":"script","text":"after"})"}));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        // A case before may have saved "Nova", and a player with a name would not be asked again.
        user().username = "NoName";
        transport_->held.clear();
        play(2);
        saveName("Nova");
        answer(c.status, c.body);
        EXPECT_EQ(user().username, c.name);
        if (!c.message.empty())
        {
            // 0.4 s lies before the half second and 0.4 + 0.2 = 0.6 s after it, so the two checks
            // enclose the delay.
            run(0.4);
            EXPECT_EQ(message(), nullptr) << "the message waits half a second";
            run(0.2);
            ASSERT_NE(message(), nullptr);
            EXPECT_EQ(message()->message(), c.message);
            // The notice can just be confirmed. What follows depends on the reply, not on a choice
            // of the player.
            EXPECT_EQ(message()->buttons()->childByTag(MessageDialog::kCancelButton), nullptr);
            tapButton(*message(), MessageDialog::kOkButton);
        }
        EXPECT_EQ(message(), nullptr);
        switch (c.after)
        {
        case GoesOn:
            ASSERT_NE(story(), nullptr);
            EXPECT_EQ(story()->message(), "after");
            EXPECT_FALSE(view->isBusy());
            EXPECT_FALSE(entry.isOpen());
            break;
        case AsksAgain:
            EXPECT_EQ(story(), nullptr);
            EXPECT_TRUE(entry.isOpen());
            EXPECT_EQ(view->nameBox()->string(), "");
            EXPECT_FALSE(view->isBusy());
            break;
        case ReopensAtOnce:
            EXPECT_EQ(story(), nullptr);
            EXPECT_TRUE(entry.isOpen());
            EXPECT_TRUE(view->isBusy()) << "busy until the next question is answered";
            break;
        }
        EXPECT_EQ(owner->closed, 0);
        // The cases leave the view open, so it is removed by hand before the next one is played.
        owner->removeChild(view.get());
        EXPECT_FALSE(entry.isOpen()) << "the entry leaves with its view";
    }
}

TEST_F(ScriptsceneTest, AScriptThatEndsAtTheNameClosesOnceTheNameIsSaved)
{
    writeScript(2, scriptOf({R"({"line":0,"command":"inputname"})"}));
    play(2);
    saveName("Nova");
    // Unlike a flag, a name holds the script until its reply, even when no line follows.
    EXPECT_EQ(owner->closed, 0);
    answer(200, R"({"result":100})");
    EXPECT_EQ(user().username, "Nova");
    EXPECT_EQ(owner->closed, 1);
    EXPECT_FALSE(open());
}

TEST_F(ScriptsceneTest, ANameReplyForAViewThatIsGoneOnlyKeepsTheName)
{
    writeScript(2,
                scriptOf({R"({"line":0,"command":"inputname"})", R"({"line":1,"command":"script","text":"after"})"}));
    // The refusal comes first and the acceptance last, because the name checked after the loop is
    // the one the last reply left.
    for (const char* reply : {R"({"result":890})", R"({"result":100})"})
    {
        SCOPED_TRACE(reply);
        user().username = "NoName";
        play(2);
        saveName("Nova");
        // The screen goes away with the view while the request is out.
        std::weak_ptr<ScriptsceneView> gone = view;
        owner->removeChild(view.get());
        // The owner and the fixture have now both let go of the view. Whether the pending request
        // still holds it is left open, so its end is checked after the reply.
        view.reset();
        run(0.1);
        answer(200, reply);
        // Runs past the half second after which a refusal would show its message, so a late step
        // on the removed view would show up here.
        run(1);
        EXPECT_TRUE(gone.expired()) << "nothing keeps the view once its reply is handled";
        EXPECT_EQ(owner->closed, 0);
        EXPECT_FALSE(entry.isOpen());
    }
    EXPECT_EQ(user().username, "Nova");
}
