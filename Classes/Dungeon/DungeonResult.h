#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Engine/Input.h"
#include "Engine/Layer.h"
#include "Engine/Menu.h"

#include <memory>

// The result of a cleared dungeon: its rewards on a panel, closed by any touch or by Back, which report to the
// owner with the dialog as the node; the owner removes it.
class DungeonResult : public ke::Layer
{
public:
    DungeonResult();

    // Nothing when it cannot be made.
    static std::shared_ptr<DungeonResult> create(int dungeonIndex, CallWithNode close);
    bool InitWithTarget(int dungeonIndex, CallWithNode close);
    void setReward(int gold, int exp, int hpRecover, int antiBreak, int probUp, int hpPotion, int gate);
    void RemoveDialogFromTarget(ke::Node* parent);
    void MenuCallback(ke::Node* sender);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch& touch) override;
    void onBack() override;
    const char* kind() const override { return "result"; }

    int dungeonIndex() const { return dungeonIndex_; }

protected:
    void registerTouch() override;

private:
    void InitLabel();
    void InitButtons();
    void close();

    CallWithNode close_;
    int dungeonIndex_ = 0;
    int gold_ = 0;
    int exp_ = 0;
    int hpRecover_ = 0;
    int antiBreak_ = 0;
    int probUp_ = 0;
    int hpPotion_ = 0;
    int gate_ = -1;
    bool built_ = false;
    std::shared_ptr<ke::Menu> menu_;
};
