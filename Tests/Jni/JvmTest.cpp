// The host library in a real Java virtual machine with checked JNI: calls out, callbacks in from other threads,
// Korean and emoji both ways, and nothing that checked JNI complains of.

#include "Classes/Bridge/Utf.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelvadore
{
namespace
{
// The virtual machine may print from any of its threads, so the text is shared under this lock.
std::mutex messagesMutex;
std::string jvmMessages;

// Takes the place of the virtual machine's own printing, with the signature of vfprintf. A message
// longer than 2047 bytes is cut in the record, but the returned length is that of the full
// message, since vsnprintf reports it that way.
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
    // Taking also empties the record, so each test answers for the messages since the previous
    // one. What the virtual machine prints while it starts falls to the first test.
    return std::exchange(jvmMessages, {});
}

// The GL thread's context, off screen, as the host's GL view would have it current. Making it again loses the
// one before, and everything that was in it, as a view does when the activity comes back.
class OffscreenGl
{
public:
    bool make(int width, int height)
    {
        if (display_ == EGL_NO_DISPLAY && !open())
            return false;
        if (context_ != EGL_NO_CONTEXT)
        {
            // EGL puts off destroying a context that is still current, so it is released from the
            // thread first. Otherwise the old context would live on past the next line.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
            eglDestroySurface(display_, surface_);
        }
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config_, surfaceAttributes);
        // No context is given to share with, so textures and buffers of the previous one cannot
        // carry over. The loss is real and not just a new surface.
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
        return surface_ != EGL_NO_SURFACE && context_ != EGL_NO_CONTEXT &&
               eglMakeCurrent(display_, surface_, surface_, context_);
    }

private:
    // Connects to EGL without any window system, through Mesa's surfaceless platform. The entry
    // point belongs to an extension and is looked up at run time; if the lookup gives null, make()
    // reports failure.
    bool open()
    {
        const auto platformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = platformDisplay ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                   : EGL_NO_DISPLAY;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr))
            return false;
        // eglCreateContext makes a context for whichever API is bound on the thread, so OpenGL ES
        // is chosen before make() gets there.
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_NONE};
        EGLint count = 0;
        // The call can succeed and still match nothing, so the count is checked too.
        return eglChooseConfig(display_, configAttributes, &config_, 1, &count) && count > 0;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// State shared by main, the environment and the tests. main sets the library and the game flag,
// JvmEnvironment reads them and fills in the rest, and the tests use it from then on.
struct Jvm
{
    // The library under test: the probe, or the game's own.
    std::string library = KELVADORE_PROBE_LIBRARY;
    bool game = false;
    OffscreenGl gl;
    JavaVM* vm = nullptr;
    // Valid only on the thread that created the virtual machine. The tests run on that same
    // thread, which also holds the GL context.
    JNIEnv* env = nullptr;
    jclass activityClass = nullptr;
    jclass nativeClass = nullptr;
    jobject activity = nullptr;
    std::filesystem::path dataDir;
    // Calls recorded while the probe was starting. They are set aside here because JniTest::SetUp
    // empties the activity's record before each test.
    std::vector<std::string> launchCalls;
};

Jvm& jvm()
{
    static Jvm instance;
    return instance;
}

// Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which encodes emoji
// differently. 🎮 is four bytes in UTF-8 and becomes the two units D83C DFAE here. The result is a
// local reference.
jstring javaText(const std::string& text)
{
    const std::u16string utf16 = utf8ToUtf16(text);
    return jvm().env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

// A pending exception has to be cleared before most other JNI calls may be made, so this follows
// each call into Java closely. The failure is recorded without ending the test.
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
    jmethodID take = env->GetStaticMethodID(jvm().activityClass, "takeCalls", "()[Ljava/lang/String;");
    const auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(jvm().activityClass, take));
    failOnException();
    std::vector<std::string> texts;
    // After an exception the array is null, and the loop is skipped, leaving an empty list.
    for (jsize i = 0; calls && i < env->GetArrayLength(calls); ++i)
    {
        const auto text = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
        // The text is read as UTF-16 units for the same reason that javaText writes them: modified
        // UTF-8 would change the emoji.
        const jchar* chars = env->GetStringChars(text, nullptr);
        texts.push_back(utf16ToUtf8(
            {reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(env->GetStringLength(text))}));
        env->ReleaseStringChars(text, chars);
        // No Java caller waits above this code whose return would free local references, so they
        // are deleted one by one.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(calls);
    return texts;
}

// Calls a static void method of the native class with C variable arguments. The descriptor has to
// match them exactly, since the compiler checks neither their number nor their types. A float
// parameter is passed as a double, which is what JNI reads for F in a variable argument list.
void callNative(const char* name, const char* descriptor, ...)
{
    JNIEnv* env = jvm().env;
    jmethodID method = env->GetStaticMethodID(jvm().nativeClass, name, descriptor);
    ASSERT_NE(method, nullptr) << name;
    va_list args;
    // Started only after the method is known to exist, so the early return above leaves no
    // argument list open.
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
    jmethodID method = env->GetMethodID(jvm().activityClass, "callBackFromAnotherThread", "(Ljava/lang/String;)V");
    // The names passed in are plain ASCII, for which modified UTF-8 and UTF-8 are the same.
    jstring name = env->NewStringUTF(which);
    env->CallVoidMethod(jvm().activity, method, name);
    env->DeleteLocalRef(name);
    failOnException();
}

// Starts the virtual machine once for the whole run, ahead of the first test. The order matters:
// create the machine, find the classes, load the library, create the activity and its bridge, and
// only then, for the probe, make a GL context and call nativeInit.
class JvmEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Jvm& j = jvm();
        // The options point into this string's buffer, so it has to live until the virtual machine
        // has been created.
        std::string classPath = std::string("-Djava.class.path=") + KELVADORE_TEST_CLASSES;
        // Checked JNI reports misuse as printed messages, and the vfprintf entry sends those to
        // captureMessage. Without either of them JniTest::TearDown would have nothing to find.
        // -Xrs makes the virtual machine handle fewer signals itself.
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

        // FindClass returns local references. Global ones are made because the shared state uses
        // the classes for the whole run.
        j.activityClass = static_cast<jclass>(
            env->NewGlobalRef(env->FindClass("com/tolvaran/Kelvadorestrike/KelvadorestrikeActivity")));
        j.nativeClass =
            static_cast<jclass>(env->NewGlobalRef(env->FindClass("com/tolvaran/Kelvadorestrike/KelvadoreNative")));
        ASSERT_TRUE(j.activityClass && j.nativeClass);
        // The native methods can be called only once the library is loaded, so this comes before
        // the activity is built and nativeInit is called.
        jstring library = javaText(j.library);
        env->CallStaticVoidMethod(
            j.activityClass, env->GetStaticMethodID(j.activityClass, "loadLibrary", "(Ljava/lang/String;)V"), library);
        failOnException();

        jobject activity = env->NewObject(j.activityClass, env->GetMethodID(j.activityClass, "<init>", "()V"));
        j.activity = env->NewGlobalRef(activity);
        env->CallVoidMethod(j.activity, env->GetMethodID(j.activityClass, "initJNIBridge", "()V"));
        failOnException();

        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        j.dataDir = std::filesystem::temp_directory_path() / ("kelvadore-jni-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(j.dataDir);
        // The game starts in its own test, which sees it through.
        if (j.game)
            return;
        // nativeInit needs a current context. The surface is much smaller than the 1280 by 720 it
        // is told, which does no harm here because the probe's tests read no pixels.
        ASSERT_TRUE(j.gl.make(64, 36));
        callNative("nativeInit", "(IILjava/lang/String;Ljava/lang/String;)V", 1280, 720, javaText(j.dataDir.string()),
                   javaText(j.dataDir.string()));
        j.launchCalls = takeCalls();
    }
    void TearDown() override { std::filesystem::remove_all(jvm().dataDir); }
};

// Gives each test an empty record of calls and fails it if the virtual machine printed a warning
// or a fatal error meanwhile. A test can therefore fail here although its own expectations held.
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
    // 1099511627776 is 2 to the 40th, so a value cut to 32 bits anywhere on the way would show up
    // as 0. The Korean and emoji texts check the conversions in the same manner.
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
    // The other threads have called already, but nothing may show until a frame runs on the GL
    // thread. The frame then delivers both in the order they came.
    EXPECT_TRUE(takeCalls().empty());
    frame();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"purchase 990 영수증🧾 서명 ✍️ on the GL thread",
                                                     "purchase failed 799 Error on the GL thread"}));

    callBackFromAnotherThread("ads");
    callBackFromAnotherThread("webview");
    callBackFromAnotherThread("rank");
    frame();
    // Three callbacks give one line, so their results are gathered before they are reported.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"ranking 1 2 3 ads true web view false on the GL thread"});
}

TEST_F(JniTest, BothSocialPlugInsAnswerThroughTheRegistry)
{
    callBackFromAnotherThread("login");
    callBackFromAnotherThread("userInfo");
    callBackFromAnotherThread("quiet");
    frame();
    // The "quiet" callback adds no line of its own, which is why three calls leave two entries.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"social login on the GL thread", "social user 용사🗡"}));
}

TEST_F(JniTest, PauseAndResumeReachTheApplication)
{
    callNative("nativePause", "()V");
    callNative("nativeResume", "()V");
    // No frame is drawn in between: both changes have to arrive during the native calls
    // themselves.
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
    // A null text has to be accepted as well as a real one.
    callNative("nativeTextEntry", "(ILjava/lang/String;)V", 1, nullptr);
    // The second start comes with another size and null paths. It must not repeat the launch
    // calls, which would show in the record checked at the end.
    callNative("nativeInit", "(IILjava/lang/String;Ljava/lang/String;)V", 1920, 1080, nullptr, nullptr);
    frame();
    EXPECT_TRUE(takeCalls().empty());
}

// What the view shows: RGBA, top row first.
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Compares sizes and each byte exactly. settledFrame uses this to tell whether the picture
    // moved, while sameAs is the tolerant comparison.
    bool operator==(const Frame&) const = default;

    // Mean brightness of a box given in the 1280 x 720 design, from the top left.
    double brightness(int x, int y, int w, int h) const
    {
        // Whole-number division, so the width has to divide 1280 evenly. At 640 the scale is 2,
        // and the box 170, 100, 40, 40 covers columns 85 to 104 and rows 50 to 69, which is 400
        // cells. A box narrower or lower than the scale would leave no cells to divide by.
        const int scale = 1280 / width;
        double sum = 0;
        for (int row = y / scale; row < (y + h) / scale; ++row)
            for (int column = x / scale; column < (x + w) / scale; ++column)
            {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + column) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        const int cells = (w / scale) * (h / scale);
        return sum / cells;
    }

    // Packs red, green and blue into one number per pixel and counts the distinct ones. Alpha is
    // left out, so pixels that differ only there count once.
    std::size_t colours() const
    {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            seen.insert(static_cast<std::uint32_t>(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]));
        return seen.size();
    }

    // The share of pixels that differ from the other frame's by at most a step in each channel.
    double sameAs(const Frame& other) const
    {
        if (other.rgba.size() != rgba.size() || rgba.empty())
            return 0;
        std::size_t same = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        {
            // Each of the three colour channels may be off by 2 of 255: 200 against 202 passes and
            // 200 against 203 does not. The bytes widen to int before the subtraction, so the
            // difference can go negative. Alpha is not compared.
            bool close = true;
            for (std::size_t c = 0; c < 3; ++c)
                close = close && std::abs(rgba[i + c] - other.rgba[i + c]) <= 2;
            same += close;
        }
        const std::size_t pixels = rgba.size() / 4;
        return static_cast<double>(same) / static_cast<double>(pixels);
    }
};

// Runs one frame of the game and reads it back from the current context, so width and height
// should be those given to OffscreenGl::make.
Frame drawFrame(int width, int height)
{
    frame();
    Frame shown{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
    std::vector<std::uint8_t> rows(shown.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, so the rows are turned over. With a height of 360, row 0 of
    // the result is row 359 of what was read.
    for (int row = 0; row < height; ++row)
        std::copy_n(&rows[static_cast<std::size_t>(height - 1 - row) * stride], stride,
                    &shown.rgba[static_cast<std::size_t>(row) * stride]);
    return shown;
}

// Frames on the game's own clock until the picture has stood still for a second; none if it never does.
std::optional<Frame> settledFrame(int width, int height, std::chrono::seconds limit)
{
    using clock = std::chrono::steady_clock;
    // A steady clock keeps the limit right if the system time is changed. The still second counts
    // toward it, so with a limit of 20 seconds the picture has to stop moving by about the 19th.
    const auto end = clock::now() + limit;
    Frame last = drawFrame(width, height);
    auto since = clock::now();
    while (clock::now() < end)
    {
        Frame next = drawFrame(width, height);
        // A single changed byte restarts the second of stillness, and the new picture becomes the
        // one to hold.
        if (next != last)
        {
            last = std::move(next);
            since = clock::now();
        }
        else if (clock::now() - since >= std::chrono::seconds(1))
            return last;
    }
    return std::nullopt;
}

// The game's own library, in a view whose context is lost and made again. The login host is whatever the
// library's settings name; the title draws the same with its server buttons or with the dialog that says the
// list did not come.
class GameLibraryTest : public JniTest
{
};

TEST_F(GameLibraryTest, TheTitleDrawsAgainAfterItsContextWasLost)
{
    constexpr int width = 640, height = 360;
    jstring resources = javaText(KELVADORE_TEST_RESOURCES);
    jstring writable = javaText(jvm().dataDir.string());
    const char* init = "(IILjava/lang/String;Ljava/lang/String;)V";
    // The environment leaves the game's library without a context or nativeInit, so this test does
    // both, the context first.
    ASSERT_TRUE(jvm().gl.make(width, height));
    callNative("nativeInit", init, width, height, resources, writable);
    const std::optional<Frame> title = settledFrame(width, height, std::chrono::seconds(20));
    ASSERT_TRUE(title) << "the title comes up and stands still";
    EXPECT_GT(title->colours(), 1000u) << "a picture, not a fill";
    // The title's picture: the moon shines over the dark sky beside it.
    EXPECT_GT(title->brightness(170, 100, 40, 40), title->brightness(20, 20, 80, 80) + 20);

    // Destroys the first context with its textures before the new one is made, so the picture
    // below cannot come from anything left in GL.
    ASSERT_TRUE(jvm().gl.make(width, height));
    callNative("nativeInit", init, width, height, resources, writable);
    // Takes the first frame as it comes, without waiting for it to settle, so a title that came
    // back only after some frames would fail.
    const Frame after = drawFrame(width, height);
    // Of the 230400 pixels, fewer than 2304 may differ.
    EXPECT_GT(after.sameAs(*title), 0.99) << "the first frame in the new context";
    jvm().env->DeleteLocalRef(resources);
    jvm().env->DeleteLocalRef(writable);
}

} // namespace
} // namespace kelvadore

// With --game=LIBRARY the game's own library is tested, without it the probe: one library in one virtual
// machine, one virtual machine in a process.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The library and the flag have to be set before the tests run, because the environment reads
    // them in its SetUp. InitGoogleTest has already taken its own flags out of argv.
    kelvadore::Jvm& jvm = kelvadore::jvm();
    for (int i = 1; i < argc; ++i)
        if (const std::string_view argument = argv[i]; argument.starts_with("--game="))
        {
            // "--game=" is seven characters long, and what follows is the library.
            jvm.library = argument.substr(7);
            jvm.game = true;
        }
    const std::string filter = GTEST_FLAG_GET(filter);
    // "*" is the default, so a filter given by the user is left alone. The leading minus leaves
    // out the game's tests and keeps the others.
    if (filter == "*")
        GTEST_FLAG_SET(filter, jvm.game ? "GameLibraryTest.*" : "-GameLibraryTest.*");
    ::testing::AddGlobalTestEnvironment(new kelvadore::JvmEnvironment);
    // GoogleTest owns the environment passed to it above and runs its SetUp before the first test
    // and its TearDown after the last.
    return RUN_ALL_TESTS();
}
