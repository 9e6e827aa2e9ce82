/*
 * Answers the game's Java calls from a table of C++ handlers, which the constructor fills and
 * install() hands to the game. Most handlers finish within the call, by logging, showing an
 * overlay, writing an analytics line or returning a value. An advert takes longer: startAdvert
 * puts up a card and a one-second timer, tickAdvert counts down, and endAdvert clears both and
 * reports back through an exported function. The card pointer doubles as the mark that an advert
 * is running. Answers that must not arrive inside the call that caused them are queued on the
 * Director.
 */
#include "host/DesktopJavaHost.h"

#include "host/AdvertScreen.h"
#include "host/DesktopFacebook.h"
#include "host/DeviceId.h"
#include "host/ToastOverlay.h"

#include "platform/HostExports.h"
#include "platform/MobClickCpp.h"
#include "platform/NativeUtils.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <utility>

namespace {
constexpr const char* kActivity = NativeUtils::HOST_ACTIVITY_CLASS;
constexpr const char* kAdvertTimer = "desktop-host-advert";
constexpr const char* kStringArg = "(Ljava/lang/String;)V";

// The index must exist, as it is not checked. An argument that holds no string gives a shared
// empty one, so the returned reference is valid either way.
const std::string& text(const std::vector<JavaValue>& args, std::size_t i) {
    static const std::string none;
    const std::string* value = std::get_if<std::string>(&args[i]);
    return value != nullptr ? *value : none;
}

// Keeps a missing string apart from an empty one, which text() would merge; the analytics log
// writes a missing label as null.
std::optional<std::string> optionalText(const std::vector<JavaValue>& args, std::size_t i) {
    if (const std::string* value = std::get_if<std::string>(&args[i])) return *value;
    return std::nullopt;
}

// Throws std::bad_variant_access if the argument is not an int, so use it only where the method's
// signature has an I.
int number(const std::vector<JavaValue>& args, std::size_t i) { return std::get<int>(args[i]); }

std::string defaultAnalyticsPath(const std::string& path) {
    return path.empty() ? engine::FileUtils::getInstance().getWritablePath() + "analytics.jsonl" : path;
}
} // namespace

// The path is read from settings_, not from the parameter, which has been moved from by then. This
// relies on settings_ being declared before analytics_ in the class.
DesktopJavaHost::DesktopJavaHost(DesktopJavaHostSettings settings)
    : settings_(std::move(settings)), analytics_(defaultAnalyticsPath(settings_.analyticsPath)) {
    serverKnown_ = parseServerAddress(settings_.serverAddress, server_);
    if (!serverKnown_) {
        engine::log("desktop host: no game server address in \"%s\"; the network check says no",
                    settings_.serverAddress.c_str());
    }
    // The timer is given seconds - 1 repeats as an unsigned number, so a 0 here would wrap round
    // to a huge count.
    if (settings_.advertSeconds < 1) settings_.advertSeconds = 1;
    defineActivityMethods();
    defineAnalyticsMethods();
    defineDesktopFacebook(methods_);
}

// The timer's callback holds this, so it has to be cancelled before the object goes. The Director
// must still exist at this point.
DesktopJavaHost::~DesktopJavaHost() {
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    if (advertScreen_.get() != nullptr) advertScreen_->removeFromParent();
    // Another host may have been installed since; only our own table is taken out.
    if (getJavaHost() == &methods_) setJavaHost(nullptr);
}

// The game gets a pointer to a member, so this object must stay in place while installed.
void DesktopJavaHost::install() { setJavaHost(&methods_); }

// An empty deviceId_ means not worked out yet, so the writable path is first needed when the id is
// asked for, not at construction.
const std::string& DesktopJavaHost::deviceId() {
    if (deviceId_.empty()) {
        deviceId_ = stableDeviceId(settings_.machineIdPath, engine::FileUtils::getInstance().getWritablePath());
    }
    return deviceId_;
}

void DesktopJavaHost::defineActivityMethods() {
    auto define = [this](const char* name, const char* signature, JavaMethodTable::Handler handler) {
        methods_.define({kActivity, name, signature}, std::move(handler));
    };
    // Logged only: the desktop has no screen or service behind these.
    auto logged = [define](const char* name, const char* signature) {
        // Captures the name as a bare pointer, which is enough for the literals passed below.
        // Strings are shown in quotes: arguments life and 30 are logged as "life", 30.
        define(name, signature, [name](const std::vector<JavaValue>& args) {
            std::string shown;
            for (const JavaValue& arg : args) {
                if (!shown.empty()) shown += ", ";
                if (const std::string* value = std::get_if<std::string>(&arg)) shown += "\"" + *value + "\"";
                else if (const int* integer = std::get_if<int>(&arg)) shown += std::to_string(*integer);
                else if (const bool* flag = std::get_if<bool>(&arg)) shown += *flag ? "true" : "false";
            }
            engine::log("desktop host: %s(%s)", name, shown.c_str());
            return JavaValue{};
        });
    };

    define("showToast", kStringArg, [](const std::vector<JavaValue>& args) {
        ToastOverlay::showOnRunningScene(text(args, 0));
        return JavaValue{};
    });
    define("showAlert", "(Ljava/lang/String;Ljava/lang/String;)V", [](const std::vector<JavaValue>& args) {
        ToastOverlay::showOnRunningScene(text(args, 0) + "\n" + text(args, 1));
        return JavaValue{};
    });
    define("checkNet", "(Ljava/lang/String;)I", [this](const std::vector<JavaValue>&) {
        // The two flags come first, so with the network switched down or no known address there is
        // no connection attempt and no wait for the time-out. The address the game passes is
        // ignored in favour of the configured one.
        const bool answers = networkUp_ && serverKnown_ && serverAnswers(server_, settings_.networkTimeoutMs);
        if (!answers) engine::log("desktop host: the game server does not answer");
        return JavaValue{answers ? 1 : 0};
    });
    // Spelled as the game requires.
    define("GetIemi", "()Ljava/lang/String;", [this](const std::vector<JavaValue>&) { return JavaValue{deviceId()}; });
    // Spelled as the game requires.
    define("addVedioAdsCanShow", "()V", [this](const std::vector<JavaValue>&) {
        answerAdvertQuestion();
        return JavaValue{};
    });
    // Spelled as the game requires.
    define("addVedioAds", "()V", [this](const std::vector<JavaValue>&) {
        startAdvert();
        return JavaValue{};
    });
    define("OnEndLoading", "(Z)V", [](const std::vector<JavaValue>& args) {
        engine::log("desktop host: feedback %s", std::get<bool>(args[0]) ? "sent" : "not sent");
        return JavaValue{};
    });
    define("addAlarm", "(Ljava/lang/String;I)V", [](const std::vector<JavaValue>& args) {
        engine::log("desktop host: alarm %d set for \"%s\"", number(args, 1), text(args, 0).c_str());
        return JavaValue{};
    });
    define("delAlarm", "(I)V", [](const std::vector<JavaValue>& args) {
        engine::log("desktop host: alarm %d cleared", number(args, 0));
        return JavaValue{};
    });
    logged("addLifeAlarm", "(Ljava/lang/String;I)V");
    logged("addAlias", kStringArg);
    logged("OnAdHandle", kStringArg);
    logged("OnRateHandle", "()V");
    logged("OnShareHandle", "(II)V");
    logged("OnMoregameHander", "()V");         // Spelled as the game requires.
    logged("OnFeedbackHander", "()V");         // Spelled as the game requires.
    logged("OnCheckNewVersionsHander", "()V"); // Spelled as the game requires.
    logged("unlockAchievement", kStringArg);
    logged("incrementAchievement", "(Ljava/lang/String;I)V");
    logged("showAchievements", "()V");
    logged("showLeaderboard", kStringArg);
}

void DesktopJavaHost::defineAnalyticsMethods() {
    // Both arguments may be missing, so they are passed on as optionals instead of empty strings.
    methods_.define({umeng::MobClickCpp::HELPER_CLASS, "event", "(Ljava/lang/String;Ljava/lang/String;)V"},
                    [this](const std::vector<JavaValue>& args) {
                        analytics_.event(optionalText(args, 0), optionalText(args, 1));
                        return JavaValue{};
                    });
    methods_.define({umeng::MobClickCpp::GAME_AGENT_CLASS, "bonus", "(DI)V"}, [this](const std::vector<JavaValue>& args) {
        analytics_.coinBonus(std::get<double>(args[0]), number(args, 1));
        return JavaValue{};
    });
    // Shares its name with the coin bonus above; the signature tells the two apart. Its order,
    // string, int, double, int, fixes the type read at each index.
    methods_.define({umeng::MobClickCpp::GAME_AGENT_CLASS, "bonus", "(Ljava/lang/String;IDI)V"},
                    [this](const std::vector<JavaValue>& args) {
                        analytics_.itemBonus(text(args, 0), number(args, 1), std::get<double>(args[2]),
                                             number(args, 3));
                        return JavaValue{};
                    });
}

void DesktopJavaHost::answerAdvertQuestion() {
    // Copied so that the queued function does not touch this object, which may be gone when it
    // runs.
    const bool available = settings_.advertsAvailable;
    // The phone's host answers later, never inside the question; so does this one.
    engine::Director::getInstance()->performFunctionInMainThread([available] {
        if (available) {
            // The exports take a Java environment and class first; there is no Java here, so both
            // are null.
            Java_com_dadizeve_nativeactivity_AppActivity_canshow(nullptr, nullptr);
        } else {
            Java_com_dadizeve_nativeactivity_AppActivity_cannotshow(nullptr, nullptr);
        }
    });
}

void DesktopJavaHost::startAdvert() {
    // One advert at a time: a second request is dropped without an end report of its own, and the
    // running advert's countdown is left alone.
    if (advertScreen_.get() != nullptr) {
        engine::log("desktop host: an advert is already showing");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (!settings_.advertsAvailable) {
        engine::log("desktop host: no advert to show; the game comes back at once");
        director->performFunctionInMainThread(
            [] { Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(nullptr, nullptr); });
        return;
    }
    int seconds = settings_.advertSeconds;
    // Assigned on each timed start, not just set, so one silent advert does not silence the next.
    advertEndsSilently_ = settings_.advertEnding == AdvertEnding::NEVER;
    if (settings_.advertEnding == AdvertEnding::LATE) seconds = settings_.lateAdvertSeconds;
    if (settings_.advertEnding == AdvertEnding::EARLY) {
        // Ended before it was shown: the end comes on the next frame.
        engine::log("desktop host: the advert ends at once");
        director->performFunctionInMainThread(
            [] { Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(nullptr, nullptr); });
        return;
    }
    engine::log("desktop host: advert for %d s", seconds);
    advertSecondsLeft_ = seconds;
    // The host keeps its own reference beside the scene's, so the pointer stays valid if the scene
    // is destroyed during the advert. Without a running scene the card is not shown, but the timer
    // below still brings the end.
    advertScreen_ = AdvertScreen::create(advertSecondsLeft_);
    if (engine::Scene* scene = director->getRunningScene(); scene != nullptr && advertScreen_.get() != nullptr) {
        scene->addChild(advertScreen_.get(), AdvertScreen::Z_ORDER, AdvertScreen::TAG);
    }
    // Timed on the Director's scheduler, not on the card: the card's scene may go away (or be
    // paused) meanwhile, and the advert must still end.
    director->getScheduler()->schedule([this](float) { tickAdvert(); }, this, 1.0f,
                                       static_cast<unsigned>(seconds - 1), 1.0f, false,
                                       kAdvertTimer);
}

// Runs once a second. With 3 seconds the timer has 2 repeats after its first run, so the count
// goes 2, 1, 0 and the third tick ends the advert.
void DesktopJavaHost::tickAdvert() {
    --advertSecondsLeft_;
    if (advertScreen_.get() != nullptr) advertScreen_->setSecondsLeft(advertSecondsLeft_);
    if (advertSecondsLeft_ <= 0) endAdvert();
}

void DesktopJavaHost::endAdvert() {
    // Cancelled by the same key and target it was scheduled with.
    engine::Director::getInstance()->getScheduler()->unschedule(kAdvertTimer, this);
    if (advertScreen_.get() != nullptr) {
        advertScreen_->removeFromParent();
        // Cleared before the end is reported, so a new advert requested from within that report is
        // not refused as already showing.
        advertScreen_ = nullptr;
    }
    // Tested only after the timer and card are gone, so a silent end still leaves the host ready
    // for another advert.
    if (advertEndsSilently_) {
        engine::log("desktop host: advert over, its end never reported");
        return;
    }
    engine::log("desktop host: advert over");
    Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(nullptr, nullptr);
    // The repeat is queued, so it reaches the game as a separate call after the first report has
    // returned.
    if (settings_.advertEnding == AdvertEnding::TWICE) {
        engine::log("desktop host: the advert's end reported again");
        engine::Director::getInstance()->performFunctionInMainThread(
            [] { Java_com_dadizeve_nativeactivity_AppActivity_UnityAdsLater(nullptr, nullptr); });
    }
}
