package com.dadizeve.nativeactivity;

import java.util.ArrayList;
import java.util.List;

/** The host activity as the game sees it: static methods the game calls, natives it exports. */
public final class AppActivity {
    /** What the game sent, one entry per call: "method(args)". */
    public static final List<String> journal = new ArrayList<>();
    /** What checkNet and GetIemi answer. */
    public static int netAnswer = 1;
    public static String imeiAnswer = "";
    /** Makes the next call throw, as a failing host method would. */
    public static boolean throwNext = false;

    private AppActivity() {}

    private static void note(String entry) {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host method failed on purpose: " + entry);
        }
        journal.add(entry);
    }

    public static void showToast(String text) { note("showToast(" + text + ")"); }
    public static void OnEndLoading(boolean ok) { note("OnEndLoading(" + ok + ")"); }
    public static int checkNet(String text) { note("checkNet(" + text + ")"); return netAnswer; }
    public static String GetIemi() { note("GetIemi()"); return imeiAnswer; }
    public static void addVedioAdsCanShow() { note("addVedioAdsCanShow()"); }
    public static void addVedioAds() { note("addVedioAds()"); }
    public static void addAlarm(String text, int kind) { note("addAlarm(" + text + "," + kind + ")"); }
    public static void delAlarm(int kind) { note("delAlarm(" + kind + ")"); }
    public static void addLifeAlarm(String text, int kind) { note("addLifeAlarm(" + text + "," + kind + ")"); }
    public static void addAlias(String text) { note("addAlias(" + text + ")"); }
    public static void OnAdHandle(String text) { note("OnAdHandle(" + text + ")"); }
    public static void showAlert(String title, String text) { note("showAlert(" + title + "," + text + ")"); }
    public static void OnRateHandle() { note("OnRateHandle()"); }
    public static void OnShareHandle(int a, int b) { note("OnShareHandle(" + a + "," + b + ")"); }
    public static void OnMoregameHander() { note("OnMoregameHander()"); }
    public static void OnFeedbackHander() { note("OnFeedbackHander()"); }
    public static void OnCheckNewVersionsHander() { note("OnCheckNewVersionsHander()"); }
    public static void unlockAchievement(String id) { note("unlockAchievement(" + id + ")"); }
    public static void incrementAchievement(String id, int steps) { note("incrementAchievement(" + id + "," + steps + ")"); }
    public static void showAchievements() { note("showAchievements()"); }
    public static void showLeaderboard(String id) { note("showLeaderboard(" + id + ")"); }

    /**
     * What the game asked of the sound methods, one entry per call: "playMusic(sound/end.mp3,true)",
     * paths from their "sound/" folder on. The phone plays music with its media player and effects
     * with its sound pool; here they are written down.
     */
    public static final List<String> sounds = java.util.Collections.synchronizedList(new ArrayList<>());
    private static int nextEffectId = 1;

    private static String soundName(String path) {
        int at = path.lastIndexOf("sound/");
        return at >= 0 ? path.substring(at) : path;
    }

    public static boolean preloadMusic(String path) { sounds.add("preloadMusic(" + soundName(path) + ")"); return true; }
    public static boolean playMusic(String path, boolean loop) {
        sounds.add("playMusic(" + soundName(path) + "," + loop + ")");
        return true;
    }
    public static void stopMusic() { sounds.add("stopMusic()"); }
    public static void pauseMusic() { sounds.add("pauseMusic()"); }
    public static void resumeMusic() { sounds.add("resumeMusic()"); }
    public static void setMusicVolume(float volume) { sounds.add("setMusicVolume(" + volume + ")"); }
    public static boolean preloadEffect(String path) { sounds.add("preloadEffect(" + soundName(path) + ")"); return true; }
    public static void unloadEffect(String path) { sounds.add("unloadEffect(" + soundName(path) + ")"); }
    public static int playEffect(String path, boolean loop, float gain, float pan) {
        sounds.add("playEffect(" + soundName(path) + "," + loop + "," + gain + "," + pan + ")");
        return nextEffectId++;
    }
    public static void stopEffect(int id) { sounds.add("stopEffect(" + id + ")"); }
    public static void stopAllEffects() { sounds.add("stopAllEffects()"); }
    public static void pauseAllEffects() { sounds.add("pauseAllEffects()"); }
    public static void resumeAllEffects() { sounds.add("resumeAllEffects()"); }

    public static native void canshow();
    public static native void cannotshow();
    public static native void UnityAdsLater();
    public static native void pushHandle();
    public static native void exitGame();
    public static native void SendMyDestroy();
    public static native void SucceedCallBack();
    public static native void FailCallBack();
}
