// Everything the host activity calls in the library. The activity's callbacks may come on any thread: each hands
// its work, with copies of its texts, to the GL thread, which runs it at the start of the next frame. The
// library's own entries come on the GL thread.

#include "Classes/Bridge/Application.h"
#include "Classes/Bridge/HostInbox.h"
#include "Engine/Log.h"
#include "Engine/Stage.h"
#include "Hosts/Jni/JniHost.h"
#include "Social/HostCallbacks.h"

#include <jni.h>

#include <memory>

namespace kelvadore
{
namespace
{

// The host's text entry: the activity shows its keyboard, and the library's text entry point reports the keys.
class JniTextEntry final : public ke::TextEntryHost
{
public:
    void openEntry(ke::TextEntryListener& listener) override
    {
        // Set before the activity is asked, so that keys reported from then on find their
        // listener.
        listener_ = &listener;
        callHost(kActivityClass, "ShowTextEntry", "()V");
    }
    void closeEntry() override
    {
        // From here on nativeTextEntry() drops the keys that still arrive.
        listener_ = nullptr;
        callHost(kActivityClass, "HideTextEntry", "()V");
    }
    ke::TextEntryListener* listener() const { return listener_; }

private:
    ke::TextEntryListener* listener_ = nullptr;
};

// All that lives as long as the library does. Members are destroyed in reverse order, so the
// application goes first, then the stage, and only then the clock, text entry and host that they
// use.
struct Runtime
{
    std::unique_ptr<JniHost> host;
    JniTextEntry textEntry;
    ke::SystemClock clock;
    // Stands before the stage because the audio made from it is handed to the stage, and so goes
    // before it.
    std::unique_ptr<ke::Files> audioFiles;
    std::unique_ptr<ke::Stage> stage;
    std::unique_ptr<Application> application;
};

Runtime& runtime()
{
    // Built on first use, and only once even if several threads arrive together.
    static Runtime instance;
    return instance;
}

// The stage takes pointers to the clock and text entry in the runtime, which stay in place for the
// life of the library. The application is launched last, when the stage exists and knows its size.
void firstLaunch(int width, int height, const std::string& resources, const std::string& writable)
{
    Runtime& r = runtime();
    r.audioFiles = std::make_unique<ke::Files>(resources, writable);
    ke::StageServices services;
    services.clock = &r.clock;
    services.resources = resources;
    services.writable = writable;
    services.audio = ke::makeMixerAudio(*r.audioFiles);
    services.textEntry = &r.textEntry;
    r.stage = std::make_unique<ke::Stage>(std::move(services));
    r.stage->setFramebufferSize(width, height);
    r.application = launchApplication();
}

// The GL context was lost and made again: the game's state and scenes stay as they are.
void contextRecreated(int width, int height)
{
    // The caller has checked that there is a stage. The notification comes last, so that whoever
    // listens finds the size set and the GL objects made again.
    ke::Stage& stage = *runtime().stage;
    stage.setFramebufferSize(width, height);
    stage.contextRecreated();
    stage.notifications().post(ke::kComeToForeground);
}

// The numbers are agreed with the Java side, so a change here needs the same change there. A
// number outside the list matches no case in nativeTouch() and does nothing.
enum class TouchPhase : jint
{
    Began = 0,
    Moved = 1,
    Ended = 2,
    Cancelled = 3,
};

// Also shared with the Java side by number; nativeTextEntry() ignores unknown values.
enum class TextEvent : jint
{
    Composing = 0,
    Inserted = 1,
    DeletedBackward = 2,
    Confirmed = 3,
    Cancelled = 4,
};

// The task runs later, in the drain of nativeFrame(), so it must own whatever it uses: no JNIEnv
// and no jstring may be captured.
void post(std::function<void()> task)
{
    HostInbox::post(std::move(task));
}
} // namespace
} // namespace kelvadore

using namespace kelvadore;

// JNI finds these functions by name, built from the Java package, class and method. Renaming any
// of them on one side alone still compiles, but the call then fails at run time.
#define KV_ACTIVITY(name) JNIEXPORT void JNICALL Java_com_tolvaran_Kelvadorestrike_KelvadorestrikeActivity_##name
// For static native methods, which is why these receive a jclass where the activity's receive a
// jobject.
#define KV_NATIVE(name) JNIEXPORT void JNICALL Java_com_tolvaran_Kelvadorestrike_KelvadoreNative_##name

extern "C"
{

    // The virtual machine calls this as it loads the library, before any other entry here, so the
    // host is set by the time the first launch needs it. A host that already exists is kept.
    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
    {
        Runtime& r = runtime();
        if (!r.host)
        {
            r.host = std::make_unique<JniHost>(vm);
            setHost(r.host.get());
        }
        return JNI_VERSION_1_4;
    }

    // The host activity's callbacks.

    KV_ACTIVITY(onAdsLoaded)(JNIEnv*, jobject)
    {
        post([] { hostcallbacks::onAdsLoaded(); });
    }

    KV_ACTIVITY(onAdsClosed)(JNIEnv*, jobject)
    {
        post([] { hostcallbacks::onAdsClosed(); });
    }

    KV_ACTIVITY(OnWebviewClosed)(JNIEnv*, jobject)
    {
        post([] { hostcallbacks::OnWebviewClosed(); });
    }

    KV_ACTIVITY(OnWebviewClosedWithNeverSeen)(JNIEnv*, jobject)
    {
        post([] { hostcallbacks::OnWebviewClosedWithNeverSeen(); });
    }

    // Nothing to do, but the export has to exist: Java throws UnsatisfiedLinkError on calling a
    // native method that has none.
    KV_ACTIVITY(OnDataFeeAgreementOk)(JNIEnv*, jobject) {}

    KV_ACTIVITY(initJNIBridge)(JNIEnv* env, jobject activity)
    {
        ke::logInfo("initJNIBridge");
        // Done at once and not posted, since `env` and the `activity` reference are valid only
        // during this call.
        if (runtime().host)
            runtime().host->keepActivity(env, activity);
    }

    KV_ACTIVITY(sendChargeResultSuccess)(JNIEnv* env, jobject, jint code, jstring txid, jstring sign)
    {
        // The texts are converted as the lambda is made, still on the calling thread. By the time
        // the task runs, the Java strings' references have ended, and `env` belongs to this thread
        // alone.
        post([code, txid = toUtf8(env, txid), sign = toUtf8(env, sign)]
             { hostcallbacks::sendChargeResultSuccess(code, txid, sign); });
    }

    KV_ACTIVITY(sendChargeResultFailure)(JNIEnv*, jobject, jint code)
    {
        post([code] { hostcallbacks::sendChargeResultFailure(code); });
    }

    KV_ACTIVITY(sendGoogleRankingResult)(JNIEnv*, jobject, jint a, jint b, jint c)
    {
        post([a, b, c] { hostcallbacks::sendGoogleRankingResult(a, b, c); });
    }

    KV_ACTIVITY(sendGoogleSigninSuccess)(JNIEnv*, jobject)
    {
        post([] { hostcallbacks::sendGoogleSigninSuccess(); });
    }

    KV_ACTIVITY(sendGoogleSigninFailure)(JNIEnv*, jobject, jint code)
    {
        post([code] { hostcallbacks::sendGoogleSigninFailure(code); });
    }

    // The offer wall's answers: nothing in the game waits for them.
    KV_ACTIVITY(onTapjoyInitSuccess)(JNIEnv*, jobject) {}
    KV_ACTIVITY(onTapjoyInitFailure)(JNIEnv*, jobject) {}
    KV_ACTIVITY(onTapjoyAdWallSuccess)(JNIEnv*, jobject) {}
    KV_ACTIVITY(onTapjoyAdWallFailure)(JNIEnv*, jobject) {}
    KV_ACTIVITY(onTapjoyAdWallClosed)(JNIEnv*, jobject) {}
    KV_ACTIVITY(onTapjoyCurrencyEarned)(JNIEnv*, jobject) {}

    // The social network's plug-ins answer alike.

    JNIEXPORT void JNICALL Java_com_tolvaran_Facebook_FacebookConnectPlugin_nativeCallback(JNIEnv* env, jclass,
                                                                                           jint action, jstring json)
    {
        // Both plug-ins lead to the same callback, so it cannot tell which of them answered.
        post([action, json = toUtf8(env, json)] { hostcallbacks::socialNativeCallback(action, json); });
    }

    JNIEXPORT void JNICALL Java_com_tolvaran_Facebook_FacebookPostPlugin_nativeCallback(JNIEnv* env, jclass,
                                                                                        jint action, jstring json)
    {
        post([action, json = toUtf8(env, json)] { hostcallbacks::socialNativeCallback(action, json); });
    }

    // The library's own entries, on the GL thread.

    // The GL view made its context: the first time the game starts, later times what was in GL is made again.
    KV_NATIVE(nativeInit)(JNIEnv* env, jclass, jint width, jint height, jstring resources, jstring writable)
    {
        // An existing stage is what marks a later call. The two paths are then ignored, and those
        // of the first launch stay in force.
        if (runtime().stage)
            return contextRecreated(width, height);
        firstLaunch(width, height, toUtf8(env, resources), toUtf8(env, writable));
    }

    KV_NATIVE(nativeFrame)(JNIEnv*, jclass)
    {
        // Drained before the frame, so that the game sees the activity's news in the same frame.
        // This happens even when there is no stage yet.
        HostInbox::drain();
        if (ke::Stage* stage = runtime().stage.get())
            stage->frame();
    }

    // In the view's pixels from its top-left corner.
    KV_NATIVE(nativeTouch)(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y)
    {
        // Touches that come before the first launch are dropped.
        ke::Stage* stage = runtime().stage.get();
        if (!stage)
            return;
        const ke::Vec2 at = stage->toDesign(x, y);
        switch (static_cast<TouchPhase>(phase))
        {
        case TouchPhase::Began:
            return stage->touchBegan(id, at);
        case TouchPhase::Moved:
            return stage->touchMoved(id, at);
        case TouchPhase::Ended:
            return stage->touchEnded(id, at);
        case TouchPhase::Cancelled:
            return stage->touchCancelled(id, at);
        }
    }

    KV_NATIVE(nativeBack)(JNIEnv*, jclass)
    {
        // Does not look at the text entry: a dismissed keyboard is reported separately, as
        // Cancelled through nativeTextEntry().
        if (ke::Stage* stage = runtime().stage.get())
            stage->backPressed();
    }

    KV_NATIVE(nativeTextEntry)(JNIEnv* env, jclass, jint event, jstring text)
    {
        // Looked up afresh for each event, because handling the one before may have closed the
        // entry.
        ke::TextEntryListener* listener = runtime().textEntry.listener();
        if (!listener)
            return;
        // Only Composing and Inserted read the text, so the other events may come with null.
        switch (static_cast<TextEvent>(event))
        {
        case TextEvent::Composing:
            return listener->entryComposing(toUtf8(env, text));
        case TextEvent::Inserted:
            return listener->entryInserted(toUtf8(env, text));
        case TextEvent::DeletedBackward:
            return listener->entryDeletedBackward();
        case TextEvent::Confirmed:
            return listener->entryConfirmed();
        case TextEvent::Cancelled:
            return listener->entryCancelled();
        }
    }

    KV_NATIVE(nativePause)(JNIEnv*, jclass)
    {
        // The activity can pause before nativeInit() has launched anything, and then there is no
        // application to tell.
        if (Application* application = runtime().application.get())
            application->didEnterBackground(kDidEnterBackground);
    }

    KV_NATIVE(nativeResume)(JNIEnv*, jclass)
    {
        // Tells the application only. Restoring what was in GL is left to nativeInit(), which is
        // called when the view has made a new context.
        if (Application* application = runtime().application.get())
            application->willEnterForeground(kWillEnterForeground);
    }
}
