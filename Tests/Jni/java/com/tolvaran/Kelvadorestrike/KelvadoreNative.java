package com.tolvaran.Kelvadorestrike;

/** The library's own entries, called on the GL thread. */
public class KelvadoreNative {
    public static native void nativeInit(int width, int height, String resources, String writable);
    public static native void nativeFrame();
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeBack();
    public static native void nativeTextEntry(int event, String text);
    public static native void nativePause();
    public static native void nativeResume();
}
