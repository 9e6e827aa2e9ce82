package phonecheck;

/** What the phone provides and what the test reads back: see PhoneHelper.cpp. */
final class Helper {
    private Helper() {}

    static native boolean makeContext(int width, int height);
    static native void destroyContext();
    static native void captureLog();
    static native boolean logContains(String text);
    static native void setServerUrl(String url);
    static native boolean preparePlayer(String replayPath);
    static native void startGameClock();
    static native float[] widgetCentre(String name);
    static native String productCode();
    static native int sceneType();
    static native boolean gameLost();
    static native int score();
    static native long stateHash();
    static native boolean frameLoopRunning();
    static native int surfacesCreated();
    static native long framesDrawn();
    static native double compareWithRasterizer(String surfacePng, String rasterPng, int tolerance);
}
