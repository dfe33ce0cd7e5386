/*
 * Lists the rewards of a finished dungeon and waits to be dismissed. The creator supplies a
 * callback and must set the rewards before the dialog first enters the scene, because the rows are
 * built once at that moment. A touch ending or Back both lead to `close`, which runs the callback
 * with the dialog as its node. The dialog does not remove itself from its parent on that path.
 */
#include "Classes/Dungeon/DungeonResult.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/Dungeon/RunRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/MessageDialog.h"
#include "Classes/State/UserData.h"
#include "Engine/Label.h"
#include "Engine/Sprite.h"
#include "Engine/Stage.h"

namespace
{
constexpr const char* kSheet = "Images/coinshop.plist";
constexpr const char* kWindow = "Images/result_window.png";
constexpr float kAmountX = 170;
constexpr float kAmountSize = 32;
// The one tag that closes; no item carries it.
constexpr int kCloseItemTag = 1;
} // namespace

DungeonResult::DungeonResult()
{
    setTouchEnabled(true);
}

// Without a callback there would be nobody to take the dialog down, so none is made.
std::shared_ptr<DungeonResult> DungeonResult::create(int dungeonIndex, CallWithNode close)
{
    auto result = make<DungeonResult>();
    if (!result->InitWithTarget(dungeonIndex, std::move(close)))
        return nullptr;
    return result;
}

bool DungeonResult::InitWithTarget(int dungeonIndex, CallWithNode close)
{
    dungeonIndex_ = dungeonIndex;
    close_ = std::move(close);
    return static_cast<bool>(close_);
}

void DungeonResult::setReward(int gold, int exp, int hpRecover, int antiBreak, int probUp, int hpPotion, int gate)
{
    gold_ = gold;
    exp_ = exp;
    hpRecover_ = hpRecover;
    antiBreak_ = antiBreak;
    probUp_ = probUp;
    hpPotion_ = hpPotion;
    gate_ = gate;
}

void DungeonResult::registerTouch()
{
    // The priority and the swallowing are set before the base class registers, so that the
    // registration can take them into account.
    setTouchPriority(kDialogTouchPriority);
    setSwallowsTouches(true);
    Layer::registerTouch();
}

void DungeonResult::onEnter()
{
    Layer::onEnter();
    setBackEnabled(true);
    // Loaded on each entry because onExit releases it, and before the rows are built because their
    // plates are frames. The `built_` check comes after it, so a second entry reloads the sheet
    // without doubling the rows.
    ke::stage().frames().addSheet(kSheet);
    if (built_)
        return;
    built_ = true;
    auto window = ke::Sprite::create(kWindow);
    window->setPosition(0, 0);
    addChild(window);
    InitLabel();
    InitButtons();
}

void DungeonResult::onExit()
{
    Layer::onExit();
    ke::stage().frames().removeSheet(kSheet);
}

void DungeonResult::InitLabel()
{
    // HP recovery and HP potions have no row.
    const combat::RunRewards rewards{gold_, exp_, hpRecover_, antiBreak_, probUp_, hpPotion_, gate_};
    for (const combat::ResultRow& row : combat::ResultRows(rewards, UserData::isKorean()))
    {
        auto plate = ke::Sprite::createWithFrame(row.picture);
        plate->setPosition(0, row.y);
        addChild(plate);
        auto amount = ke::Label::create(row.text, kGameFont, kAmountSize);
        // Anchored at the right edge, so amounts of different lengths line up at x 170.
        amount->setAnchorPoint({1, 0.5f});
        amount->setPosition(kAmountX, row.y);
        addChild(amount);
    }
}

void DungeonResult::InitButtons()
{
    menu_ = ke::Menu::create();
    menu_->setPosition(0, 0);
    menu_->setTouchPriority(kDialogButtonPriority);
    addChild(menu_);
}

void DungeonResult::MenuCallback(ke::Node* sender)
{
    kelvadore::SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (sender && sender->tag() == kCloseItemTag)
        close();
}

void DungeonResult::onTouchEnded(const ke::Touch&)
{
    close();
}

void DungeonResult::onBack()
{
    close();
}

// The local shared pointer keeps the dialog, and with it the callback being run, alive until the
// call returns.
void DungeonResult::close()
{
    // The owner removes the dialog inside the callback.
    const auto self = shared_from_this();
    close_(this);
}

void DungeonResult::RemoveDialogFromTarget(ke::Node* parent)
{
    if (parent)
        parent->removeChild(this, true);
}
