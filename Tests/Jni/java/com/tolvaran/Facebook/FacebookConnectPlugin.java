package com.tolvaran.Facebook;

import com.tolvaran.Kelvadorestrike.KelvadorestrikeActivity;

public class FacebookConnectPlugin {
    public static String getStatus(int code) {
        return "OPENED";
    }

    public static void login(int code, String action) {
        KelvadorestrikeActivity.record("login " + code + " " + action);
    }

    public static native void nativeCallback(int action, String json);
}
