#pragma once

#include "Classes/Bridge/Host.h"

#include <jni.h>

#include <mutex>
#include <string>

namespace kelvadore
{

// Host over JNI: each call finds the class and the static method at the moment of the call, leaves no local
// reference and no exception behind, and works from any thread (one that the virtual machine does not know is
// attached for the call).
class JniHost final : public Host
{
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}

    std::optional<HostValue> call(std::string_view className, std::string_view method, std::string_view descriptor,
                                  std::span<const HostValue> args) override;

    // Keeps the activity and its class loader for the life of the process; the loader finds the app's classes
    // on threads whose own loader does not know them.
    void keepActivity(JNIEnv* env, jobject activity);

private:
    jclass findClass(JNIEnv* env, const std::string& name);

    JavaVM* vm_;
    std::mutex mutex_;
    jobject activity_ = nullptr;
    jobject classLoader_ = nullptr;
};

// A host string as UTF-8, through UTF-16 so that characters outside the basic plane arrive whole; null is empty.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local host string; null when the virtual machine is out of memory (the exception is cleared).
jstring toJava(JNIEnv* env, std::string_view text);

} // namespace kelvadore
