#include "Classes/HeroManage/HeroSkillView.h"

#include "Classes/Bridge/SoundManager.h"
#include "Classes/HeroManage/ForgingEffect.h"
#include "Classes/HeroManage/HeroLayer.h"
#include "Classes/HeroManage/HeroRules.h"
#include "Classes/HeroManage/HeroTexts.h"
#include "Classes/HeroManage/ReinforceRules.h"
#include "Classes/Kit/Layout.h"
#include "Classes/Kit/Pieces.h"
#include "Classes/State/Reply.h"
#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Engine/Action.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"

#include <fmt/format.h>

using kelvadore::SoundManager;

namespace
{
constexpr const char* kSheet = "Images/ranking.plist";

constexpr Text kReceiving{"정보를 불러오는 중입니다.", "Receive information.\nPlease wait a minute."};
constexpr Text kLoading{"스킬 정보를 불러오는 중입니다.", "Loading now.\nPlease wait a minute."};
constexpr Text kLoadingFailed{"스킬 정보를 불러오데 실패했습니다.\n잠시후 다시 시도해주세요.", "Loading failed."};
constexpr Text kNoProbUp{"강화 확률 증가 포션이 없습니다.", "You don't have Prob-up Potion"};
constexpr Text kTrainFailed{"스킬 수련에 실패했습니다.", "Failed to Skill Level up."};
constexpr Text kSkillAtTop{"스킬 레벨이 최고입니다.\n더 이상은 수련이 불가능합니다.", "Skill level is maximum"};
constexpr Text kProbUpCaptionText{"강화율 10% 증가 ", "Prob-Up 10% Potion"};

constexpr int kSkillAtTopCode = -2;
constexpr int kNotEnoughGoldCode = -1;

constexpr ke::Color3 kNameColour{251, 232, 135};
constexpr ke::Color3 kNextColour{226, 162, 9};
constexpr uint8_t kPanelOpacity = 140;
constexpr int kEffectZ = 11;

std::shared_ptr<ke::ColorLayer> panel(float width, float height)
{
    return ke::ColorLayer::create({0, 0, 0, kPanelOpacity}, {width, height});
}

} // namespace

bool HeroSkillView::initWithLayer(int heroSlot, int reserved, HeroLayer* owner)
{
    heroSlot_ = heroSlot;
    reserved_ = reserved;
    return MenuPopup::initWithLayer(owner);
}

void HeroSkillView::onEnter()
{
    MenuPopup::onEnter();
    if (!menu_)
        build();
}

void HeroSkillView::build()
{
    const bool korean = UserData::isKorean();
    const UserData& user = UserData::getInstance();
    const float cx = centre_.x;
    const float cy = centre_.y;

    // The leader boards' sheet: this pop-up draws nothing of it, so it may be missing.
    ke::stage().frames().addSheet(kSheet);
    AddDimLayer();
    AddPanel(kLargePopupPanel);

    auto info = MakeLabel(kReceiving.get(), 25, {cx, cy}, {0.5f, 0.5f});
    info_ = info.get();
    addChild(std::move(info), 2);

    ke::Menu* menu = AddCloseButton(kLargePanelCloseAt, kCloseMenuZ);
    menu_ = menu;
    auto train = MakeButton(korean ? "btn_enforce_kr_normal.png" : "btn_enforce_en_normal.png",
                            korean ? "btn_enforce_kr_selected.png" : "btn_enforce_en_selected.png", true, kTrainButton);
    train->setPosition(cx + 160, cy - 240);
    train->setScale(1.2f);
    train->setVisible(false);
    train_ = train.get();
    menu->addItem(std::move(train), 0, kTrainButton);

    std::vector<std::shared_ptr<ke::MenuItem>> states = {ke::MenuItemPicture::fromFrames("cb_checked.png", "", nullptr),
                                                         ke::MenuItemPicture::fromFrames("cb_normal.png", "", nullptr)};
    auto toggle = ke::MenuItemToggle::create(std::move(states), [this](ke::Node* item) { ButtonCallback(item); });
    toggle->setPosition(cx - 10, cy - 240);
    toggle->setAnchorPoint({0.5f, 0.6f});
    toggle->setSelectedIndex(user.pupOn ? 0 : 1);
    probUp_ = toggle.get();
    menu->addItem(std::move(toggle), 3, kProbUpToggle);

    auto strip = panel(290, 60);
    strip->setPosition(cx - 265, cy - 270);
    addChild(std::move(strip), 2);
    auto icon = ke::Sprite::createWithFrame("icon_probup.png");
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(cx - 225, cy - 240);
    addChild(std::move(icon), 3, kProbUpIcon);
    addChild(MakeLabel(kProbUpCaptionText.get(), korean ? 18 : 16, {cx - 122, cy - 236}, {0.5f, 0}), 3, kProbUpCaption);
    auto count = MakeLabel(PotionCountText(user.pupotion, korean), 20, {cx - 122, cy - 238}, {0.5f, 1});
    potionCount_ = count.get();
    addChild(std::move(count), 3, kProbUpCount);

    RequestHeroSkill();
}

// ---- The skill list ---------------------------------------------------------------------------------------------

void HeroSkillView::RequestHeroSkill()
{
    EnableLoadingOnTop();
    if (info_)
    {
        info_->setString(kLoading.get());
        info_->setVisible(true);
    }
    ServerCall(protocol::kPageSkillList, "notice")
        .player()
        .field("language", UserData::isKorean() ? "kr" : "en")
        .build()
        .field("heroidx", heroSlot_)
        .field("slotidx", 0)
        .send(this, &HeroSkillView::OnMovHeroSkillCompleted);
}

void HeroSkillView::OnMovHeroSkillCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::raw(response);
    // Nothing of the skill is kept but what this pop-up shows.
    if (!reply.answered() || !isRunning())
        return;
    if (info_)
        info_->setVisible(false);
    if (!reply.succeeded())
    {
        if (info_)
        {
            info_->setString(kLoadingFailed.get());
            info_->setVisible(true);
        }
        return;
    }
    const JsonView root = reply.root();
    root.read("icon", icon_);
    root.read("namekr", namekr_);
    root.read("name", name_);
    root.read("messagekr", messagekr_);
    root.read("message", message_);
    ReadSkillSteps(root["now"], now_, false);
    ReadSkillSteps(root["next"], next_, true);
    showSkill();
}

void HeroSkillView::showSkill()
{
    const bool korean = UserData::isKorean();
    const float cx = centre_.x;
    const float cy = centre_.y;
    const float y0 = cy - 19;

    auto box = ke::Sprite::createWithFrame("hero_itembox_normal.png");
    box->setPosition(cx - 220, cy + 166);
    box->setScale(1.4f);
    addChild(std::move(box), 5);
    auto skill = ke::Sprite::createWithFrame(fmt::format("skill{}.png", heroSlot_ + 1));
    skill->setPosition(cx - 220, cy + 166);
    skill->setScale(1.4f);
    skillIcon_ = skill.get();
    addChild(std::move(skill), 6);

    auto title = panel(420, 100);
    title->setPosition(cx - 155, cy + 116);
    addChild(std::move(title), 3);
    addChild(MakeLabel(korean ? namekr_ : name_, 28, {cx - 140, cy + 206}, {0, 1}, kNameColour), 4);
    auto message = ke::Label::create(korean ? messagekr_ : message_, kGameFont, 22, {400, 100}, ke::HAlign::Left,
                                     ke::VAlign::Center);
    message->setAnchorPoint({0, 1});
    message->setPosition(cx - 140, cy + 196);
    addChild(std::move(message), 4);

    addChild(MakeLabel(" → ", 25, {cx, cy - 29}, {0.5f, 0.5f}), 5);

    const SkillStep* steps[] = {&now_, &next_};
    for (int k = 0; k < 2; ++k)
    {
        const float x = cx + (k == 0 ? -150.0f : 150.0f);
        auto back = panel(230, 210);
        back->setPosition(x - 115, y0 - 105);
        addChild(std::move(back), 3);
        auto text = ke::Label::create(korean ? steps[k]->textkr : steps[k]->text, kGameFont, 24, {220, 200},
                                      ke::HAlign::Center, ke::VAlign::Center);
        text->setAnchorPoint({0.5f, 0.5f});
        text->setPosition(x, y0);
        text->setColor(k == 0 ? ke::kWhite : kNextColour);
        addChild(std::move(text), 4);
    }

    auto bar = panel(530, 40);
    bar->setPosition(cx - 265, cy - 189);
    addChild(std::move(bar), 3);
    addChild(MakeLabel(SkillPriceText(next_.coin, korean), 25, {cx - 250, cy - 169}, {0, 0.5f}), 4);
    auto rate = MakeLabel("", 25, {cx + 250, cy - 169}, {1, 0.5f});
    rate_ = rate.get();
    addChild(std::move(rate), 4);
    showRate();

    if (train_ && next_.level > 0)
        train_->setVisible(true);
}

void HeroSkillView::showRate()
{
    if (rate_)
        rate_->setString(SkillSuccessRateText(next_.upprob, UserData::getInstance().pupOn, UserData::isKorean()));
}

// ---- Taps -------------------------------------------------------------------------------------------------------

void HeroSkillView::onBack()
{
    if (!busy_)
        FireCloseCallback();
}

void HeroSkillView::ButtonCallback(ke::Node* sender)
{
    SoundManager::sharedManager().PlayEffect(kButtonClickSound, false);
    if (!sender)
        return;
    if (sender == probUp_)
        return onProbUpToggle();
    switch (sender->tag())
    {
    case kCloseButton:
        return onBack();
    case kTrainButton:
        if (train_)
            train_->setEnabled(false);
        return RequestHeroSkillUp();
    default:
        return;
    }
}

void HeroSkillView::onProbUpToggle()
{
    UserData& user = UserData::getInstance();
    bool on = probUp_->selectedIndex() == 0;
    if (on && user.pupotion < 1)
    {
        MessageBox(kNoProbUp.get());
        probUp_->setSelectedIndex(1);
        on = false;
    }
    user.pupOn = on;
    showRate();
}

// ---- Training ---------------------------------------------------------------------------------------------------

void HeroSkillView::RequestHeroSkillUp()
{
    EnableLoadingOnTop();
    ServerCall call(protocol::kPageSkillTraining, "notice");
    call.player()
        .field("language", UserData::isKorean() ? "kr" : "en")
        .build()
        .field("heroidx", heroSlot_)
        .field("slotidx", 0);
    if (UserData::getInstance().pupOn)
        call.field("pup", 1);
    call.send(this, &HeroSkillView::OnMovHeroSkillUpCompleted);
}

void HeroSkillView::OnMovHeroSkillUpCompleted(const ke::HttpResponse& response)
{
    DisableLoadingOnTop();
    const Reply reply = Reply::raw(response);
    int outcome = 0;
    if (reply.succeeded())
    {
        UserData::getInstance().ReadUserDocument(reply.root(), false);
        reply.root().read("success", outcome);
    }
    // A try was forged, and paid for: the main menu shows the new level and gold once the forging has played, or
    // at once when the pop-up has gone.
    if (reply.succeeded() && outcome >= kOutcomeFailure && outcome <= kOutcomeSuperSuccess)
        ReportChange(true);
    if (!isRunning())
        return;
    if (!reply.answered())
    {
        if (train_)
            train_->setEnabled(true);
        return;
    }
    if (info_)
        info_->setVisible(false);
    if (!reply.succeeded())
    {
        if (train_)
            train_->setEnabled(true);
        return reserveMessageBox(kTrainFailed.get());
    }
    outcome_ = outcome;

    if (outcome_ == kSkillAtTopCode)
        return MessageBox(kSkillAtTop.get());
    if (outcome_ == kNotEnoughGoldCode)
        return MessageDialogBoxWithCallback(kNotEnoughGold.get(), &HeroSkillView::OnMessageBoxShopButton);
    if (outcome_ >= kOutcomeFailure && outcome_ <= kOutcomeSuperSuccess)
        playEffect_enforce();
}

// ---- The outcome ------------------------------------------------------------------------------------------------

void HeroSkillView::playEffect_enforce()
{
    PlayForging(*this, {winSize_.width / 2, winSize_.height / 2 + 25}, kEffectZ,
                [this](ke::Node* node) { endEffect_enf(node); });
}

void HeroSkillView::endEffect_enf(ke::Node* animation)
{
    if (animation && animation->parent() == this)
        removeChild(animation, true);
    OutcomeShown();
    if (outcome_ >= kOutcomeSuccess)
    {
        SoundManager::sharedManager().PlayEffectVibPattern(kSuccessSound, false, true, kSuccessVibration);
        playEffect_success();
    }
    else
    {
        SoundManager::sharedManager().PlayEffect(kFailureSound, false);
        playEffect_failure();
    }
    if (train_)
        train_->setEnabled(true);
}

namespace
{
ke::SpritePtr lettering(const char* korean, const char* english, ke::Size win)
{
    auto sprite = ke::Sprite::create(UserData::isKorean() ? korean : english);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(win.width / 2, win.height * 3 / 5);
    return sprite;
}
} // namespace

void HeroSkillView::playEffect_success()
{
    auto rays = ke::Sprite::create("Images/effect/success1.png");
    rays->setAnchorPoint({0.5f, 0.5f});
    rays->setPosition(centre_.x - 220, centre_.y + 166);
    rays->run(ke::sequence(ke::rotateTo(1.0f, -30), ke::removeSelf()));
    addChild(std::move(rays), kEffectZ);

    auto text = lettering("Images/Text/success_kr.png", "Images/Text/success_en.png", winSize_);
    text->run(ke::sequence(ke::wait(1.0f), ke::callN([this](ke::Node* node) { OnMessageBoxOkButton(node); })));
    addChild(std::move(text), kEffectZ);
}

void HeroSkillView::playEffect_failure()
{
    auto text = lettering("Images/Text/failure_kr.png", "Images/Text/failure_en.png", winSize_);
    text->run(ke::sequence(ke::wait(1.0f), ke::callN([this](ke::Node* node) { OnMessageBoxOkButton(node); })));
    addChild(std::move(text), kEffectZ);
}

// ---- Messages ---------------------------------------------------------------------------------------------------

void HeroSkillView::MessageBox(DialogText text)
{
    PopupView::MessageBox(std::move(text));
    if (childByTag(MessageDialogTag))
        busy_ = true;
}

void HeroSkillView::MessageDialogBoxWithCallback(DialogText text, NodeHandler<HeroSkillView> ok)
{
    if (!AddDialog(MessageDialog::create(std::move(text), this, ok, nullptr)))
        return;
    busy_ = true;
    if (menu_)
        menu_->setEnabled(false);
}

void HeroSkillView::OnMessageBoxOkButton(ke::Node* node)
{
    if (node && node->parent() == this)
        removeChild(node, true);
    busy_ = false;
    removeAllChildren(true);
    info_ = rate_ = potionCount_ = nullptr;
    skillIcon_ = nullptr;
    menu_ = nullptr;
    train_ = nullptr;
    probUp_ = nullptr;
    build();
}

void HeroSkillView::OnMessageBoxShopButton(ke::Node* dialog)
{
    if (dialog && dialog->parent() == this)
        removeChild(dialog, true);
    busy_ = false;
    // The owner removes this pop-up when it closes: hold it for the shop.
    const std::shared_ptr<HeroLayer> owner = owner_.lock();
    FireCloseCallback();
    if (owner)
        owner->CoinShopCallback(nullptr);
}
