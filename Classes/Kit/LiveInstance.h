#pragma once

// The one live object of a class, or null: how a reply or a test finds the pop-up or list that is on screen.
template <typename T> class LiveInstance
{
public:
    static T* instance() { return live_ ? static_cast<T*>(live_) : nullptr; }

protected:
    LiveInstance() { live_ = this; }
    ~LiveInstance()
    {
        if (live_ == this)
            live_ = nullptr;
    }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

private:
    static inline LiveInstance* live_ = nullptr;
};
