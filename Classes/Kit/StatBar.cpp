/*
 * Shows the player's life, coins and rubies in a bar with a plus button beside each. Entering
 * loads the sheet, builds the children the first time and then refills the numbers from UserData;
 * leaving removes the sheet again. Labels are found by tag, and a tap on a plus button is passed
 * on to the handler for that tag.
 */
#include "Classes/Kit/StatBar.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/State/UserData.h"
#include "Engine/Stage.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
// The pieces hang from the node's origin: the bar's top left corner sits at (0, 0), so the y
// offsets below are negative.
constexpr ke::Vec2 kTopLeft{0, 1};
constexpr ke::Vec2 kTopRight{1, 1};
constexpr float kNumberSize = 11;

struct Piece
{
    const char* frame;
    ke::Vec2 at;
};
constexpr Piece kIcons[] = {
    {"stat_heart.png", {12, -3}},
    {"stat_coin.png", {93, -3}},
    {"stat_ruby.png", {186, -4}},
};

struct NumberPlace
{
    StatBar::Tag tag;
    ke::Vec2 at;
};
// Each position is the top right corner of its text, so more digits grow to the left, away from
// the plus button: the coins end at x = 154 and their button sits at 170.
constexpr NumberPlace kNumbers[] = {
    {StatBar::kLifeTag, {58, -6}},
    {StatBar::kCoinTag, {154, -6}},
    {StatBar::kRubyTag, {233, -6}},
    {StatBar::kLifeTimerTag, {23, -25}},
};

struct PlusButton
{
    StatBar::Tag tag;
    ke::Vec2 at;
};
constexpr PlusButton kPlusButtons[] = {
    {StatBar::kLifeButtonTag, {74, -13}},
    {StatBar::kCoinButtonTag, {170, -13}},
    {StatBar::kRubyButtonTag, {247, -13}},
};

int clampToInt(int64_t amount)
{
    // Coins are clamped before narrowing, since a plain cast could wrap: 3,000,000,000 becomes
    // 2,147,483,647 and -5 becomes 0.
    return static_cast<int>(std::clamp<int64_t>(amount, 0, std::numeric_limits<int>::max()));
}
} // namespace

void StatBar::onEnter()
{
    ke::Node::onEnter();
    // The sheet must be loaded before build, which looks its pictures up by frame name. It is
    // added on each entering because onExit removes it.
    ke::stage().frames().addSheet(kSheet);
    if (!menu_)
        build();
    // Runs on every entering, so amounts that changed while the bar was away are picked up, and
    // values set earlier through SetCoin or SetRuby are replaced.
    UpdateData();
}

void StatBar::onExit()
{
    unscheduleAll();
    ke::stage().frames().removeSheet(kSheet);
    ke::Node::onExit();
}

void StatBar::build()
{
    auto bar = ke::Sprite::createWithFrame("stat_bar.png");
    bar->setAnchorPoint(kTopLeft);
    bar->setPosition(0, 0);
    addChild(bar);
    for (const Piece& icon : kIcons)
    {
        auto sprite = ke::Sprite::createWithFrame(icon.frame);
        sprite->setAnchorPoint(kTopLeft);
        sprite->setPosition(icon.at);
        addChild(sprite);
    }
    for (const NumberPlace& number : kNumbers)
    {
        auto text = ke::Label::create("", kGameFont, kNumberSize);
        text->setColor(ke::kWhite);
        text->setAnchorPoint(kTopRight);
        text->setPosition(number.at);
        addChild(text, 1, number.tag);
    }
    menu_ = ke::Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, 2);
    for (const PlusButton& plus : kPlusButtons)
    {
        auto button = ke::MenuItemPicture::fromFrames("stat_btn_plus.png", "stat_btn_plus_selected.png",
                                                      [this](ke::Node* item) { ButtonCallback(item); });
        button->setPosition(plus.at);
        menu_->addItem(button, 0, plus.tag);
    }
}

void StatBar::ButtonCallback(ke::Node* button)
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    switch (button->tag())
    {
    case kLifeButtonTag:
        // The handler gets the bar itself as the node, not the button that was tapped.
        return life_(this);
    case kCoinButtonTag:
        return coin_(this);
    case kRubyButtonTag:
        return ruby_(this);
    default:
        return;
    }
}

void StatBar::UpdateData()
{
    UserData& user = UserData::getInstance();
    lifeValue_ = std::max(0, user.life);
    lifeSeconds_ = user.GetLifeSeconds();
    if (ke::Label* life = label(kLifeTag))
        life->setString(std::to_string(lifeValue_));
    SetCoin(clampToInt(user.coin));
    SetRuby(user.ruby);
}

void StatBar::SetCoin(int coin)
{
    // The value is kept even when the label does not exist yet; a negative amount is shown as 0.
    coinValue_ = std::max(0, coin);
    if (ke::Label* text = label(kCoinTag))
        text->setString(std::to_string(coinValue_));
}

void StatBar::SetRuby(int ruby)
{
    rubyValue_ = std::max(0, ruby);
    if (ke::Label* text = label(kRubyTag))
        text->setString(std::to_string(rubyValue_));
}

void StatBar::touchOff()
{
    // Only the plus buttons are locked; the numbers can still be updated. Before the first
    // entering there is no menu, and the call does nothing.
    if (menu_)
        menu_->setEnabled(false);
}

void StatBar::touchOn()
{
    if (menu_)
        menu_->setEnabled(true);
}
