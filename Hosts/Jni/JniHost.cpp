/*
 * Calls static Java methods by class name, method name and JNI descriptor, converting arguments
 * and results between HostValue and Java values. A call parses the descriptor, gets an interface
 * for the thread, opens a local frame, looks up the class and method, then picks the JNI function
 * by result type. An empty optional means the method was not invoked; one that threw yields the
 * default value of its result type. On threads attached from native code, findClass may need the
 * class loader that keepActivity stored under the mutex, so keepActivity has to run first.
 */
#include "Hosts/Jni/JniHost.h"

#include "Classes/Bridge/Utf.h"
#include "Engine/Log.h"

#include <algorithm>
#include <vector>

namespace kelvadore
{
namespace
{
// The calling thread's interface, attaching it for the length of one call when the virtual machine does not
// know it.
class ThreadEnv
{
public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm)
    {
        const jint status = vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_4);
        if (status == JNI_EDETACHED)
        {
            // Only an attachment made here sets the flag, so the destructor leaves a thread alone
            // when the virtual machine already knew it; detaching that one would invalidate its
            // caller's interface.
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK)
                attached_ = true;
            else
                env_ = nullptr;
        }
        else if (status != JNI_OK)
            env_ = nullptr;
    }
    ~ThreadEnv()
    {
        if (attached_)
            vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Every local reference made inside goes when it ends.
class LocalFrame
{
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0)
    {
        // A failed push leaves an OutOfMemoryError pending, and most JNI functions must not be
        // called while an exception is pending.
        if (!pushed_)
            env->ExceptionClear();
    }
    ~LocalFrame()
    {
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Serves both as a test and as cleanup: true means an exception was pending and is now gone.
bool cleared(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}
} // namespace

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!text)
        return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars)
    {
        cleared(env);
        return {};
    }
    std::string utf8 =
        utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    // The characters stay borrowed until this release, so it has to come after the conversion,
    // which made its own copy.
    env->ReleaseStringChars(text, chars);
    return utf8;
}

jstring toJava(JNIEnv* env, std::string_view text)
{
    const std::u16string utf16 = utf8ToUtf16(text);
    // The length counts UTF-16 units, not characters: U+1F600 is four bytes in UTF-8 and goes in
    // as two units.
    jstring string = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!string)
        cleared(env);
    return string;
}

void JniHost::keepActivity(JNIEnv* env, jobject activity)
{
    LocalFrame frame(env, 8);
    if (!frame.pushed() || !activity)
        return;
    jobject loader = nullptr;
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID getLoader =
        env->GetMethodID(env->FindClass("java/lang/Class"), "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (getLoader)
        loader = env->CallObjectMethod(activityClass, getLoader);
    // A failed loader lookup is dropped here, so the activity is still kept without a loader.
    cleared(env);

    // Taken after the call into Java, so the lock is not held while Java code runs. The first
    // activity wins; later calls change nothing.
    const std::lock_guard lock(mutex_);
    if (activity_)
        return;
    // Global references, because the local ones end with the frame or the caller's native method.
    activity_ = env->NewGlobalRef(activity);
    if (loader)
        classLoader_ = env->NewGlobalRef(loader);
}

jclass JniHost::findClass(JNIEnv* env, const std::string& name)
{
    if (jclass found = env->FindClass(name.c_str()))
        return found;
    cleared(env);
    jobject loader = nullptr;
    {
        // The lock covers just the pointer's copy; the reference stays usable afterwards because
        // it is set once and not replaced.
        const std::lock_guard lock(mutex_);
        loader = classLoader_;
    }
    if (!loader)
        return nullptr;
    // FindClass wants slashes, loadClass wants dots: "java/lang/String" becomes
    // "java.lang.String".
    std::string dotted = name;
    std::ranges::replace(dotted, '/', '.');
    jmethodID loadClass =
        env->GetMethodID(env->FindClass("java/lang/ClassLoader"), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // Each step runs only if the one before succeeded, so loadClass is not invoked with a null
    // method or name; one check below clears whatever was thrown.
    jstring javaName = loadClass ? toJava(env, dotted) : nullptr;
    jobject found = javaName ? env->CallObjectMethod(loader, loadClass, javaName) : nullptr;
    if (cleared(env))
        return nullptr;
    return static_cast<jclass>(found);
}

std::optional<HostValue> JniHost::call(std::string_view className, std::string_view method, std::string_view descriptor,
                                       std::span<const HostValue> args)
{
    const auto signature = parseDescriptor(descriptor);
    if (!signature)
        return std::nullopt;
    const ThreadEnv threadEnv(vm_);
    JNIEnv* env = threadEnv.get();
    if (!env)
        return std::nullopt;
    // Sixteen references for the lookups and the result, plus one for each argument that may
    // become a Java string. Declared after threadEnv, so it is popped while the thread is still
    // attached.
    const LocalFrame frame(env, static_cast<jint>(16 + args.size()));
    if (!frame.pushed())
        return std::nullopt;

    jclass hostClass = findClass(env, std::string(className));
    if (!hostClass)
        return std::nullopt;
    jmethodID id = env->GetStaticMethodID(hostClass, std::string(method).c_str(), std::string(descriptor).c_str());
    if (!id)
    {
        cleared(env);
        return std::nullopt;
    }

    // A jvalue is a union without a type tag, and the member filled follows the argument's own
    // type. The arguments must therefore match the descriptor in count, order and type.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const HostValue& arg = args[i];
        if (const auto* flag = std::get_if<bool>(&arg))
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        else if (const auto* number = std::get_if<std::int32_t>(&arg))
            values[i].i = *number;
        else if (const auto* big = std::get_if<std::int64_t>(&arg))
            values[i].j = *big;
        else if (const auto* real = std::get_if<float>(&arg))
            values[i].f = *real;
        else if (const auto* text = std::get_if<std::string>(&arg))
        {
            values[i].l = toJava(env, *text);
            if (!values[i].l)
                return std::nullopt;
        }
    }

    // Set beforehand so that a void method, or a string method that throws, still has a value to
    // hold.
    HostValue result = defaultValue(signature->result);
    switch (signature->result)
    {
    case HostType::Void:
        env->CallStaticVoidMethodA(hostClass, id, values.data());
        break;
    case HostType::Boolean:
        result = env->CallStaticBooleanMethodA(hostClass, id, values.data()) == JNI_TRUE;
        break;
    case HostType::Int:
        result = std::int32_t{env->CallStaticIntMethodA(hostClass, id, values.data())};
        break;
    case HostType::Long:
        result = std::int64_t{env->CallStaticLongMethodA(hostClass, id, values.data())};
        break;
    case HostType::Float:
        result = env->CallStaticFloatMethodA(hostClass, id, values.data());
        break;
    case HostType::String:
    {
        const auto text = static_cast<jstring>(env->CallStaticObjectMethodA(hostClass, id, values.data()));
        // toUtf8 makes JNI calls, which are not allowed while the method's exception is pending.
        if (!env->ExceptionCheck())
            result = toUtf8(env, text);
        break;
    }
    }
    if (cleared(env))
    {
        // Only the method's name: its arguments may be keys or receipts.
        ke::logError("host method {} failed", method);
        return defaultValue(signature->result);
    }
    return result;
}

} // namespace kelvadore
