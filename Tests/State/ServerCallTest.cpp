/*
 * Tests a server call from both ends: how ServerCall puts together its address and form body, how
 * it holds on to the object that will handle the reply, and how Reply sorts what comes back. Calls
 * are sent through the fixture's transport, which holds them until the test answers, so ownership
 * can be examined while a call is pending.
 */
#include "Classes/State/ServerCall.h"
#include "Classes/State/Reply.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "StateFixture.h"

using namespace statetest;

using ServerCallTest = StateTest;

namespace
{

// Sharing from this is what allows a call given a plain pointer to take part in owning the
// listener.
struct Listener : std::enable_shared_from_this<Listener>
{
    void OnDone(const ke::HttpResponse& response) { replies.push_back(response.body); }
    std::vector<std::string> replies;
};

struct ListeningNode : ke::Node
{
    // Records the tag where Listener records the body, so the test sees that each handler received
    // its own response.
    void OnDone(const ke::HttpResponse& response) { replies.push_back(response.tag); }
    std::vector<std::string> replies;
};

ke::HttpResponse response(bool succeeded, std::string body)
{
    ke::HttpResponse r;
    r.succeeded = succeeded;
    r.status = succeeded ? 200 : 0;
    r.body = std::move(body);
    return r;
}

} // namespace

TEST_F(ServerCallTest, BuildsTheFormBodyAndTheAddress)
{
    UserData& u = user();
    u.serverAddress = "game.example:8080";
    u.useridx = 42;
    host->client = 22;
    // Fields appear in the order they are added, and build() puts the user type and version last.
    // A bool is written as 1, 5,000,000,000 passes through without being cut to 32 bits, and the
    // name is percent-encoded byte by byte, so its & cannot start another field.
    const ServerCall call = ServerCall("/item_enchant.php", "enchant")
                                .player()
                                .guest()
                                .field("type", 3)
                                .field("abp", true)
                                .field("name", "김 & co")
                                .field("big", int64_t{5'000'000'000})
                                .build();
    EXPECT_EQ(call.url(), "http://game.example:8080/item_enchant.php");
    EXPECT_EQ(call.body(), "useridx=42&guestidx=guest-0001&type=3&abp=1&name=%ea%b9%80%20%26%20co&big=5000000000"
                           "&usertype=22&verm=3&vern=0&verb=1");

    // An address may carry the path that the pages sit under.
    for (const auto& [address, url] : {std::pair{"game.example:8080/realm2", "http://game.example:8080/realm2/a.php"},
                                       {"game.example/a/b-c_d.e~f/", "http://game.example/a/b-c_d.e~f/a.php"},
                                       {"[::1]:9000/r%20s", "http://[::1]:9000/r%20s/a.php"}})
    {
        u.serverAddress = address;
        // A slash at the end of the address is not doubled, and an escape such as %20 stays as
        // written.
        EXPECT_EQ(ServerCall("/a.php", "a").url(), url) << address;
    }
    // An address that would change the host, the scheme or the user part, or cut the page off, is not used.
    for (const char* address : {"", "/realm", "evil.example/x.php?", "h/x#y", "a@b", "h/u@evil.example", "h/a\\b",
                                "host name", "h/a b", "x\r\nHost: y", "h/a\tb", "h/a\x7f", "h#", "h/\xc3\xa9"})
    {
        u.serverAddress = address;
        EXPECT_EQ(ServerCall("/a.php", "a").url(), "") << address;
    }
    // The server address is still the last refused one from the loop, so this URL depends on at()
    // alone.
    EXPECT_EQ(ServerCall("/getServList_r.php", "list").at("[::1]:9000").url(), "http://[::1]:9000/getServList_r.php");
}

TEST_F(ServerCallTest, APendingCallKeepsItsTargetAliveUntilTheReply)
{
    user().serverAddress = "127.0.0.1:1";
    auto listener = std::make_shared<Listener>();
    std::weak_ptr<Listener> watch = listener;
    ServerCall("/a.php", "a").field("x", 1).send(listener.get(), &Listener::OnDone);
    auto node = ke::Node::make<ListeningNode>();
    std::weak_ptr<ListeningNode> watchNode = node;
    ServerCall("/b.php", "b").send(node.get(), &ListeningNode::OnDone);
    ASSERT_EQ(transport().held.size(), 2u);
    EXPECT_EQ(transport().held[0].request.body, "x=1");
    EXPECT_EQ(transport().held[0].request.tag, "a");

    // From here the pending calls are the only owners.
    listener.reset();
    node.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_FALSE(watchNode.expired());
    // Each handler sees its reply; after it the call lets go.
    {
        // These locks let the replies be read after the calls have let go. They must end with this
        // block, or the expiry checks below would fail.
        auto keepListener = watch.lock();
        auto keepNode = watchNode.lock();
        answer(200, "one");
        answer(200, "two");
        EXPECT_EQ(keepListener->replies, std::vector<std::string>{"one"});
        EXPECT_EQ(keepNode->replies, std::vector<std::string>{"b"});
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchNode.expired());

    // A target that nothing owns could be gone by the reply: nothing is sent.
    Listener unowned;
    // The listener sits on the stack with no shared owner, so the call cannot keep it alive. It
    // reports one assertion and sends nothing.
    const int assertions = ke::assertionCount();
    ServerCall("/c.php", "c").send(&unowned, &Listener::OnDone);
    EXPECT_EQ(ke::assertionCount(), assertions + 1);
    EXPECT_TRUE(transport().held.empty());
}

TEST_F(ServerCallTest, AReplyKnowsWhichKindOfFailureItWas)
{
    // The kind tells how far the reply got, and the result is a separate question. A failed
    // transfer wins over a good body. Any valid JSON counts as answered, even an array or a bare
    // number, but a result is taken only from an integer inside an object: "100" and 100.0 both
    // give kNoResult. Percent-encoded text is read when decoding is asked for and is not JSON
    // otherwise.
    const struct
    {
        bool succeeded;
        const char* body;
        bool decode;
        ReplyKind kind;
        int result;
    } cases[] = {
        {false, R"({"result":100})", true, ReplyKind::Transport, kNoResult},
        {true, "", true, ReplyKind::Empty, kNoResult},
        {true, "%zz", true, ReplyKind::NotDecodable, kNoResult},
        {true, "<html>", true, ReplyKind::NotJson, kNoResult},
        {true, "%7b%22result%22%3a110%7d", true, ReplyKind::Answered, 110},
        {true, "%7b%22result%22%3a110%7d", false, ReplyKind::NotJson, kNoResult},
        {true, R"({"result":"100"})", true, ReplyKind::Answered, kNoResult},
        {true, R"({"result":100.0})", true, ReplyKind::Answered, kNoResult},
        {true, "[100]", true, ReplyKind::Answered, kNoResult},
        {true, "100", true, ReplyKind::Answered, kNoResult},
        {true, R"({"result":100,"UserData":{}})", false, ReplyKind::Answered, kResultOk},
    };
    for (const auto& c : cases)
    {
        const auto r = response(c.succeeded, c.body);
        const Reply reply = c.decode ? Reply::decoded(r) : Reply::raw(r);
        EXPECT_EQ(reply.kind(), c.kind) << c.body;
        EXPECT_EQ(reply.result(), c.result) << c.body;
        // Only the last row carries UserData, and it is also the only one expecting kResultOk, so
        // the result can stand in for the document's presence.
        EXPECT_EQ(reply.object("UserData").exists(), c.result == kResultOk) << c.body;
    }
}
