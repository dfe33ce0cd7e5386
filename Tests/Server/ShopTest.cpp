#include "Tests/Server/ServicesFixture.h"

using namespace servertest;

using ServerShopTest = ServicesFixture;

// One player's receipts, one after the other, on the pages of every store: what each pays, and that a receipt
// that pays nothing changes nothing.
TEST_F(ServerShopTest, EachReceiptPaysOnceForWhatItBuys)
{
    const Player player = join("guest-a");
    // Signed for the product it is sent for, unless a signature is given.
    const auto receipt = [&](int price, const std::string& txid, std::string sign = "")
    {
        if (sign.empty())
            sign = protocol::sandboxSignature(price);
        return player.number() + "&price=" + std::to_string(price) + "&receipt_txid=" + urlEncode(txid) +
               "&receipt_appid=Kelvadorestrike&receipt_sign=" + urlEncode(sign);
    };
    struct Case
    {
        std::string page;
        std::string body;
        int result;
        std::int64_t gold;
        int potions; // of each kind
    };
    const Case cases[] = {
        {"/charge_coin_v2.php", receipt(3000, sandboxTxid(1)), 100, 300000, 0},
        {"/charge_coin_v2.php", receipt(3000, sandboxTxid(1)), 977, 0, 0},
        // The same receipt elsewhere, for another pack: still the same purchase.
        {"/charge_coin_naver_v2.php", receipt(30000, sandboxTxid(1)), 977, 0, 0},
        {"/charge_coin_naver_v2.php", receipt(30000, sandboxTxid(2)), 100, 4000000, 60},
        {"/charge_coin_sktstore_v2.php", receipt(50000, sandboxTxid(3)), 100, 8000000, 150},
        {"/charge_coin_lguplus.php", receipt(19000, sandboxTxid(4)), 100, 3000000, 60},
        {"/charge_coin_global.php", receipt(19000, sandboxTxid(5)), 978, 0, 0},
        {"/charge_coin_apple.php", receipt(1234, sandboxTxid(6)), 404, 0, 0},
        // A receipt for the cheapest pack sent for a dearer one.
        {"/charge_coin_apple.php", receipt(50000, sandboxTxid(6), protocol::sandboxSignature(3000)), 401, 0, 0},
        {"/charge_coin_apple.php", receipt(3000, sandboxTxid(6), "sandbox"), 401, 0, 0},
        // A receipt that paid nothing can still pay for what it was for.
        {"/charge_coin_apple.php", receipt(3000, sandboxTxid(6)), 100, 300000, 0},
        {"/charge_coin_gpaid_v2.php", receipt(3000, "GPA.3312-4417-0021", "bm90IHNhbmRib3g="), 401, 0, 0},
        {"/charge_coin_gpaid_v2.php", receipt(3000, sandboxTxid(7), "signed"), 401, 0, 0},
        {"/charge_coin_test_v2.php", receipt(3000, "sandbox-" + std::string(32, 'A')), 401, 0, 0},
        {"/charge_coin_test_v2.php", receipt(3000, "sandbox-0123"), 401, 0, 0},
        {"/charge_coin_test_v2.php", receipt(3000, sandboxTxid(7)), 100, 300000, 0},
        {"/charge_coin_v2.php",
         "useridx=99999&price=3000&receipt_txid=" + sandboxTxid(8) +
             "&receipt_appid=Kelvadorestrike&receipt_sign=sandbox%3a3000",
         404, 0, 0},
        {"/charge_coin_v2.php",
         player.number() + "&price=3000&receipt_txid=" + sandboxTxid(8) +
             "&receipt_appid=Another&receipt_sign=sandbox%3a3000",
         400, 0, 0},
        {"/charge_coin_v2.php",
         player.number() + "&receipt_txid=" + sandboxTxid(8) + "&receipt_appid=Kelvadorestrike&receipt_sign=sandbox",
         400, 0, 0},
    };

    EXPECT_EQ(login(player.guest, player.idx).user()["starterkit"].GetInt(), 1);
    Purse expected = purse(player);
    for (const Case& c : cases)
    {
        const std::string before = dump();
        const Answer answer = post(c.page, c.body);
        EXPECT_EQ(answer.result(), c.result) << c.page << " " << c.body << " -> " << answer.body;
        expected.coin += c.gold;
        expected.abpotion += c.potions;
        expected.pupotion += c.potions;
        EXPECT_EQ(purse(player), expected) << c.page << " " << c.body;
        if (c.result != 100)
        {
            EXPECT_EQ(dump(), before) << c.page << " " << c.body;
        }
        // What the client applies whatever the result, when the reply carries it.
        if (c.result == 100 || c.result == 977 || c.result == 978)
        {
            EXPECT_EQ(answer.json["coin"].GetInt(), expected.coin);
            EXPECT_EQ(answer.json["abpotion"].GetInt(), expected.abpotion);
            EXPECT_EQ(answer.json["monthpay"].GetInt64(), 0);
        }
        else
        {
            EXPECT_FALSE(answer.json.HasMember("coin"));
        }
    }
    EXPECT_EQ(login(player.guest, player.idx).user()["starterkit"].GetInt(), 0);
    // Another player may buy the starter kit, but not with a receipt already credited.
    const Player other = join("guest-b");
    EXPECT_EQ(buy("/charge_coin_v2.php", other, 19000, sandboxTxid(4)).result(), 977);
    EXPECT_EQ(buy("/charge_coin_v2.php", other, 19000, sandboxTxid(9)).result(), 100);
}

// The pass pays its day's gold by mail at once and each day after, thirty days in all; mail not taken within three
// days is gone. A second pass bought meanwhile follows the first.
TEST_F(ServerShopTest, TheMonthlyPassPaysEachDayByMail)
{
    const Player player = join("guest-a");
    receiveAll(player);
    const std::int64_t start = clock_.now();
    constexpr std::int64_t day = 86400;
    const Answer bought = buy("/charge_coin_naver_v2.php", player, 5000, sandboxTxid(1));
    ASSERT_EQ(bought.result(), 100) << bought.body;
    EXPECT_EQ(bought.json["monthpay"].GetInt64(), start + 30 * day);
    EXPECT_EQ(login(player.guest, player.idx).user()["monthpay"].GetInt64(), start + 30 * day);
    EXPECT_EQ(login(player.guest, player.idx).user()["unreadMessage"].GetInt(), 1);

    const auto goldInMail = [&]
    {
        std::vector<int> days;
        const Answer list = mailList(player);
        for (const auto& mail : list.json["PostList"].GetArray())
        {
            EXPECT_EQ(mail["item_type"].GetInt(), 1);
            EXPECT_EQ(mail["item_count"].GetInt(), 100000);
            const std::string text = *protocol::urlDecode(mail["msg"].GetString());
            days.push_back(std::stoi(text.substr(text.find("day ") + 4)));
        }
        return days;
    };
    EXPECT_EQ(goldInMail(), std::vector<int>{1});
    clock_.advance(day);
    EXPECT_EQ(goldInMail(), (std::vector<int>{2, 1}));
    const std::int64_t coin = purse(player).coin;
    receiveAll(player);
    EXPECT_EQ(purse(player).coin, coin + 200000);
    EXPECT_EQ(goldInMail(), std::vector<int>{});

    // Away for five days: the mail of days 3 and 4 has been waiting three days and more.
    clock_.advance(5 * day);
    EXPECT_EQ(goldInMail(), (std::vector<int>{7, 6, 5}));
    receiveAll(player);

    const Answer second = buy("/charge_coin_naver_v2.php", player, 5000, sandboxTxid(2));
    EXPECT_EQ(second.json["monthpay"].GetInt64(), start + 60 * day);
    // The last day of the first pass, then the first of the second, and nothing beyond.
    clock_.advance(23 * day);
    EXPECT_EQ(goldInMail(), (std::vector<int>{30, 29, 28}));
    receiveAll(player);
    clock_.advance(day);
    EXPECT_EQ(goldInMail(), std::vector<int>{1});
    clock_.advance(29 * day);
    EXPECT_EQ(goldInMail(), (std::vector<int>{30, 29, 28}));
    receiveAll(player);
    clock_.advance(10 * day);
    EXPECT_EQ(goldInMail(), std::vector<int>{});
}
