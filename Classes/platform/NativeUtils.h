#pragma once
// The game's calls into the Java host activity ("com/dadizeve/nativeactivity/AppActivity"):
// adverts, the network check, the device id, toasts, reminder alarms, feedback and the
// sign-in and leaderboard calls; and the text helpers the game-server client uses.
//
// Every call is a static Java method looked up by class, name and JNI signature through the
// installed Java host (platform/JavaHost.h). A method the host lacks makes the call do nothing
// and give its default (0, false or an empty text) with a log line, so a game runs the same
// on a host that offers less. NativeUtils holds no state; main thread only.

#include <string>

class NativeUtils {
public:
    // The Java class every call of this file reaches.
    static constexpr const char* HOST_ACTIVITY_CLASS = "com/dadizeve/nativeactivity/AppActivity";

    // A short message over the screen ("showToast").
    static void showToast(const std::string& text);
    // Tells the host's feedback screen whether sending the feedback worked ("OnEndLoading").
    static void onResultFeedback(bool ok);
    // The host's network check ("checkNet"): non-zero when the network is available; 0 when
    // the host lacks the method.
    static int checkNet();
    // The device identifier ("GetIemi") as UTF-8; empty when the host lacks the method.
    static std::string getImei();

    // Starts the question whether a video advert can be shown ("addVedioAdsCanShow"); the host
    // answers later through the exports canshow or cannotshow, which set the settings store's
    // advert-available flag.
    static void IsCanshowUnityAds();
    // Shows a video advert: puts the touch barrier (tag 1002, z 100) over the running scene,
    // pauses the background music and the running scene, then asks the host ("addVedioAds").
    // The host reports the end through the export UnityAdsLater, which undoes all three.
    static void showUnityAds();

    // Reminder alarms: "addAlarm" with the player's name and alarm number; delAlarm() clears
    // alarms 1, 2 and 3, in that order, each with delAlarm(id) ("delAlarm").
    static void addAlarm(const std::string& text, int kind);
    static void delAlarm();
    static void delAlarm(int id);
    static void addLifeAlarm(const std::string& text, int kind);

    static void addAlias(const std::string& text);
    static void onAdHandle(const std::string& text);
    static void showAlert(const std::string& title, const std::string& text);
    static void rateHandle();
    static void shareHandle(int a, int b);
    static void moreApp();
    static void OpenFeedback();
    static void checkNewVersions();
    static void unlockAchievement(const std::string& id);
    static void incrementAchievement(const std::string& id, int steps);
    static void showAchievements();
    static void showLeaderboard(const std::string& id);

    // The sign-in service is not offered by the host: signIn only logs, isSignedIn is false,
    // the others do nothing.
    static void signIn();
    static bool isSignedIn();
    static void signOut();
    static void submitScore(const std::string& leaderboardId, long score);
    static void showLeaderboards();
    static void rateAlert();
    // Screen recording is not offered either; these do nothing.
    static void startRecording();
    static void stopRecording();
    static void pauseRecording();
    static void resumeRecording();
    static void showEveryplaySharingModal();
    static void showEveryplay();

    // Text helpers. The trims work in place and return the text; white space is what the C
    // library's isspace says.
    static std::string& Ltrim(std::string& text);
    static std::string& Rtrim(std::string& text);
    static std::string& Trim(std::string& text);
    // True when the text reads as a floating-point number followed by nothing but white space.
    static bool isNum(const std::string& text);
};
