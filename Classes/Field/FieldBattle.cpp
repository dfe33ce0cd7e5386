// The field war's two exchanges with the server, the map's arrangement between them, the attack on a touched
// territory, and the campaign: field scripts, the end of a field and the next one.

#include "Classes/Bridge/Native.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Field/FieldLayer.h"
#include "Classes/Field/FieldPageLayer.h"
#include "Classes/Field/FieldResult.h"
#include "Classes/Field/FieldRules.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Protocol/FieldMap.h"

#include <fmt/printf.h>

using kelvadore::Native;
using kelvadore::SoundManager;

namespace
{
constexpr int kEffectZ = 11;
constexpr float kEffectScale = 0.6f;
constexpr float kEffectFrameSeconds = 0.1f;
constexpr int kResultZ = 19;
constexpr int kPageZ = 3;
constexpr int kLastScriptLine = kScriptLinesPerScript - 1;
constexpr int kDefaultInstantPrice = 10000;
constexpr const char* kBattleSound = "Sound/Effects/battle.wav";

// The attack animations by kind: picture name and frame count.
struct AttackEffect
{
    const char* pictures;
    int frames;
};
constexpr AttackEffect kAttackEffects[] = {
    {"Images/effect/battle_%d.png", 5},
    {"Images/effect/battle2_%d.png", 9},
    {"Images/effect/battle3_%d.png", 7},
};

auto territoryFinder(UserData& user, int field)
{
    return
        [&user, field](int index) -> const _TerritoryBaseInfo* { return user.GetTerritoryBaseByIndex(field, index); };
}

std::string gradeTooLowText(UserData& user, int grade)
{
    return fmt::sprintf(fieldtext::kGradeTooLow.get(), user.getGradeName(grade));
}
} // namespace

int FieldLayer::InstantPrice() const
{
    UserData& user = UserData::getInstance();
    const _FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx);
    return protocol::instantBattlePrice(field ? field->item_used0 : 0);
}

// ---- The poll ---------------------------------------------------------------------------------------------------

void FieldLayer::battleProcess(bool forced)
{
    UserData& user = UserData::getInstance();
    const int now = user.getTime();
    const PollStep step = DecidePoll(user.fieldnext, now, forced, arranged_);
    if (step.arrange && !step.setNext)
    {
        // Not due, but the map changed: ask now, and show what is known meanwhile.
        RequestProcess();
        fieldRearray(step.clock);
        return;
    }
    if (step.arrange)
        fieldRearray(step.clock);
    if (step.setNext)
        user.fieldnext = now + kFieldPollSeconds;
    if (step.send)
        RequestProcess();
}

void FieldLayer::RequestProcess()
{
    if (processInFlight_)
    {
        processPending_ = true;
        return;
    }
    processPending_ = false;
    processInFlight_ = true;
    ServerCall(protocol::kPageFieldProcess, "FieldProcess")
        .player()
        .guest()
        .field("fieldidx", UserData::getInstance().fieldidx)
        .send(this, &FieldLayer::OnProcessCompleted);
}

void FieldLayer::OnProcessCompleted(const ke::HttpResponse& response)
{
    processInFlight_ = false;
    const Reply reply = Reply::decoded(response);
    const int result = reply.result();
    if (result == kResultOk)
    {
        UserData& user = UserData::getInstance();
        user.ReadUserDocument(reply.root(), false);
        user.CalculateHeroStat();
        // The field has gone: the state has the war as it is, and nothing is left to follow it on.
        if (!isRunning())
            return;
        FollowProgress();
        updateGoogleRank();
    }
    else if (result == kFieldWeekTimeOver || result == kFieldWeekOver)
        WeekEnded(result);
}

void FieldLayer::FollowProgress()
{
    UserData& user = UserData::getInstance();
    // Still on the page's field, or moved on from it with its end told already (the next field may wait for a
    // higher grade): only the map is brought up to date.
    if (user.fieldidx == pageField_ || endToldField_ == pageField_)
    {
        rearrangeRequested_ = true;
        return;
    }
    // The field on the page is taken.
    endToldField_ = pageField_;
    const _FieldBaseInfo* taken = user.GetFieldBaseInfo(pageField_);
    if (taken && taken->readScript > 1)
        return openNextStage();
    if (taken && StartQuestDialogBox(taken->endscript))
    {
        endScriptPending_ = true;
        return;
    }
    OnResultBoxOkButton(nullptr);
}

void FieldLayer::WeekEnded(int result)
{
    // The poll may say so again while the message is up; a late one, after the field has gone.
    if (childByTag(MessageDialogTag) || !isRunning())
        return;
    if (result == kFieldWeekTimeOver)
        MessageDialogBoxWithCallbackNone(fieldtext::kWeekTimeOver.get(),
                                         CallWithNode(this, &FieldLayer::OnResultBoxOkButton));
    else
        MessageDialogBoxWithCallbackNone(fieldtext::kWeekOver.get(),
                                         CallWithNode(this, &FieldLayer::OnCloseFieldkButton));
}

// ---- The map's arrangement --------------------------------------------------------------------------------------

void FieldLayer::ShowSlotCountdown(int slot, const _TerritoryBaseInfo& territory, int clock, bool hideWholeGauge)
{
    if (!page_)
        return;
    if (territory.nowHP < territory.hp && territory.hp_full_time > 0)
    {
        page_->ChangeTimer(slot, kCountdownRecovery, territory.hp_full_time - clock);
        page_->ChangeGage(slot, protocol::hitPointGauge(territory.nowHP, territory.hp));
        return;
    }
    if (hideWholeGauge)
        page_->ChangeGage(slot, 101);
    UserData& user = UserData::getInstance();
    const protocol::BorderState border = protocol::borderOf(territory, territoryFinder(user, pageField_));
    if (protocol::isEnemyTerritory(territory.owner) && territory.next_attack_time >= 1 && border.hasBorder &&
        !border.allCastles)
        page_->ChangeTimer(slot, kCountdownCounterattack, territory.next_attack_time - clock);
    else
        page_->ChangeTimer(slot, kCountdownCounterattack, -1);
}

void FieldLayer::StepSlots(int now)
{
    UserData& user = UserData::getInstance();
    for (int slot = 0; slot < kFieldPageSlots; ++slot)
    {
        const _TerritoryBaseInfo* territory = user.GetTerritoryBaseInfo(pageField_, slot);
        if (!territory)
            break;
        ShowSlotCountdown(slot, *territory, now, true);
    }
}

void FieldLayer::fieldRearray(int clock)
{
    arranged_ = true;
    UserData& user = UserData::getInstance();
    setTargetGold(static_cast<int>(user.coin));
    const auto find = territoryFinder(user, pageField_);
    for (int slot = 0; slot < kFieldPageSlots; ++slot)
    {
        _TerritoryBaseInfo* territory = user.GetTerritoryBaseInfo(pageField_, slot);
        if (!territory)
            break;
        const bool hasBorder = protocol::borderOf(*territory, find).hasBorder;
        if (protocol::isEnemyTerritory(territory->owner) && hasBorder && territory->next_attack_time < clock)
        {
            // The enemy strikes back one battle cooldown from now; poll then at the latest.
            territory->next_attack_time = clock + territory->cooltime_battle;
            if (user.fieldnext <= 0 || user.fieldnext > territory->next_attack_time)
                user.fieldnext = territory->next_attack_time;
        }
        if (page_)
            page_->ChangeFocusType(slot, ArrangedFocusType(territory->icon, territory->owner, hasBorder));
        ShowSlotCountdown(slot, *territory, clock, false);
    }
}

// ---- The attack -------------------------------------------------------------------------------------------------

void FieldLayer::attack(int slot, bool confirmed)
{
    UserData& user = UserData::getInstance();
    // A map that still shows a field the player has left has nothing on it to fight for.
    if (pageField_ != user.fieldidx)
        return;
    const _TerritoryBaseInfo* territory = user.GetTerritoryBaseInfo(pageField_, slot);
    if (!territory || !protocol::isAttackableTerritory(territory->owner))
        return;
    touchedTerritory_ = slot;
    if (!protocol::canAttack(*territory, territoryFinder(user, pageField_)))
        return;

    const int cooldown = user.getRemainBattleTimeField();
    const int price = InstantPrice();
    const AttackDecision decision = DecideAttack(cooldown, price, static_cast<int>(user.coin), confirmed);
    switch (decision.step)
    {
    case AttackStep::Battle:
        return RequestBattle(slot, territory->index, decision.force);
    case AttackStep::Confirm:
        return MessageDialogBoxWithCallback(fmt::sprintf(fieldtext::kInstantQuestion.get(), price),
                                            CallWithNode(this, &FieldLayer::OnMessageDialogBoxOkButton),
                                            CallWithNode(this, &FieldLayer::OnMessageDialogBoxCancelButton));
    case AttackStep::NotEnoughGold:
        ResetScript();
        return QuestDialogBox(fieldtext::kNotEnoughGold.get(), kFieldFaceRefusal);
    case AttackStep::CannotBattle:
        ResetScript();
        return QuestDialogBox(CannotBattleText(cooldown, price, UserData::isKorean()), kFieldFaceRefusal);
    }
}

void FieldLayer::OnMessageDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    // Unlocked first, so that a speech box the attack opens keeps the scene locked.
    SetBusy(false);
    if (touchedTerritory_ >= 0)
        attack(touchedTerritory_, true);
}

void FieldLayer::OnMessageDialogBoxCancelButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
}

void FieldLayer::RequestBattle(int slot, int territoryIndex, int force)
{
    EnableLoadingOnTop();
    ServerCall(protocol::kPageFieldBattle, "battle")
        .player()
        .guest()
        .field("fieldidx", UserData::getInstance().fieldidx)
        .field("teridx", territoryIndex)
        .field("force", force)
        .send(this, &FieldLayer::OnBattleCompleted);
    attackedTerritory_ = slot;
}

void FieldLayer::OnBattleCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::decoded(response);
    if (!reply.answered())
        return showErrorDialog(999);
    const int result = reply.result();
    if (result == kNoResult)
        return showErrorDialog(0);
    UserData& user = UserData::getInstance();
    switch (result)
    {
    case kResultOk:
        if (isRunning())
            playEffect_attack(0, attackedTerritory_);
        user.ReadUserDocument(reply.root(), false);
        user.CalculateHeroStat();
        if (!isRunning())
            return;
        FollowProgress();
        updateGoogleRank();
        return;
    case kFieldNotYet:
    {
        int remain = 0;
        int price = kDefaultInstantPrice;
        reply.root().read("remaintime", remain);
        reply.root().read("instprice", price);
        SetBusy(false);
        if (remain >= 0 && isRunning())
        {
            ResetScript();
            QuestDialogBox(CannotBattleText(remain, price, UserData::isKorean()), kFieldFaceRefusal);
        }
        return;
    }
    case kFieldWeekTimeOver:
    case kFieldWeekOver:
        return WeekEnded(result);
    default:
        return showErrorDialog(result);
    }
}

void FieldLayer::showErrorDialog(int code)
{
    // Only a late reply asks once the field has gone; there is nothing to tell it on.
    if (!isRunning())
        return SetBusy(false);
    SoundManager::sharedManager().PlayEffectVib(kButtonClickSound, false, true, 10);
    refreshFromState();
    SetBusy(false);
    ResetScript();
    if (code == kFieldQuietA || code == kFieldQuietB)
        return;
    QuestDialogBox(fieldtext::kBattleFailed.get(), kFieldFaceError);
}

void FieldLayer::playEffect_attack(int kind, int slot)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kAttackEffects)))
        return;
    const _TerritoryBaseInfo* territory = UserData::getInstance().GetTerritoryBaseInfo(pageField_, slot);
    if (!territory)
        return;
    const AttackEffect& effect = kAttackEffects[kind];
    std::vector<std::string> files;
    for (int n = 1; n <= effect.frames; ++n)
        files.push_back(fmt::sprintf(effect.pictures, n));
    std::vector<ke::FramePtr> frames = FramesFromFiles(files);
    auto sprite = ke::Sprite::create(fmt::sprintf(effect.pictures, 1));
    sprite->setPosition(static_cast<float>(territory->posx), static_cast<float>(territory->posy));
    sprite->setScale(kEffectScale);
    sprite->run(ke::sequence(ke::animate(std::move(frames), kEffectFrameSeconds),
                             ke::callN([this](ke::Node* node) { endEffect_battle(node); })));
    addChild(std::move(sprite), kEffectZ);
    SoundManager::sharedManager().PlayEffect(kBattleSound, false);
}

void FieldLayer::endEffect_battle(ke::Node* node)
{
    if (node)
        node->removeFromParent(true);
}

// ---- Field scripts ----------------------------------------------------------------------------------------------

void FieldLayer::ResetScript()
{
    runningScript_ = -1;
    scriptLine_ = 0;
}

void FieldLayer::ShowScriptLine(int line)
{
    const _ScriptLine* text = UserData::getInstance().GetScriptLines(line);
    if (text)
        QuestDialogBox(UserData::isKorean() ? text->textkr : text->text, text->icon);
}

bool FieldLayer::StartQuestDialogBox(int script)
{
    ResetScript();
    UserData& user = UserData::getInstance();
    const _FieldScript* lines = user.GetFieldScript(script);
    if (!lines || lines->lines[0] < 0 || !user.GetScriptLines(lines->lines[0]))
        return false;
    runningScript_ = script;
    ShowScriptLine(lines->lines[0]);
    return true;
}

void FieldLayer::OnQuestDialogBoxOkButton(ke::Node* dialog)
{
    RemovePopup(dialog);
    SetBusy(false);
    UserData& user = UserData::getInstance();
    if (runningScript_ >= 0 && scriptLine_ < kLastScriptLine)
        if (const _FieldScript* lines = user.GetFieldScript(runningScript_))
        {
            const int next = lines->lines[scriptLine_ + 1];
            if (next >= 0 && user.GetScriptLines(next))
            {
                ++scriptLine_;
                return ShowScriptLine(next);
            }
        }
    ResetScript();
    SoundManager::sharedManager().ResumeBackgroundMusic();
    Native::hideAds();
    if (endScriptPending_)
    {
        endScriptPending_ = false;
        OnResultBoxOkButton(nullptr);
    }
}

// ---- The campaign -----------------------------------------------------------------------------------------------

void FieldLayer::InitPageLayer()
{
    UserData& user = UserData::getInstance();
    bool enemyLeft = false;
    for (int slot = 0; slot < kFieldPageSlots; ++slot)
    {
        const _TerritoryBaseInfo* territory = user.GetTerritoryBaseInfo(user.fieldidx, slot);
        if (!territory)
            break;
        enemyLeft = enemyLeft || protocol::isEnemyTerritory(territory->owner);
    }
    if (!enemyLeft)
    {
        const _FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx);
        if (!field)
            QuestDialogBox(fieldtext::kNextWorldSoon.get(), kFieldFaceGuide);
        else if (user.cacheGrade < field->open_grade)
            QuestDialogBox(gradeTooLowText(user, field->open_grade), kFieldFaceGuide);
        else
        {
            user.goNextField();
            user.SaveUserData(false);
        }
    }
    if (page_)
        removeChild(page_, true);
    auto page = ke::Node::make<FieldPageLayer>();
    pageField_ = user.fieldidx;
    page->Init(pageField_);
    page->setPosition(0, 0);
    page->setAnchorPoint({0, 0});
    page_ = page.get();
    addChild(std::move(page), kPageZ);
}

void FieldLayer::openNextStage()
{
    endScriptPending_ = false;
    UserData& user = UserData::getInstance();
    _FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx);
    if (!field)
        return QuestDialogBox(fieldtext::kNextWorldSoon.get(), kFieldFaceGuide);
    user.goNextField();
    user.SaveUserData(false);
    if (user.cacheGrade < field->open_grade)
        return QuestDialogBox(gradeTooLowText(user, field->open_grade), kFieldFaceGuide);
    pageField_ = user.fieldidx;
    if (page_)
        page_->Init(pageField_);
    field->locked = 0;
    arranged_ = false;
    battleProcess(true);
    user.SaveUserData(false);
}

void FieldLayer::OnResultBoxOkButton(ke::Node* node)
{
    RemovePopup(node);
    SetBusy(false);
    SoundManager::sharedManager().ResumeBackgroundMusic();
    openNextStage();
}

void FieldLayer::ResultBox()
{
    UserData& user = UserData::getInstance();
    const _FieldBaseInfo* field = user.GetFieldBaseInfo(user.fieldidx);
    auto result = FieldResult::create(field ? field->reward : 0, this, &FieldLayer::OnResultBoxOkButton);
    const ke::Size win = ke::stage().winSize();
    result->setPosition(win.width / 2, win.height / 2);
    SetBusy(true);
    user.resetBattleTimeField();
    addChild(std::move(result), kResultZ, kFieldResultTag);
}
