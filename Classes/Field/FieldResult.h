#pragma once

#include "Classes/Kit/CallWithNode.h"
#include "Engine/Layer.h"

#include <memory>

// The campaign's reward: a panel with the prize in gold over a chest in turning rays. Any touch, or Back, closes it
// through its owner.
class FieldResult : public ke::Layer
{
public:
    template <typename T> static std::shared_ptr<FieldResult> create(int reward, T* target, NodeHandler<T> handler)
    {
        auto result = make<FieldResult>();
        result->reward_ = reward;
        if (handler)
            result->close_ = CallWithNode(target, handler);
        return result;
    }

    FieldResult();
    ~FieldResult() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const ke::Touch&) override { return true; }
    void onTouchEnded(const ke::Touch&) override { close(); }
    void onBack() override { close(); }
    const char* kind() const override { return "result"; }

    int reward() const { return reward_; }

protected:
    void registerTouch() override;

private:
    void close();

    int reward_ = 0;
    CallWithNode close_;
    bool built_ = false;
};
