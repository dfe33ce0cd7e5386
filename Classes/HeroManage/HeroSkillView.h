#pragma once

#include "Classes/HeroManage/MenuPopup.h"
#include "Classes/HeroManage/MenuPopupRules.h"
#include "Engine/Label.h"

#include <string>

namespace ke
{
struct HttpResponse;
}

// Training the skill of the hero selected on the main menu: the skill's current and next step side by side, the
// price and the success rate, the prob-up switch and the train button. The server decides; the pop-up plays the
// outcome, tells the main menu, and then builds itself again from a fresh skill list.
class HeroSkillView : public MenuPopup
{
public:
    static constexpr int kTrainButton = 300;
    static constexpr int kProbUpToggle = 401;
    // Node tags of the prob-up strip.
    static constexpr int kProbUpIcon = 400;
    static constexpr int kProbUpCaption = 401;
    static constexpr int kProbUpCount = 402;

    bool initWithLayer(int heroSlot, int reserved, HeroLayer* owner);

    void onEnter() override;
    void onBack() override;
    void ButtonCallback(ke::Node* sender) override;

    void RequestHeroSkill();
    void RequestHeroSkillUp();
    void OnMovHeroSkillCompleted(const ke::HttpResponse& response);
    void OnMovHeroSkillUpCompleted(const ke::HttpResponse& response);

    void MessageBox(DialogText text) override;
    // A message box with an OK button only, whose OK runs the handler.
    void MessageDialogBoxWithCallback(DialogText text, NodeHandler<HeroSkillView> ok);
    // Every message box and outcome picture ends here: the pop-up is built again and asks for the skill anew.
    void OnMessageBoxOkButton(ke::Node* node) override;
    void OnMessageBoxShopButton(ke::Node* dialog);

    void playEffect_enforce();
    void playEffect_success();
    void playEffect_failure();
    void endEffect_enf(ke::Node* animation);

    // What the pop-up holds, for the tests' eyes.
    const SkillStep& currentStep() const { return now_; }
    const SkillStep& nextStep() const { return next_; }
    int outcome() const { return outcome_; }
    bool isBusy() const { return busy_; }
    ke::Label* infoLabel() const { return info_; }
    ke::Label* rateLabel() const { return rate_; }
    ke::MenuItem* trainButton() const { return train_; }
    ke::MenuItemToggle* probUpToggle() const { return probUp_; }

private:
    void build();
    void showSkill();
    void showRate();
    void onProbUpToggle();

    int heroSlot_ = 0;
    int reserved_ = 0;
    SkillStep now_;
    SkillStep next_;
    int icon_ = 0;
    std::string name_;
    std::string namekr_;
    std::string message_;
    std::string messagekr_;
    int outcome_ = 0;
    bool busy_ = false;

    ke::Label* info_ = nullptr;
    ke::Label* rate_ = nullptr;
    ke::Sprite* skillIcon_ = nullptr;
    ke::Menu* menu_ = nullptr;
    ke::MenuItem* train_ = nullptr;
    ke::MenuItemToggle* probUp_ = nullptr;
    ke::Label* potionCount_ = nullptr;
};
