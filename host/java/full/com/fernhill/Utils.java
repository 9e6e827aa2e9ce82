package com.fernhill;

/** The utility class of the Facebook side: results and events for the game. */
public final class Utils {
    private Utils() {}

    public static native void nativeCallback(int kind, String response);
    public static native void nativeNotifyObserver(int cbEvent, int params);
    public static native void nativeAutoLoginedNotifyObserver();
}
