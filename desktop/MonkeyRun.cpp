#include "MonkeyRun.h"

#include "KeyControls.h"
#include "LateServer.h"
#include "MonkeyScreens.h"

#include "AppDelegate.h"
#include "autoplay/FrameClock.h"
#include "autoplay/Monkey.h"
#include "autoplay/MonkeyChecks.h"
#include "autoplay/MonkeyPlayer.h"
#include "net/NetworkManager.h"
#include "tavosns/SNSSettings.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/offscreen/OffscreenBackend.h"

#include <SDL2/SDL_keycode.h>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace desktop {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Only one frame in this many is drawn to pixels; every frame still makes its draw list.
constexpr int kPictureEvery = 240;
// How late the slow server answers, in wall time: long against the game's frames (a run plays
// hundreds of game seconds a wall second), short against the client's 30-s read time-out.
constexpr std::chrono::milliseconds kSlowAnswer{1000};
// The board regular's slow server answers some game seconds late (at the normal build's 20,000
// or so frames a wall second, 50 ms is about 20 game seconds): a board asks again, or is left
// and opened again, while the last answer is still on its way.
constexpr std::chrono::milliseconds kRegularSlowAnswer{50};

// A game server that never answers: a loopback port that listens and never accepts, so a
// connection opens and the request is never read.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 64) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/services/";
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    const std::string& url() const { return url_; }

private:
    int fd_ = -1;
    std::string url_;
};

// A refused address: the network is cut.
constexpr const char* kNoNetworkUrl = "http://127.0.0.1:1/services/";

class DesktopMonkeyWorld : public MonkeyWorld {
public:
    DesktopMonkeyWorld(AppDelegate& app, DesktopJavaHost& host, std::string serverUrl, MonkeyPlayer player)
        : app_(app), host_(host), serverUrl_(std::move(serverUrl)),
          late_(serverUrl_, player == MonkeyPlayer::BOARD_REGULAR ? kRegularSlowAnswer : kSlowAnswer) {}
    void pressPauseKey() override { keys_.perform(KeyControls::commandForKey(SDLK_p)); }
    void pressBackKey() override { keys_.perform(KeyControls::commandForKey(SDLK_ESCAPE)); }
    void enterBackground() override { app_.applicationDidEnterBackground(); }
    void enterForeground() override { app_.applicationWillEnterForeground(); }
    void setNetworkUp(bool up) override {
        networkUp_ = up;
        host_.setNetworkUp(up);
        pointClient();
    }
    void setServerMood(MonkeyEvent::ServerMood mood) override {
        mood_ = mood;
        pointClient();
    }
    void setAdvertEnding(MonkeyEvent::AdvertEnding ending) override {
        static const AdvertEnding kEndings[] = {AdvertEnding::NORMAL, AdvertEnding::EARLY, AdvertEnding::LATE,
                                                AdvertEnding::TWICE, AdvertEnding::NEVER};
        if (ending >= 0 && ending < 5) host_.setAdvertEnding(kEndings[ending]);
    }

private:
    // The game-server client talks to the server, to the late or the silent stand-in, or to
    // nothing.
    void pointClient() {
        std::string url = serverUrl_;
        if (!networkUp_) url = kNoNetworkUrl;
        else if (mood_ == MonkeyEvent::SERVER_SLOW && !late_.url().empty()) url = late_.url();
        else if (mood_ == MonkeyEvent::SERVER_SILENT && !silent_.url().empty()) url = silent_.url();
        if (url.empty()) return;
        CSNSSettings::getInstance().setMainUrl(url);
        CSNSSettings::getInstance().setAlternativeUrl(url);
        // The network manager reads the address when its channel is set, not per request.
        CNetworkManager* network = CNetworkManager::getNewworkManager();
        network->SetNetChannel(network->GetNetChannel());
    }

    AppDelegate& app_;
    DesktopJavaHost& host_;
    std::string serverUrl_;
    KeyControls keys_;
    SilentServer silent_;
    LateServer late_;
    bool networkUp_ = true;
    MonkeyEvent::ServerMood mood_ = MonkeyEvent::SERVER_NORMAL;
};

bool saveText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int runMonkey(const MonkeyPlan& plan, AppDelegate& app, DesktopJavaHost& host) {
    MonkeyEventList recorded;
    const bool replaying = !plan.eventsFile.empty();
    if (replaying) {
        std::string error;
        std::ifstream file(plan.eventsFile);
        std::stringstream text;
        text << file.rdbuf();
        if (!parseMonkeyEvents(text.str(), recorded, &error)) {
            std::fprintf(stderr, "stackfall: %s is not a monkey run: %s\n", plan.eventsFile.c_str(), error.c_str());
            return 1;
        }
    }
    const uint64_t seed = replaying ? recorded.seed : plan.seed;
    const MonkeyPlayer player = replaying ? recorded.player : plan.player;
    const long frames = replaying ? recorded.frames : static_cast<long>(plan.seconds / kFrameSeconds);

    engine::OffscreenBackend backend;
    backend.setPictureInterval(kPictureEvery);
    app.initGLContextAttrs();
    if (!backend.open(engine::BackendConfig())) return 1;
    engine::Director* director = engine::Director::getInstance();
    director->setFrameDrawer(&backend);
    // The game's clock follows the frames from the seed's second, so the run is the seed's.
    auto clock = std::make_shared<FrameClock>(1'700'000'000.0 + static_cast<double>(seed % 100'000'000), kFrameSeconds);
    engine::setClock(clock);

    storeMonkeyPlayer(player);
    int code = 0;
    long ran = 0;
    const auto started = std::chrono::steady_clock::now();
    // A game that cannot start shows its error screen, which takes no input and never ends:
    // there is nothing for the monkey to play, and a run on it proves nothing.
    if (!app.applicationDidFinishLaunching() || !app.getStartProblem().empty()) {
        code = 1;
    } else {
        nameMonkeyGuest(player);
        DesktopMonkeyWorld world(app, host, plan.serverUrl, player);
        Monkey monkey = replaying ? Monkey(recorded, world) : Monkey(seed, player, world);
        MonkeyChecks checks(kFrameSeconds);
        MonkeyScreens screens;
        LossEnergy lossEnergy(player);
        while (ran < frames) {
            monkey.beforeFrame();
            lossEnergy.beforeFrame();
            checks.beforeFrame(monkey.inBackground());
            clock->advanceFrame();
            director->mainLoop(kFrameSeconds);
            const std::optional<MonkeyBreak> broken = checks.afterFrame(monkey.inBackground());
            screens.afterFrame();
            monkey.afterFrame();
            ++ran;
            if (!broken) continue;
            const std::string file =
                !plan.failureFile.empty() ? plan.failureFile : "monkey-" + std::to_string(seed) + ".events";
            const bool saved = saveText(file, writeMonkeyEvents(monkey.eventList()));
            std::printf("monkey: FAILED seed %llu (%s player) at frame %ld (%.1f game seconds): %s: %s\n",
                        static_cast<unsigned long long>(seed), monkeyPlayerName(player), ran, static_cast<double>(ran) * kFrameSeconds,
                        broken->check.c_str(), broken->message.c_str());
            std::printf("monkey: events %s %s; replay with --headless --monkey-events %s\n", saved ? "saved to" : "NOT saved to",
                        file.c_str(), file.c_str());
            code = 1;
            break;
        }
        // Back in the foreground before the end, so the game ends as it would on a phone.
        if (monkey.inBackground()) app.applicationWillEnterForeground();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (code == 0)
            std::printf("monkey: seed %llu (%s player) held for %ld frames (%.1f game seconds, %zu events) in %.1f s\n",
                        static_cast<unsigned long long>(seed), monkeyPlayerName(player), ran, static_cast<double>(ran) * kFrameSeconds,
                        monkey.eventList().events.size(), wall);
        std::printf("monkey: screens entered: %s; rank board lists answered over its rows %d\n", screens.summary().c_str(),
                    checks.boardListsOverRows());
    }
    director->end();
    director->mainLoop(0.0f);
    director->setFrameDrawer(nullptr);
    backend.close();
    engine::setClock(nullptr);
    return code;
}

} // namespace desktop
