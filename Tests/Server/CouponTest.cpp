/*
 * Checks coupons at three levels: the coupon page with the fixture's table, the table's parser by
 * itself, and a LocalServer running on the packaged resources. The page tests redeem codes as
 * several players, compare database dumps around refusals and count the mails that accepted
 * coupons bring. The parser test feeds text straight to a CouponBook and needs no server. Validity
 * dates are tested by stepping the clock, so the order of redemptions and clock steps matters.
 */
#include "Server/Data/Coupons.h"
#include "Server/LocalServer.h"
#include "Tests/Server/ServicesFixture.h"

#include <unistd.h>

using namespace servertest;

using ServerCouponTest = ServicesFixture;

// Every answer of the coupon page, in the order the players meet them; a refusal changes nothing.
TEST_F(ServerCouponTest, EveryRefusalAndTheGiftsInTheMail)
{
    const Player a = join("guest-a");
    const Player b = join("guest-b");
    struct Case
    {
        std::string body;
        int result;
    };
    const auto coupon = [](const Player& p, const std::string& code) { return p.key() + "&coupon=" + urlEncode(code); };
    // The order counts, since each case meets what the earlier ones left behind. FIRSTONLY001 goes
    // to a, after which b and even a get 421: a coupon that is used up is reported before the
    // player's own earlier use, which would be 411.
    const Case cases[] = {
        {coupon(a, "everyone0001"), 100}, // the case of the letters does not matter
        {coupon(a, "EVERYONE0001"), 411},
        {coupon(b, "EVERYONE0001"), 100},
        {coupon(a, "FIRSTONLY001"), 100},
        {coupon(b, "FIRSTONLY001"), 421},
        {coupon(a, "FIRSTONLY001"), 421},
        {coupon(a, "SPRINGAAAA01"), 100},
        {coupon(a, "SPRINGBBBB02"), 411}, // another coupon of the same event
        {coupon(b, "SPRINGBBBB02"), 100},
        {coupon(a, "OLDCOUPON001"), 420},
        {coupon(a, "LATERCOUPON1"), 410},
        {coupon(a, "NOSUCHCOUPON"), 410},
        {coupon(a, "EVERYONE0001&coupon=X"), 410}, // the typed text is one value, whatever it holds
        {coupon(a, "쿠폰번호쿠폰번호"), 410},
        {a.key(), 400},
        {coupon(a, ""), 400},
        {coupon(a, std::string(65, 'A')), 400},
        {"useridx=" + std::to_string(a.idx) + "&guestidx=guest-b&coupon=EVERYONE0001", 401},
        {"useridx=99999&guestidx=guest-a&coupon=EVERYONE0001", 404},
    };
    for (const Case& c : cases)
    {
        // Taken anew for each case, because the accepted coupons in between do change the
        // database.
        const std::string before = dump();
        const Answer answer = post("/use_coupon.php", c.body);
        EXPECT_EQ(answer.result(), c.result) << c.body << " -> " << answer.body;
        if (c.result != 100)
        {
            EXPECT_EQ(dump(), before) << c.body;
        }
        else
        {
            EXPECT_TRUE(answer.json["event"].IsString());
            // Stays at 1 even after the welcome coupon, which brings four mails, so it tells that
            // mail is waiting and not how much.
            EXPECT_EQ(answer.user()["unreadMessage"].GetInt(), 1);
        }
    }
    const Answer welcome = redeem(join("guest-c"), "EVERYONE0001");
    EXPECT_EQ(welcome.json["event"].GetString(), std::string("환영 100%"));

    // a: welcome (4 mails), first (1), spring (1), and the welcome mail of a new player.
    EXPECT_EQ(mailList(a).json["PostList"].Size(), 7u);
    // b has one fewer than a, as FIRSTONLY001 was refused: four welcome mails, one for spring and
    // the new player's own.
    EXPECT_EQ(mailList(b).json["PostList"].Size(), 6u);

    // Days end at midnight UTC of their last day.
    clock_.advance((31 + 28) * 86400 - 1);
    // 59 days less one second after the start of 1 January is the last second of 28 February. A
    // new guest redeems on each side of midnight, so that an earlier use cannot turn the answer
    // into 411.
    EXPECT_EQ(redeem(join("guest-d"), "SPRINGAAAA01").result(), 100);
    clock_.advance(1);
    EXPECT_EQ(redeem(join("guest-e"), "SPRINGAAAA01").result(), 420);
}

// A server whose coupon table cannot be read plays on and says so for every coupon.
TEST_F(ServerCouponTest, WithoutItsTableEveryCouponIsUnreadable)
{
    // The table is replaced while the server is down, and SetUp then starts it again on a header
    // that lacks most columns.
    server_.stop();
    write("coupons.tsv", "code\tevent\n");
    SetUp();
    const Player player = join("guest-a");
    const std::string before = dump();
    EXPECT_EQ(redeem(player, "EVERYONE0001").result(), 422);
    EXPECT_EQ(dump(), before);
}

// Each bad row has one thing wrong with it, and the message has to name both the line and the
// matter.
TEST(CouponTableTest, ABadRowIsNamedByItsLine)
{
    const std::string header = "code\tevent\tname\tnamekr\tuses\tfrom\tuntil\tgold\tpockets\tabpotion\tpupotion\n";
    const std::string good = "GOODCOUPON01\te\tE\t이\teach\t2026-01-01\t2026-01-31\t1\t0\t0\t0\n";
    struct Case
    {
        std::string row;
        std::string says;
    };
    // The codes other than SHORT have 12 characters, the least allowed, so their length is not
    // what gets them refused. A dash leaves a date open. The last row has ten cells for eleven
    // columns.
    const Case cases[] = {
        {"SHORT\te\tE\t이\teach\t-\t-\t1\t0\t0\t0\n", "12 to 20"},
        {"GOODCOUPON01\te\tE\t이\teach\t-\t-\t1\t0\t0\t0\n", "twice"},
        {"OTHERCOUPON1\te\tE\t이\tsometimes\t-\t-\t1\t0\t0\t0\n", "uses"},
        {"OTHERCOUPON1\te\tE\t이\teach\t2026-02-30\t-\t1\t0\t0\t0\n", "from"},
        {"OTHERCOUPON1\te\tE\t이\teach\t2026-03-01\t2026-02-01\t1\t0\t0\t0\n", "before"},
        {"OTHERCOUPON1\te\tE\t이\teach\t-\t-\t0\t0\t0\t0\n", "nothing"},
        {"OTHERCOUPON1\te\tE\t이\teach\t-\t-\t-1\t0\t0\t0\n", "counts"},
        {"OTHERCOUPON1\t\tE\t이\teach\t-\t-\t1\t0\t0\t0\n", "event"},
        {"OTHERCOUPON1\te\tE\t이\teach\t-\t-\t1\t0\t0\n", "cells"},
    };
    for (const Case& c : cases)
    {
        kvs::CouponBook book;
        const auto problem = book.loadText("# comment\n" + header + good + c.row, "coupons.tsv");
        ASSERT_TRUE(problem) << c.row;
        EXPECT_NE(problem->find("coupons.tsv:4: "), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        // One bad row makes the whole book unreadable, although a good row came before it.
        EXPECT_FALSE(book.readable());
    }
    kvs::CouponBook book;
    // loadText returns a problem or nothing, so an empty result is the success here.
    ASSERT_FALSE(book.loadText(header + good, "coupons.tsv"));
    ASSERT_TRUE(book.find("goodcoupon01"));
    EXPECT_EQ(*book.find("GOODCOUPON01")->from, *kvs::dayStart("2026-01-01"));
    // The table gives the last valid day, 31 January, but the book keeps the start of the day
    // after it, the first moment at which the coupon no longer counts.
    EXPECT_EQ(*book.find("GOODCOUPON01")->until, *kvs::dayStart("2026-02-01"));
    EXPECT_EQ(*kvs::dayStart("2026-01-01"), 1767225600);
    EXPECT_EQ(*kvs::dayStart("2024-02-29"), 1709164800);
    // 2025 is no leap year, so the date has no day start, unlike 29 February 2024 above.
    EXPECT_FALSE(kvs::dayStart("2025-02-29"));
}

// The game's own server, on the packaged resources, knows the coupon that its README offers.
TEST(PackagedCouponTest, TheCouponToTryIsAcceptedByTheGamesOwnServer)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("kelvadore-PackagedCouponTest-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    TestClock clock;
    kvs::LocalServer server;
    ASSERT_EQ(server.start(folder, KELVADORE_TEST_RESOURCES, &clock, 1), "");
    const std::string address = server.address();
    httplib::Client client(address.substr(0, address.find(':')), std::stoi(address.substr(address.find(':') + 1)));
    const auto send = [&](const std::string& path, const std::string& body)
    {
        const auto response = client.Post(path, body, "application/x-www-form-urlencoded");
        // A failed request becomes a null document, which the IsObject checks below turn into a
        // test failure.
        return response ? decodeReply(response->body) : rapidjson::Document();
    };
    const auto login = send("/userinfo_v2.php", loginBody("guest-packaged"));
    ASSERT_TRUE(login.IsObject() && login.HasMember("UserData"));
    const int idx = login["UserData"]["useridx"].GetInt();
    const auto redeemed =
        send("/use_coupon.php", "useridx=" + std::to_string(idx) + "&guestidx=guest-packaged&coupon=KELVADOREWELCOME");
    ASSERT_TRUE(redeemed.IsObject());
    EXPECT_EQ(redeemed["result"].GetInt(), 100);
    // The five include the mail that every new player gets.
    EXPECT_EQ(send("/post_list.php", "useridx=" + std::to_string(idx))["PostList"].Size(), 5u);
    // The server has to stop before the folder it works in is removed.
    server.stop();
    std::filesystem::remove_all(folder);
}
