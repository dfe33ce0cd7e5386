#pragma once

#include "Engine/Log.h"
#include "Engine/Node.h"

#include <functional>
#include <memory>
#include <type_traits>

// A member function of a target node that takes the sender node: how dialogs and pop-ups report to their owner.
//
//     CallWithNode(this, &HeroLayer::OnMessageDialogBoxOkButton)
//
// It holds the target weakly: a dialog that outlives its owner calls nothing.
template <typename T> using NodeHandler = void (T::*)(ke::Node*);

class CallWithNode
{
public:
    CallWithNode() = default;

    template <typename T>
    requires std::derived_from<T, ke::Node> CallWithNode(T* target, std::type_identity_t<NodeHandler<T>> handler)
    {
        if (!target || !handler)
            return;
        target_ = target->weak_from_this();
        // A target that nothing owns yet could not be reached safely later.
        KE_ASSERT(!target_.expired());
        call_ = [target, handler](ke::Node* sender) { (target->*handler)(sender); };
    }

    explicit operator bool() const { return static_cast<bool>(call_); }

    // The handler may remove the dialog that holds this object: the handler is copied, the target kept.
    void operator()(ke::Node* sender) const
    {
        const std::shared_ptr<ke::Node> target = target_.lock();
        if (!target || !call_)
            return;
        const std::function<void(ke::Node*)> call = call_;
        call(sender);
    }

private:
    std::weak_ptr<ke::Node> target_;
    std::function<void(ke::Node*)> call_;
};
