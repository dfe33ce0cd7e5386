// The player's ranks on the power and weekly boards, from the game server, and the ticker that shows them.

#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Log.h"

namespace
{
constexpr float kFirstTickerStep = 1.0f;
constexpr float kTickerFade = 0.7f;
constexpr size_t kRankTextBytes = 63;
} // namespace

// The number only goes to the log. A call while the menu is leaving sends nothing and leaves the
// ticker's timer alone.
void HeroLayer::requestGetRank(int n)
{
    if (leaving)
        return;
    ke::logInfo("requestMyRankGooglePlay {}", n);
    RequestRanking();
    rankTimer = kFirstTickerStep;
}

void HeroLayer::RequestRanking()
{
    ServerCall(protocol::kPageRankingSimple, "ranking").player().send(this, &HeroLayer::OnMovRankingCompleted);
}

// A failed reply returns before anything is written, so the ticker goes on with the ranks it had.
// Entry 0 is the power board and entry 1 the weekly one, the numbering NextTickerBoard relies on.
void HeroLayer::OnMovRankingCompleted(const ke::HttpResponse& response)
{
    const Reply reply = Reply::decoded(response);
    if (!reply.succeeded())
        return;
    const JsonView ranking = reply.object("ranking");
    ranking.read("myrank_power", myRanks[0]);
    ranking.read("myrank_weekly", myRanks[1]);
    ranking.read("myscore_power", myScores[0]);
    ranking.read("myscore_weekly", myScores[1]);
}

void HeroLayer::updateGoogleRank()
{
    // With no rank on either board the label and rankBoard both stay as they are.
    const int next = NextTickerBoard(rankBoard, myRanks);
    if (next < 0)
        return;
    rankBoard = next;
    onUpdateGoogleRank(next, myRanks[next]);
}

void HeroLayer::onUpdateGoogleRank(int board, int rank)
{
    if (leaving || !rankLabel)
        return;
    // The extra byte holds the terminator, which the assignment to rankText below needs.
    char text[kRankTextBytes + 1];
    protocol::copyFixedText(text, RankTickerText(board, rank, UserData::isKorean()));
    rankText = text;
    // An unchanged text skips the fade, as when only one board has a rank and it comes round
    // again.
    if (rankText == rankLabel->string())
        return;
    // The text is swapped between the two fades, while the label is faded out. The callback reads
    // rankText at that moment, so it shows the latest text rather than the one current when the
    // fade began.
    rankLabel->run(ke::sequence(ke::fadeOut(kTickerFade),
                                ke::callN([this](ke::Node* label) { change_rank_text(label); }),
                                ke::fadeIn(kTickerFade)));
}

void HeroLayer::change_rank_text(ke::Node* label)
{
    if (auto* ticker = dynamic_cast<ke::Label*>(label))
        ticker->setString(rankText);
}
