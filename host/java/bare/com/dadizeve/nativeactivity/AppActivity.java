package com.dadizeve.nativeactivity;

import java.util.ArrayList;
import java.util.List;

/** A host activity that offers less: most methods missing, two with other signatures. */
public final class AppActivity {
    public static final List<String> journal = new ArrayList<>();
    public static int netAnswer = 1;
    public static String imeiAnswer = "";

    private AppActivity() {}

    /** Takes no text: the game's "(Ljava/lang/String;)I" must not find it. */
    public static int checkNet() { journal.add("checkNet()"); return netAnswer; }
    /** Takes an int: the game's "(Ljava/lang/String;)V" must not find it. */
    public static void showToast(int text) { journal.add("showToast(" + text + ")"); }

    public static native void canshow();
    public static native void cannotshow();
    public static native void UnityAdsLater();
    public static native void pushHandle();
    public static native void exitGame();
    public static native void SendMyDestroy();
    public static native void SucceedCallBack();
    public static native void FailCallBack();
}
