package com.tolvaran.Kelvadorestrike;

import com.tolvaran.Facebook.FacebookConnectPlugin;
import com.tolvaran.Facebook.FacebookPostPlugin;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** The host activity as the library meets it: the static methods it calls, and its callbacks. */
public class KelvadorestrikeActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<String>> guestKeys = new ArrayList<>();

    public static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Loads the library as an app's class does, so that its callbacks bind to this class's natives. */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    public static void Vibrate(int milliseconds) {
        record("Vibrate " + milliseconds);
    }

    public static int GetClientTarget() {
        return 31;
    }

    public static synchronized String GetGuestKey() {
        String key = new String("손님🎮키");
        guestKeys.add(new WeakReference<>(key));
        return key;
    }

    /** How many of the guest keys handed out are still reachable: a native side that leaks its local references
     * keeps them all. */
    public static synchronized int HeldGuestKeys() {
        System.gc();
        int held = 0;
        for (WeakReference<String> key : guestKeys) {
            if (key.get() != null) {
                held++;
            }
        }
        guestKeys.clear();
        return held;
    }

    public static String GetPushKey() {
        return null;
    }

    public static void ShowToast(String text) {
        record(text);
    }

    public static void ShareWith(String text) {
        record("ShareWith " + text);
    }

    public static void HideAds() {
        throw new IllegalStateException("no adverts on this host");
    }

    public static void GooglePlay_saveScore(int board, long score) {
        record("GooglePlay_saveScore " + board + " " + score);
    }

    public static boolean isInstalledApp(String name) {
        return name.equals("설치된 앱");
    }

    public static void OpenWebViewWithPos(String url, float x, float y, float w, float h) {
        record("OpenWebViewWithPos " + url + " " + x + " " + y + " " + w + " " + h);
    }

    public native void initJNIBridge();
    public native void onAdsLoaded();
    public native void onAdsClosed();
    public native void OnWebviewClosed();
    public native void OnWebviewClosedWithNeverSeen();
    public native void OnDataFeeAgreementOk();
    public native void sendChargeResultSuccess(int code, String txid, String sign);
    public native void sendChargeResultFailure(int code);
    public native void sendGoogleRankingResult(int a, int b, int c);
    public native void sendGoogleSigninSuccess();
    public native void sendGoogleSigninFailure(int code);
    public native void onTapjoyInitSuccess();
    public native void onTapjoyInitFailure();
    public native void onTapjoyAdWallSuccess();
    public native void onTapjoyAdWallFailure();
    public native void onTapjoyAdWallClosed();
    public native void onTapjoyCurrencyEarned(int amount);

    /** Calls back from a thread of its own, as stores and services do. */
    public void callBackFromAnotherThread(String which) throws InterruptedException {
        Thread thread = new Thread(() -> {
            switch (which) {
                case "charge": sendChargeResultSuccess(990, "영수증🧾", "서명 ✍️"); break;
                case "chargeFailure": sendChargeResultFailure(799); break;
                case "ads": onAdsLoaded(); break;
                case "webview": OnWebviewClosed(); break;
                case "rank": sendGoogleRankingResult(1, 2, 3); break;
                case "login": FacebookConnectPlugin.nativeCallback(1, "{\"result\":0}"); break;
                case "userInfo": FacebookPostPlugin.nativeCallback(4, "{\"result\":{\"nickname\":\"용사🗡\"}}"); break;
                case "quiet":
                    OnDataFeeAgreementOk();
                    onTapjoyInitSuccess();
                    onTapjoyInitFailure();
                    onTapjoyAdWallSuccess();
                    onTapjoyAdWallFailure();
                    onTapjoyAdWallClosed();
                    onTapjoyCurrencyEarned(5);
                    break;
                default: throw new IllegalArgumentException(which);
            }
        });
        thread.start();
        thread.join();
    }
}
