/*
 * Checks the buying of roulette pockets and the spins that use them up, by posting forms to a
 * running server as the client would. The balances in each reply are compared with sums worked out
 * here, and purse() reads the stored row as a second witness. Each test first sets the player's
 * gold or tickets to a known figure, so the later sums depend on the order of the requests. Groups
 * of refused requests stand between two dumps of the database, which must be equal.
 */
#include "Protocol/Roulette.h"
#include "Tests/Server/ServicesFixture.h"

using namespace servertest;

using ServerRouletteTest = ServicesFixture;

// Packs cost the server's prices, whatever the client says they cost.
TEST_F(ServerRouletteTest, PocketsAreSoldInPacksAtTheServersPrices)
{
    const Player player = join("guest-a");
    set("players", player.idx, "coin = 2600000");
    // Posts whatever price the caller claims, so that a false one can be shown to have no effect.
    const auto pack = [&](int pockets, int price)
    {
        return post("/rticketbuy.php",
                    player.key() + "&tcount=" + std::to_string(pockets) + "&price=" + std::to_string(price));
    };

    // The claimed price is 1, yet 2,000,000 gold goes and 600,000 is left. The pack of 6 then
    // takes 500,000, and the refusals below rely on the 100,000 that remains.
    const Answer thirty = pack(30, 1);
    ASSERT_EQ(thirty.result(), 100) << thirty.body;
    EXPECT_EQ(thirty.json["roulette"]["coin"].GetInt(), 600000);
    EXPECT_EQ(thirty.json["roulette"]["rticket"].GetInt(), 30);
    EXPECT_EQ(thirty.json["roulette"]["abp"].GetInt(), 3);
    EXPECT_EQ(thirty.json["roulette"]["pup"].GetInt(), 3);
    EXPECT_EQ(pack(6, 500000).json["roulette"]["rticket"].GetInt(), 36);
    EXPECT_EQ(purse(player), (Purse{100000, 3, 3, 36}));

    struct Case
    {
        std::string body;
        int result;
    };
    // 960 means too little gold, 962 a count that is not sold as a pack, 400 a missing field, 401
    // a guest key that is not this player's and 404 an unknown player number.
    const Case cases[] = {
        {player.key() + "&tcount=14&price=100000", 960}, // 1,000,000 gold for these
        {player.key() + "&tcount=5&price=0", 962},
        {player.key() + "&tcount=0&price=0", 962},
        {player.key() + "&price=100000", 400},
        {player.key() + "&tcount=1", 400},
        {player.number() + "&guestidx=guest-b&tcount=1&price=100000", 401},
        {"useridx=99999&guestidx=guest-a&tcount=1&price=100000", 404},
    };
    const std::string before = dump();
    for (const Case& c : cases)
        EXPECT_EQ(post("/rticketbuy.php", c.body).result(), c.result) << c.body;
    EXPECT_EQ(dump(), before);
    // The last 100,000 gold pays for one pocket despite the claimed 0, so the next purchase fails
    // even with the right price.
    EXPECT_EQ(pack(1, 0).json["roulette"]["coin"].GetInt(), 0);
    EXPECT_EQ(pack(1, 100000).result(), 960);
}

// A spin stops on the segment it draws; the prize index in the reply names that segment by the client's table, and
// what is paid is what the board paints there.
TEST_F(ServerRouletteTest, EverySpinPaysThePrizePaintedUnderThePointer)
{
    const Player player = join("guest-a");
    EXPECT_EQ(login(player.guest, player.idx).user()["rouletteenable"].GetInt(), 1);
    set("players", player.idx, "rouletteticket = 10");
    // The draw (0 to 99) at which each segment's share begins.
    const int firstDraw[] = {0, 2, 22, 36, 46, 58, 74, 84, 90, 94};
    // firstDraw needs an entry for every segment, because this loop indexes it up to the segment
    // count.
    for (int segment = 0; segment < protocol::kRouletteSegmentCount; ++segment)
    {
        const Purse before = purse(player);
        draws_.next({firstDraw[segment] + (segment == 1 ? 19 : 0)}); // the last draw of segment 1, the first of others
        const Answer spun = post("/roulette_v2.php", player.key() + "&price=0");
        ASSERT_EQ(spun.result(), 100) << spun.body;
        const auto& wheel = spun.json["roulette"];
        const int index = wheel["rresult"].GetInt();
        // The index is used to read an array next, so a value out of range must end the test here.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 10);
        EXPECT_EQ(protocol::kRouletteSegments[static_cast<std::size_t>(index)], segment);

        const protocol::RoulettePrize painted = protocol::kRouletteBoard[static_cast<std::size_t>(segment)];
        // Gives 0 for the kinds this segment does not pay, so a prize added to the wrong balance
        // is noticed too.
        const auto won = [&](protocol::RoulettePrizeKind kind) { return painted.kind == kind ? painted.amount : 0; };
        Purse after = before;
        after.coin += won(protocol::RoulettePrizeKind::Gold);
        // The spin itself costs one ticket: a prize of 3 pockets would raise the count by 2, and a
        // gold prize lowers it by 1.
        after.pockets += won(protocol::RoulettePrizeKind::Pockets) - 1;
        after.abpotion += won(protocol::RoulettePrizeKind::AntiBreakPotions);
        after.pupotion += won(protocol::RoulettePrizeKind::ProbUpPotions);
        EXPECT_EQ(purse(player), after) << segment;
        EXPECT_EQ(wheel["gcoin"].GetInt(), won(protocol::RoulettePrizeKind::Gold));
        EXPECT_EQ(wheel["gticket"].GetInt(), won(protocol::RoulettePrizeKind::Pockets));
        EXPECT_EQ(wheel["gabpotion"].GetInt(), won(protocol::RoulettePrizeKind::AntiBreakPotions));
        EXPECT_EQ(wheel["gpupotion"].GetInt(), won(protocol::RoulettePrizeKind::ProbUpPotions));
        EXPECT_EQ(wheel["coin"].GetInt(), after.coin);
        EXPECT_EQ(wheel["rticket"].GetInt(), after.pockets);
        EXPECT_EQ(wheel["abp"].GetInt(), after.abpotion);
        EXPECT_EQ(wheel["pup"].GetInt(), after.pupotion);
    }
    // The jackpot, by name: the first draw stops on segment 0, which the client knows as prize index 2.
    set("players", player.idx, "rouletteticket = 1");
    draws_.next({0});
    const Answer jackpot = post("/roulette_v2.php", player.key() + "&price=0");
    EXPECT_EQ(jackpot.json["roulette"]["rresult"].GetInt(), 2);
    EXPECT_EQ(jackpot.json["roulette"]["gcoin"].GetInt(), 1000000);

    const std::string before = dump();
    // The jackpot spin used the only ticket. The two requests after this one still get 400 and 401
    // rather than 961, so the price and the guest key are judged before the tickets.
    EXPECT_EQ(post("/roulette_v2.php", player.key() + "&price=0").result(), 961);
    EXPECT_EQ(post("/roulette_v2.php", player.key() + "&price=5").result(), 400);
    EXPECT_EQ(post("/roulette_v2.php", player.number() + "&guestidx=guest-b&price=0").result(), 401);
    EXPECT_EQ(dump(), before);
}
