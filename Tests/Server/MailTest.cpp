#include "Tests/Server/ServicesFixture.h"

using namespace servertest;

using ServerMailTest = ServicesFixture;

// The welcome mail pays its player once; nobody else can take it, one by one or all at once.
TEST_F(ServerMailTest, AMailPaysOnceAndOnlyToItsOwner)
{
    const Player owner = join("guest-a");
    const Player other = join("guest-b");
    const Answer list = mailList(owner);
    ASSERT_EQ(list.result(), 100) << list.body;
    ASSERT_EQ(list.json["PostList"].Size(), 1u);
    const auto& welcome = list.json["PostList"][0];
    EXPECT_EQ(welcome["sender"].GetString(), std::string("Kelvadore"));
    EXPECT_EQ(*protocol::urlDecode(welcome["msgkr"].GetString()), "환영합니다, 영웅님! 첫걸음을 위한 골드를 드립니다.");
    EXPECT_EQ(welcome["item_type"].GetInt(), 1);
    EXPECT_EQ(welcome["item_count"].GetInt(), 50000);
    const std::string id = std::to_string(welcome["id"].GetInt());

    const Purse ownerBefore = purse(owner), otherBefore = purse(other);
    const std::string before = dump();
    EXPECT_EQ(receive(other, id).result(), 404);
    EXPECT_EQ(dump(), before);
    // The other's "all" takes only their own welcome.
    EXPECT_EQ(receive(other, "all").result(), 100);
    EXPECT_EQ(purse(other).coin, otherBefore.coin + 50000);

    const Answer taken = receive(owner, id);
    ASSERT_EQ(taken.result(), 100) << taken.body;
    EXPECT_EQ(taken.json["coin"].GetInt(), ownerBefore.coin + 50000);
    EXPECT_EQ(taken.json["ticket"].GetInt(), 0);
    EXPECT_EQ(taken.json["abpotion"].GetInt(), ownerBefore.abpotion);
    EXPECT_EQ(receive(owner, id).result(), 404);
    EXPECT_EQ(receive(owner, "all").result(), 100);
    EXPECT_EQ(purse(owner).coin, ownerBefore.coin + 50000);
    EXPECT_EQ(mailList(owner).json["PostList"].Size(), 0u);
    EXPECT_EQ(login(owner.guest, owner.idx).user()["unreadMessage"].GetInt(), 0);

    for (const std::string& body : {std::string("useridx=") + std::to_string(owner.idx), owner.number() + "&postidx=",
                                    owner.number() + "&postidx=x", owner.number() + "&postidx=0"})
        EXPECT_EQ(post("/post_receive_item.php", body).result(), 400) << body;
    EXPECT_EQ(post("/post_receive_item.php", "useridx=99999&postidx=all").result(), 404);
    EXPECT_EQ(post("/post_list.php", "useridx=99999").result(), 404);
    EXPECT_EQ(post("/post_list.php", "useridx=-1").result(), 400);
}

// Mail waits three days to the second, then is gone unpaid; every kind pays into its own count.
TEST_F(ServerMailTest, MailWaitsThreeDaysAndEachKindPaysItsCount)
{
    const Player player = join("guest-a");
    clock_.advance(3 * 86400 - 1);
    ASSERT_EQ(mailList(player).json["PostList"].Size(), 1u);
    clock_.advance(1);
    EXPECT_EQ(mailList(player).json["PostList"].Size(), 0u);
    EXPECT_EQ(login(player.guest, player.idx).user()["unreadMessage"].GetInt(), 0);
    const Purse before = purse(player);
    EXPECT_EQ(receive(player, "all").result(), 100);
    EXPECT_EQ(purse(player), before);

    // The coupon for everyone sends gold, pockets and both potions, one mail each.
    ASSERT_EQ(redeem(player, "EVERYONE0001").result(), 100);
    const Answer list = mailList(player);
    ASSERT_EQ(list.json["PostList"].Size(), 4u);
    // A "%" in a message comes through the client's decoding of it.
    EXPECT_EQ(*protocol::urlDecode(list.json["PostList"][0]["msg"].GetString()), "Coupon: Welcome 100% sure");
    const std::string first = std::to_string(list.json["PostList"][0]["id"].GetInt());
    ASSERT_EQ(receive(player, first).result(), 100);
    const Answer rest = receive(player, "all");
    EXPECT_EQ(purse(player), (Purse{before.coin + 1000, before.abpotion + 3, before.pupotion + 4, 2}));
    EXPECT_EQ(rest.json["ticket"].GetInt(), 2);
    EXPECT_EQ(rest.json["pupotion"].GetInt(), before.pupotion + 4);
}
