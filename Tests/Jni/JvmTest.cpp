// The host library in a real Java virtual machine with checked JNI: calls out, callbacks in from other threads,
// Korean and emoji both ways, and nothing that checked JNI complains of.

#include "Classes/Bridge/Utf.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace kelvadore
{
namespace
{
std::mutex messagesMutex;
std::string jvmMessages;

jint JNICALL captureMessage(FILE*, const char* format, va_list args)
{
    char line[2048];
    const int length = std::vsnprintf(line, sizeof line, format, args);
    const std::lock_guard lock(messagesMutex);
    jvmMessages += line;
    return length;
}

std::string takeMessages()
{
    const std::lock_guard lock(messagesMutex);
    return std::exchange(jvmMessages, {});
}

// The GL thread's context, off screen, as the host's GL view would have it current.
void makeContextCurrent()
{
    const auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display =
        platformDisplay ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 64, EGL_HEIGHT, 36, EGL_NONE};
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    eglMakeCurrent(display, surface, surface, context);
}

struct Jvm
{
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass activityClass = nullptr;
    jclass nativeClass = nullptr;
    jobject activity = nullptr;
    std::filesystem::path dataDir;
    std::vector<std::string> launchCalls;
};

Jvm& jvm()
{
    static Jvm instance;
    return instance;
}

jstring javaText(const std::string& text)
{
    const std::u16string utf16 = utf8ToUtf16(text);
    return jvm().env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

void failOnException()
{
    JNIEnv* env = jvm().env;
    if (!env->ExceptionCheck())
        return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "a Java exception";
}

// What the activity recorded since the last time.
std::vector<std::string> takeCalls()
{
    JNIEnv* env = jvm().env;
    const jmethodID take = env->GetStaticMethodID(jvm().activityClass, "takeCalls", "()[Ljava/lang/String;");
    const auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(jvm().activityClass, take));
    failOnException();
    std::vector<std::string> texts;
    for (jsize i = 0; calls && i < env->GetArrayLength(calls); ++i)
    {
        const auto text = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
        const jchar* chars = env->GetStringChars(text, nullptr);
        texts.push_back(utf16ToUtf8(
            {reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(env->GetStringLength(text))}));
        env->ReleaseStringChars(text, chars);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(calls);
    return texts;
}

void callNative(const char* name, const char* descriptor, ...)
{
    JNIEnv* env = jvm().env;
    const jmethodID method = env->GetStaticMethodID(jvm().nativeClass, name, descriptor);
    ASSERT_NE(method, nullptr) << name;
    va_list args;
    va_start(args, descriptor);
    env->CallStaticVoidMethodV(jvm().nativeClass, method, args);
    va_end(args);
    failOnException();
}

void frame()
{
    callNative("nativeFrame", "()V");
}

void callBackFromAnotherThread(const char* which)
{
    JNIEnv* env = jvm().env;
    const jmethodID method =
        env->GetMethodID(jvm().activityClass, "callBackFromAnotherThread", "(Ljava/lang/String;)V");
    const jstring name = env->NewStringUTF(which);
    env->CallVoidMethod(jvm().activity, method, name);
    env->DeleteLocalRef(name);
    failOnException();
}

class JvmEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Jvm& j = jvm();
        std::string classPath = std::string("-Djava.class.path=") + KELVADORE_TEST_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureMessage)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&j.vm, reinterpret_cast<void**>(&j.env), &args), JNI_OK);
        JNIEnv* env = j.env;

        j.activityClass = static_cast<jclass>(
            env->NewGlobalRef(env->FindClass("com/tolvaran/Kelvadorestrike/KelvadorestrikeActivity")));
        j.nativeClass =
            static_cast<jclass>(env->NewGlobalRef(env->FindClass("com/tolvaran/Kelvadorestrike/KelvadoreNative")));
        ASSERT_TRUE(j.activityClass && j.nativeClass);
        const jstring library = javaText(KELVADORE_PROBE_LIBRARY);
        env->CallStaticVoidMethod(
            j.activityClass, env->GetStaticMethodID(j.activityClass, "loadLibrary", "(Ljava/lang/String;)V"), library);
        failOnException();

        const jobject activity = env->NewObject(j.activityClass, env->GetMethodID(j.activityClass, "<init>", "()V"));
        j.activity = env->NewGlobalRef(activity);
        env->CallVoidMethod(j.activity, env->GetMethodID(j.activityClass, "initJNIBridge", "()V"));
        failOnException();

        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        makeContextCurrent();
        j.dataDir = std::filesystem::temp_directory_path() / "kelvadore-jni-test";
        std::filesystem::create_directories(j.dataDir);
        callNative("nativeInit", "(IILjava/lang/String;Ljava/lang/String;)V", 1280, 720, javaText(j.dataDir.string()),
                   javaText(j.dataDir.string()));
        j.launchCalls = takeCalls();
    }
    void TearDown() override { std::filesystem::remove_all(jvm().dataDir); }
};

class JniTest : public ::testing::Test
{
protected:
    void SetUp() override { takeCalls(); }
    void TearDown() override
    {
        const std::string messages = takeMessages();
        EXPECT_EQ(messages.find("WARNING"), std::string::npos) << messages;
        EXPECT_EQ(messages.find("FATAL"), std::string::npos) << messages;
    }
};

TEST_F(JniTest, TheLaunchCallsTheActivityWithItsTextsIntact)
{
    EXPECT_EQ(jvm().launchCalls, (std::vector<std::string>{
                                     "Vibrate 300",
                                     "client type 31",
                                     "guest key 손님🎮키",
                                     "push key []",
                                     "installed true false",
                                     "GooglePlay_saveScore 2 1099511627776",
                                     "OpenWebViewWithPos http://127.0.0.1/공지 0.0 0.0 1.0 1.0",
                                     "ShareWith 공유 🎉",
                                     "read 26000 bytes",
                                     "no guest key held",
                                     "from a native thread 🧵",
                                     "social status open",
                                 }));
}

TEST_F(JniTest, CallbacksFromAnotherThreadReachTheGameOnTheGlThreadAtTheNextFrame)
{
    callBackFromAnotherThread("charge");
    callBackFromAnotherThread("chargeFailure");
    EXPECT_TRUE(takeCalls().empty());
    frame();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"purchase 990 영수증🧾 서명 ✍️ on the GL thread",
                                                     "purchase failed 799 Error on the GL thread"}));

    callBackFromAnotherThread("ads");
    callBackFromAnotherThread("webview");
    callBackFromAnotherThread("rank");
    frame();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"ranking 1 2 3 ads true web view false on the GL thread"});
}

TEST_F(JniTest, BothSocialPlugInsAnswerThroughTheRegistry)
{
    callBackFromAnotherThread("login");
    callBackFromAnotherThread("userInfo");
    callBackFromAnotherThread("quiet");
    frame();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"social login on the GL thread", "social user 용사🗡"}));
}

TEST_F(JniTest, PauseAndResumeReachTheApplication)
{
    callNative("nativePause", "()V");
    callNative("nativeResume", "()V");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"background applicationDidEnterBackground",
                                                     "foreground applicationWillEnterForeground"}));
}

TEST_F(JniTest, InputWithoutAnyoneListeningAndASecondContextAreHarmless)
{
    callNative("nativeTouch", "(IIFF)V", 0, 1, 100.0, 200.0);
    callNative("nativeTouch", "(IIFF)V", 2, 1, 100.0, 200.0);
    callNative("nativeTouch", "(IIFF)V", 7, 1, 100.0, 200.0);
    callNative("nativeBack", "()V");
    callNative("nativeTextEntry", "(ILjava/lang/String;)V", 1, javaText("한"));
    callNative("nativeTextEntry", "(ILjava/lang/String;)V", 1, nullptr);
    callNative("nativeInit", "(IILjava/lang/String;Ljava/lang/String;)V", 1920, 1080, nullptr, nullptr);
    frame();
    EXPECT_TRUE(takeCalls().empty());
}

} // namespace
} // namespace kelvadore

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new kelvadore::JvmEnvironment);
    return RUN_ALL_TESTS();
}
