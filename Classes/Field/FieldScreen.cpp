// What the field war shows around its map: the gold box and buttons, the grade, the battle cooldown and the
// blinking price of an instant battle, the weekly score, the ticker of user notices and the title banner.

#include "Classes/Field/FieldLayer.h"
#include "Classes/Field/FieldRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/TableButton.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Engine/Stage.h"

#include <fmt/printf.h>

namespace
{
// The z constants order pieces added to the layer; kTitleTextZ below is the exception, counting
// only among the banner's own children.
constexpr int kLabelZ = 5;
constexpr int kCooldownZ = 15;
constexpr int kBetaZ = 4;
constexpr int kMenuZ = 10;
constexpr int kTitleZ = 15;
constexpr int kTitleTextZ = 16;
constexpr float kFade = 0.7f;
constexpr float kNoticeShownSeconds = 10;
// Compared with the notice's own time and inclusive: a notice stamped 100 is still taken up at 109
// and ignored from 110.
constexpr int kNoticeFreshSeconds = 9;
constexpr int kNoticeRetrySeconds = 60;
constexpr ke::Color3 kCooldownRed{255, 0, 0};
constexpr ke::Color3 kCooldownOutline{251, 232, 135};
constexpr ke::Color3 kBetaColour{255, 100, 100};

// Each row ties a tag to a picture, a place and a method. CreateButtons builds the menu from it,
// and ButtonCallback finds the row again by the pressed item's tag, so a tag may stand here only
// once.
constexpr ButtonRow<FieldLayer> kButtons[] = {
    CloseButtonRow<FieldLayer>(kFieldClose, &FieldLayer::BackAction),
    ShopButtonRow<FieldLayer>(kFieldShop, 479),
    {.tag = kFieldRank,
     .pressed = &FieldLayer::RankingCallback,
     .click = ButtonClick::Plain,
     .stem = "rank",
     .at = {kDesignWidth - 160, kDesignHeight - 2},
     .anchor = Anchor::Top,
     .scale = 1.5f},
    {.tag = kFieldNotice,
     .pressed = &FieldLayer::NoticeCallback,
     .click = ButtonClick::Plain,
     .normal = "btn_question_normal.png",
     .selected = "btn_question_normal.png",
     .at = {kDesignWidth - 270, kDesignHeight - 10},
     .anchor = Anchor::Top,
     .scale = 1.5f},
};

struct LabelRow
{
    int tag;
    float size;
    ke::Vec2 at;
    ke::Vec2 anchor;
    int z;
};

constexpr LabelRow kTicker{kFieldTickerTag, 30, {kDesignWidth / 2, kDesignHeight - 120}, Anchor::Centre, kLabelZ};
constexpr LabelRow kWeekScore{kFieldWeekScoreTag, 24, {kDesignWidth - 30, kDesignHeight - 130}, Anchor::Right, kLabelZ};
constexpr LabelRow kGradeName{kFieldGradeNameTag, 24, {105, kDesignHeight - 120}, Anchor::Centre, kLabelZ};
constexpr LabelRow kCooldown{kFieldCooldownTag, 40, {790, kDesignHeight - 55}, Anchor::Centre, kCooldownZ};
constexpr LabelRow kInstantPrice{kFieldInstantPriceTag, 28, {200, kDesignHeight - 90}, Anchor::Left, kLabelZ};

constexpr GoldBoxLayout kGoldBox{{190, kDesignHeight - 40}, 1.2f, 10, {442, kDesignHeight - 40}, 28, 11};

// Builds a label from its row and hands it to the parent, which owns it from then on. The returned
// pointer only borrows it, and is taken before the move because the local handle gives the label
// up there.
ke::Label* addLabel(ke::Node& parent, const LabelRow& row, const std::string& text = "")
{
    auto label = ke::Label::create(text, kGameFont, row.size);
    label->setAnchorPoint(row.anchor);
    label->setPosition(row.at);
    ke::Label* kept = label.get();
    parent.addChild(std::move(label), row.z, row.tag);
    return kept;
}
} // namespace

void FieldLayer::InitBackground()
{
    // Only a value above zero puts up the mark; zero and negative values leave the corner empty.
    if (UserData::getInstance().fieldisbeta <= 0)
        return;
    auto mark = ke::Label::create("Beta Test", kGameFont, 24);
    mark->setColor(kBetaColour);
    mark->setAnchorPoint(Anchor::BottomRight);
    mark->setPosition(kDesignWidth - 5, 5);
    addChild(std::move(mark), kBetaZ);
}

void FieldLayer::CreateStatBar()
{
    CreateGoldBox(kGoldBox);
}

// Builds the menu and the labels that the rest of the screen writes to. The methods that update
// those labels test the pointers first, so a step that comes before this one does nothing to them.
void FieldLayer::CreateButtons()
{
    ke::Menu* menu = CreateMenu(kMenuZ, kFieldMenuTag);
    const bool korean = UserData::isKorean();
    for (const ButtonRow<FieldLayer>& row : kButtons)
        menu->addItem(MakeRowButton(row, korean, [this](ke::Node* item) { ButtonCallback(item); }), 0, row.tag);

    tickerLabel_ = addLabel(*this, kTicker);
    // Starts invisible because update_user_notice brings each new text in with a fade.
    tickerLabel_->setOpacity(0);
    weekScoreLabel_ = addLabel(*this, kWeekScore);

    auto grade = ke::Sprite::createWithFrame("grade1.png");
    grade->setScale(1.2f);
    grade->setPosition(105, kDesignHeight - 50);
    gradePicture_ = grade.get();
    addChild(std::move(grade), kLabelZ, kFieldGradePictureTag);
    gradeLabel_ = addLabel(*this, kGradeName, "Grade Text");

    cooldownLabel_ = addLabel(*this, kCooldown);
    cooldownLabel_->setColor(kCooldownRed);
    cooldownLabel_->setShadow({0, 0, 0}, {2, -2}, 128);
    cooldownLabel_->setOutline(kCooldownOutline, 2);
    instantPriceLabel_ = addLabel(*this, kInstantPrice);

    // Forgets the grade last drawn, so that the fresh picture and label are filled in by showGrade
    // instead of being skipped as unchanged.
    gradeShown_ = 0;
    showGrade(UserData::getInstance().cacheGrade);
}

void FieldLayer::ButtonCallback(ke::Node* sender)
{
    if (sender)
        PressRow(*this, kButtons, sender->tag());
}

// Changes the picture and the name together, and only when the grade differs from the one drawn
// last, which makes repeated calls cheap.
void FieldLayer::showGrade(int grade)
{
    if (grade == gradeShown_)
        return;
    gradeShown_ = grade;
    if (gradePicture_)
    {
        // The frame is looked up by number, so grade 3 needs "grade3.png". When it is not found
        // the previous picture stays, while the name below still changes.
        ke::FramePtr frame = ke::stage().frames().find(fmt::sprintf("grade%d.png", grade));
        KE_ASSERT(frame);
        if (frame)
            gradePicture_->setFrame(std::move(frame));
    }
    if (gradeLabel_)
        gradeLabel_->setString(fmt::sprintf(fieldtext::kGrade.get(), UserData::getInstance().getGradeName(grade)));
}

// ---- Cooldown and price -----------------------------------------------------------------------------------------

void FieldLayer::StepCooldownLabels()
{
    // Meant to be called repeatedly: each pass reads the remaining cooldown and either refreshes
    // both labels or clears them. Both are needed, so nothing happens until CreateButtons has made
    // them.
    if (!cooldownLabel_ || !instantPriceLabel_)
        return;
    const int cooldown = UserData::getInstance().getRemainBattleTimeField();
    if (cooldown > 0)
    {
        cooldownLabel_->setString(BattleCooldownText(cooldown, UserData::isKorean()));
        showInstantPrice(InstantPrice());
        return;
    }
    // The cooldown just ran out: the borders may attack again, so the map is arranged anew.
    if (!cooldownLabel_->string().empty())
        arranged_ = false;
    // The test above reads the text the cooldown left behind, so clearing has to come after it.
    // Done the other way round, the end of a cooldown would go unnoticed and the map would not be
    // rearranged.
    cooldownLabel_->setString("");
    instantPriceLabel_->setString("");
    instantPriceLabel_->stopAllActions();
    // Forgets the price too. If the next cooldown starts at the same price as the last one,
    // showInstantPrice then still writes the text and starts the blinking again.
    instantPriceShown_ = -1;
}

void FieldLayer::showInstantPrice(int price)
{
    // StepCooldownLabels calls this on every pass of a cooldown. Without the early return the
    // blink would restart each time and never get past its first moments.
    if (price == instantPriceShown_ || !instantPriceLabel_)
        return;
    instantPriceLabel_->setString(InstantPriceText(price, UserData::isKorean()));
    instantPriceShown_ = price;
    // The blink runs forever, so the old one must be stopped first, or two of them would drive the
    // opacity of one label. A full cycle takes 0.4 + 2 + 0.4 + 0.2 = 3 seconds.
    instantPriceLabel_->stopAllActions();
    instantPriceLabel_->run(
        ke::forever(ke::sequence(ke::fadeIn(0.4f), ke::wait(2), ke::fadeOut(0.4f), ke::wait(0.2f))));
}

// ---- Weekly score -----------------------------------------------------------------------------------------------

void FieldLayer::updateGoogleRank()
{
    if (!weekScoreLabel_)
        return;
    const std::string text = WeekScoreText(UserData::getInstance().weekly_score, UserData::isKorean());
    // Compares the finished text rather than the score, so a call that changes nothing visible
    // starts no fade.
    if (text == weekScoreLabel_->string())
        return;
    // A newer score replaces a fade still under way, together with the text that fade was about to
    // set.
    weekScoreLabel_->stopAllActions();
    // The text is swapped between the fades, while the label is invisible: 0.7 s out, the new
    // text, 0.7 s in. The callback holds its own copy of the text because the local one is gone by
    // then.
    weekScoreLabel_->run(ke::sequence(ke::fadeOut(kFade),
                                      ke::callN(
                                          [this, text](ke::Node* node)
                                          {
                                              if (!leaving)
                                                  static_cast<ke::Label*>(node)->setString(text);
                                          }),
                                      ke::fadeIn(kFade)));
}

// ---- Notices ----------------------------------------------------------------------------------------------------

void FieldLayer::request_user_notice()
{
    // While noticeShown_ is -2, StepNotices makes no timed requests. The first request moves it to
    // -1, which starts them although no notice has been shown yet.
    if (noticeShown_ == -2)
        noticeShown_ = -1;
    // Stamped whether or not a request goes out, so the next timed attempt is counted from here.
    // The answer is not handled in this method: StepNotices notices it by the changed
    // lastNoticeId.
    noticeTime_ = UserData::deviceTime();
    if (tickerLabel_)
        UserData::getInstance().RequestUserNotice();
}

void FieldLayer::StepNotices()
{
    const UserData& user = UserData::getInstance();
    const int now = UserData::deviceTime();
    // Takes up a notice that has not been shown and is still fresh; an older one is left alone,
    // even if its id is new.
    if (user.lastNoticeId != noticeShown_ && user.lastNoticeTime + kNoticeFreshSeconds >= now)
        update_user_notice();
    // Asks again when nothing has happened for over a minute: after a stamp of 100 the next
    // request goes out at 161. Showing a notice renews the stamp too, so a ticker that is running
    // normally asks by itself long before this.
    if (noticeShown_ != -2 && noticeTime_ + kNoticeRetrySeconds < now)
        request_user_notice();
}

void FieldLayer::update_user_notice()
{
    const UserData& user = UserData::getInstance();
    if (user.lastNoticeId == noticeShown_ || !tickerLabel_)
        return;
    // The id is recorded before the text is compared, so a new notice with the same words is
    // settled at once and not examined again on each step.
    noticeShown_ = user.lastNoticeId;
    noticeTime_ = UserData::deviceTime();
    const std::string text = user.noticeText + " ";
    tickerLabel_->setColor(NoticeColour(user.noticeType));
    // The same words are not played a second time; only the colour follows the new notice. The
    // next request then comes from the running ticker, or from the retry in StepNotices.
    if (text == tickerLabel_->string())
        return;
    tickerLabel_->setString(text);
    // Stopping the old run also drops the request at its end, which the new run below brings along
    // again.
    tickerLabel_->stopAllActions();
    tickerLabel_->setOpacity(0);
    // One showing lasts 0.7 + 10 + 0.7 = 11.4 seconds and ends by asking for the next notice, so
    // the ticker keeps itself going.
    tickerLabel_->run(ke::sequence(ke::fadeIn(kFade), ke::wait(kNoticeShownSeconds), ke::fadeOut(kFade),
                                   ke::call([this] { request_user_notice(); })));
}

// ---- Title ------------------------------------------------------------------------------------------------------

void FieldLayer::showTitle(const std::string& text)
{
    // Stays set until endTitle, which the banner's last action calls.
    titleShowing_ = true;
    const ke::Size win = ke::stage().winSize();
    auto bar = ke::Sprite::create("Images/fieldbg/fieldbar.png");
    bar->setPosition(win.width / 2, win.height / 2);
    bar->setOpacity(0);
    auto title = ke::Label::create(text, kGameFont, 48);
    // The text is a child of the banner, so its height is measured inside the banner and not on
    // the screen.
    title->setPosition(win.width / 2, bar->contentSize().height / 2);
    title->setOpacity(0);
    // The text fades with its banner.
    title->run(ke::sequence(ke::fadeIn(0.5f), ke::wait(1), ke::fadeOut(0.5f)));
    bar->addChild(std::move(title), kTitleTextZ, kFieldTitleTextTag);
    // Runs for 0.5 + 1 + 0.5 = 2 seconds, the same as the text, then removes the banner with its
    // text and goes on to endTitle.
    bar->run(ke::sequence(ke::fadeIn(0.5f), ke::wait(1), ke::fadeOut(0.5f),
                          ke::callN(
                              [this](ke::Node* node)
                              {
                                  node->removeFromParent(true);
                                  endTitle();
                              })));
    addChild(std::move(bar), kTitleZ);
}

// Goes on with what waited for the banner: the field's opening script, if it has not been read,
// and the request for a notice.
void FieldLayer::endTitle()
{
    titleShowing_ = false;
    UserData& user = UserData::getInstance();
    // Without an entry for the current field there is no script to open, and only the notice is
    // requested.
    if (_FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx); field && field->readScript == 0)
    {
        StartQuestDialogBox(field->openscript);
        // Marked and saved as soon as the dialog is opened, so that the same script does not open
        // after the next title.
        field->readScript = 1;
        user.SaveUserData(false);
    }
    request_user_notice();
}
