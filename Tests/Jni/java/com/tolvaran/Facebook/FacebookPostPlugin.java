package com.tolvaran.Facebook;

public class FacebookPostPlugin {
    public static native void nativeCallback(int action, String json);
}
