#pragma once
// The desktop stand-in for the Java host activity: a table of the activity's static methods
// (and the analytics classes') written in C++, installed as the game's Java host.
//
//  - Adverts: "addVedioAds" shows our own advert card over the running scene (the game has
//    already put its touch barrier there and paused the scene) for advertSeconds, counting
//    down, then calls the end-of-advert export, so continues and advert rewards work on the
//    desktop. "addVedioAdsCanShow" answers through the canshow/cannotshow export on the next
//    frame, as the phone's host answers later. With adverts switched off an advert request
//    still ends (at once), so the game never stays paused.
//  - Network check: whether the game server accepts a TCP connection within the time-out.
//  - Device id: stable for the machine (host/DeviceId.h).
//  - Toasts and alerts: a short overlay (host/ToastOverlay.h).
//  - Alarms, feedback and the calls the desktop has no screen for: a log line each.
//  - Analytics events and bonuses: JSON lines in a file (host/AnalyticsLog.h).
//
// Life: make one after the Director exists, install() it, and keep it until the game ends;
// the destructor cancels a running advert and uninstalls it. Main thread only.

#include "host/AnalyticsLog.h"
#include "host/JavaMethodTable.h"
#include "host/ServerReachability.h"

#include "engine/base/RefPtr.h"

#include <string>

class AdvertScreen;

// How an advert ends, for a phone that misbehaves: as it should, at once, long after the game
// has given up waiting, with its end reported twice, or never reported.
enum class AdvertEnding { NORMAL,
                          EARLY,
                          LATE,
                          TWICE,
                          NEVER };

struct DesktopJavaHostSettings {
    // The game server: "host:port" or its base URL. Empty or unreadable: never any network.
    std::string serverAddress;
    int networkTimeoutMs = 300;
    // How long the advert card stays, in whole seconds (at least 1).
    int advertSeconds = 3;
    bool advertsAvailable = true;
    AdvertEnding advertEnding = AdvertEnding::NORMAL;
    // Seconds a late advert lasts: longer than the game waits for its end.
    int lateAdvertSeconds = 15;
    // Empty: "analytics.jsonl" in the writable directory.
    std::string analyticsPath;
    std::string machineIdPath = "/etc/machine-id";
};

class DesktopJavaHost {
public:
    explicit DesktopJavaHost(DesktopJavaHostSettings settings);
    ~DesktopJavaHost();
    DesktopJavaHost(const DesktopJavaHost&) = delete;
    DesktopJavaHost& operator=(const DesktopJavaHost&) = delete;

    // Makes this the game's Java host.
    void install();

    // The method table, for stand-ins that add methods of their own (Facebook's).
    JavaMethodTable& methods() { return methods_; }
    const AnalyticsLog& analytics() const { return analytics_; }
    bool isAdvertShowing() const { return advertScreen_.get() != nullptr; }
    // Switches of a flaky phone: the network check answers "no network" while it is down; the
    // adverts from now on end as told.
    void setNetworkUp(bool up) { networkUp_ = up; }
    void setAdvertEnding(AdvertEnding ending) { settings_.advertEnding = ending; }
    // The id GetIemi answers (worked out once).
    const std::string& deviceId();

private:
    void defineActivityMethods();
    void defineAnalyticsMethods();
    void startAdvert();
    void tickAdvert();
    void endAdvert();
    void answerAdvertQuestion();

    DesktopJavaHostSettings settings_;
    ServerAddress server_;
    bool serverKnown_ = false;
    AnalyticsLog analytics_;
    JavaMethodTable methods_;
    std::string deviceId_;
    engine::RefPtr<AdvertScreen> advertScreen_;
    int advertSecondsLeft_ = 0;
    bool networkUp_ = true;
    // The advert showing reports no end when its time is up.
    bool advertEndsSilently_ = false;
};
