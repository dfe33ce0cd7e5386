// The driver's commands: each line reaches its command with its arguments, and a line that fits no command is
// answered with what was wrong.

#include "Tools/Drive/Commands.h"

#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Tests/Harness/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The session's callbacks write what reached them to log, so that a command's effects can be
// compared as text. The argument chooses the reply: the file unwritable.png, a scene other than
// 1002 and the text closed make their callbacks report failure.
class DriveCommandsTest : public EngineFixture
{
protected:
    DriveCommandsTest()
    {
        // A plain pointer; the fixture goes on owning the stage.
        session.stage = stage_.get();
        // std::to_string writes six decimals, so a sixtieth of a second is logged as "run
        // 0.016667". The expected entries go through the same call and match it exactly.
        session.run = [this](double seconds) { log.push_back("run " + std::to_string(seconds)); };
        session.drawFrame = [this] { log.emplace_back("draw"); };
        session.shot = [this](const std::string& path)
        {
            log.push_back("shot " + path);
            return path != "unwritable.png";
        };
        session.takeCalls = [] { return std::vector<std::vector<std::string>>{{"Vibrate", "100"}, {"ExitGame"}}; };
        session.background = [this] { log.emplace_back("background"); };
        session.foreground = [this] { log.emplace_back("foreground"); };
        session.scene = [this](int id)
        {
            log.push_back("scene " + std::to_string(id));
            return id == 1002;
        };
        session.type = [this](const std::string& text)
        {
            log.push_back("type [" + text + "]");
            return text != "closed";
        };
    }

    drive::Session session;
    std::vector<std::string> log;
};

TEST_F(DriveCommandsTest, EachLineReachesItsCommandOrSaysWhatIsWrong)
{
    // answer is the whole JSON reply, compared character for character; log lists the callbacks
    // expected, in order, and is empty where no logging callback should be reached.
    struct Case
    {
        const char* line;
        std::string answer;
        std::vector<std::string> log;
    };
    const std::string ok = R"({"ok":true})";
    const auto error = [](const std::string& text) { return R"({"ok":false,"error":")" + text + R"("})"; };
    const std::string sixtieth = "run " + std::to_string(1.0 / 60);
    // Command words are case-sensitive, and spaces before them are skipped. The text for type
    // loses its leading spaces but keeps inner and trailing ones, as in [Kim the hero ]. back and
    // foreground ignore a surplus word, while run and tap refuse it. run takes 0 but neither -1
    // nor 3601. A drag advances time in ten steps of a sixtieth of a second, and stats has a frame
    // drawn.
    const Case cases[] = {
        {"", error("empty command"), {}},
        {"   ", error("empty command"), {}},
        {"dance 1", error("unknown command: dance"), {}},
        {"RUN 1", error("unknown command: RUN"), {}},
        {"run 1.5", ok, {"run " + std::to_string(1.5)}},
        {"  run   0  ", ok, {"run " + std::to_string(0.0)}},
        {"run", error("usage: run SECONDS"), {}},
        {"run -1", error("usage: run SECONDS"), {}},
        {"run 3601", error("usage: run SECONDS"), {}},
        {"run soon", error("usage: run SECONDS"), {}},
        {"run 1 2", error("usage: run SECONDS"), {}},
        {"tap 10 20", ok, {}},
        {"tap 10", error("usage: tap X Y"), {}},
        {"tap 10 20 30", error("usage: tap X Y"), {}},
        {"drag 0 0 100 0", ok, std::vector<std::string>(10, sixtieth)},
        {"drag 0 0 100", error("usage: drag X1 Y1 X2 Y2"), {}},
        {"back", ok, {}},
        {"back now", ok, {}},
        {"press 5", error("no visible, enabled item with that tag"), {}},
        {"press", error("usage: press TAG"), {}},
        {"press five", error("usage: press TAG"), {}},
        {"type  Kim the hero ", ok, {"type [Kim the hero ]"}},
        {"type", ok, {"type []"}},
        {"type closed", error("no edit box is open"), {"type [closed]"}},
        {"background", ok, {"background"}},
        {"foreground 1", ok, {"foreground"}},
        {"scene 1002", ok, {"scene 1002"}},
        {"scene 7", error("usage: scene ID"), {"scene 7"}},
        {"scene", error("usage: scene ID"), {}},
        {"texts", R"({"ok":true,"texts":[]})", {}},
        {"tree", R"({"ok":true,"tree":null})", {}},
        {"calls", R"({"ok":true,"calls":[["Vibrate","100"],["ExitGame"]]})", {}},
        {"stats",
         R"({"ok":true,"drawCalls":0,"textureBytes":0,"nodes":0,"assertions":)" + std::to_string(ke::assertionCount()) +
             "}",
         {"draw"}},
        {"shot  my shot.png", ok, {"shot my shot.png"}},
        {"shot unwritable.png", error("cannot write unwritable.png"), {"shot unwritable.png"}},
        {"shot", error("usage: shot FILE"), {}},
    };
    for (const Case& c : cases)
    {
        // One session serves all the rows, so without this a row would also see the entries of the
        // rows before it.
        log.clear();
        EXPECT_EQ(drive::execute(session, c.line), c.answer) << c.line;
        EXPECT_EQ(log, c.log) << c.line;
    }
}

TEST_F(DriveCommandsTest, PressTapsTheItemWithTheTagAndCallsGoWithoutAHost)
{
    int pressed = 0;
    auto item = ke::Node::make<ke::MenuItem>();
    item->setContentSize({100, 40});
    item->setPosition(300, 200);
    item->setCallback([&](ke::Node*) { ++pressed; });
    auto menu = ke::Menu::create();
    // The last argument is the tag that press looks up.
    menu->addItem(item, 0, 5);
    scene().addChild(menu);
    run(1.0 / 60);

    EXPECT_EQ(drive::execute(session, "press 5"), R"({"ok":true})");
    EXPECT_EQ(pressed, 1);
    // Disabling the menu is enough to refuse the press, though the item itself was not touched;
    // the count staying at 1 shows that its callback was not reached.
    menu->setEnabled(false);
    EXPECT_EQ(drive::execute(session, "press 5"), R"({"ok":false,"error":"no visible, enabled item with that tag"})");
    EXPECT_EQ(pressed, 1);

    // Both callbacks may be empty: without takeCalls the list has no entries, and without type the
    // answer is the one for a closed edit box.
    session.takeCalls = nullptr;
    session.type = nullptr;
    EXPECT_EQ(drive::execute(session, "calls"), R"({"ok":true,"calls":[]})");
    EXPECT_EQ(drive::execute(session, "type Kim"), R"({"ok":false,"error":"no edit box is open"})");
}

} // namespace
