/*
 * Runs game screens headless with outside parties replaced by local ones: time moves only when
 * frames are run, Java calls go to a scripted table, and the network ends at a loopback server or
 * at a refused port. SetUp builds this world from the ground up and TearDown takes it apart so
 * that nothing outlives what it points to. A test first picks a server, which also starts the
 * client, then drives the screens with frames and taps. Answers from the scripted host are queued
 * for the engine's thread and server answers arrive over real sockets, so a test sees either only
 * after running frames. Seeded players bypass the game and talk to the same server through their
 * own curl handles.
 */
#include "SocialFixture.h"

#include "support/GameResources.h"
#include "support/OffscreenScreenshot.h"

#include "data/Constant.h"
#include "manager/GameState.h"
#include "platform/FacebookMgr.h"
#include "manager/RulesOutlet.h"
#include "manager/SceneManager.h"
#include "net/HttpClient.h"
#include "platform/GameSNSClientHost.h"
#include "platform/JavaHost.h"
#include "platform/NativeUtils.h"
#include "tavosns/SNSConfig.h"
#include "tavosns/SNSClientHost.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/storage/KeyValueStore.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace socialtest {

namespace {

constexpr const char* kProductCode = "20260101BRSH";

// A Java host that writes down the name of every method asked for.
class RecordingTable : public JavaMethodTable {
public:
    // The table keeps a reference to the fixture's list, so that list must outlive the table.
    explicit RecordingTable(std::vector<std::string>& calls) : calls_(calls) {}
    bool callStatic(const JavaMethod& method, const std::vector<JavaValue>& args, JavaValue& result) override {
        // Noted before the table is asked, so a method that no test defined is counted too, such
        // as "logout" or "FBSharePhotos".
        calls_.push_back(method.name);
        return JavaMethodTable::callStatic(method, args, result);
    }

private:
    std::vector<std::string>& calls_;
};

// Signatures are in JNI notation: "(Ljava/lang/String;)I" takes a string and returns an int.
JavaMethod activity(const char* name, const char* signature) {
    return JavaMethod{NativeUtils::HOST_ACTIVITY_CLASS, name, signature};
}

// The host answers on the engine's thread, a frame later.
void later(std::function<void()> work) {
    engine::Director::getInstance()->performFunctionInMainThread(std::move(work));
}

// libcurl may call this several times for one answer, so each piece is appended. Returning
// anything but the full byte count would make libcurl abort the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

// One player made on the server from the test: its own device id and its own cookie jar.
struct SocialTest::SeededPlayer {
    // Owned: the destructor cleans the handle up. Players are held by shared_ptr because a copied
    // one would clean up the same handle twice.
    CURL* curl = nullptr;
    int uid = 0;
    // Must end with a slash, since the action's name is appended as it is.
    std::string base;
    ~SeededPlayer() {
        if (curl != nullptr) curl_easy_cleanup(curl);
    }
    // POSTs the form (values already encoded) and returns the JSON answer.
    rapidjson::Document post(const std::string& path, const std::string& form) {
        std::string body;
        const std::string url = base + path;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Copied: the handle is used again after this form is gone.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        // The size has to be set before this call, because libcurl copies the form here and uses
        // the size to know how much to take.
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, form.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
        // The handle remembers this address after the local string is gone, so every request must
        // set its own target before it is performed.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
        // A new Document holds null, so after a failed transfer the callers' IsObject() check is
        // false. They must make that check before reading any member.
        rapidjson::Document answer;
        if (curl_easy_perform(curl) != CURLE_OK) return answer;
        answer.Parse(body.c_str());
        return answer;
    }
};

void SocialTest::SetUp() {
    EngineTest::SetUp();
    clock_ = std::make_unique<engine::ScopedManualClock>(1'700'000'000.0);
    writable_ = std::make_unique<testsupport::ScopedWritableDir>();
    // Reopened only after the writable folder has been replaced, so the store belongs to this test
    // and not to the previous one.
    engine::KeyValueStore::getInstance().reopen();
    // Has to come before the tables and atlases below, which are read from these resources.
    testsupport::useGeneratedResources(GAME_TEST_RESOURCES_DIR);
    engine::AudioEngine::getInstance().useNullBackend();
    GameState::get().reset();
    Constant::isFaceBookLogin = false;
    testsupport::loadGameTables();

    java_ = std::make_unique<RecordingTable>(calls_);
    // The flag is read at each call, so setNetworkAvailable() works in the middle of a test
    // without defining the method again.
    java_->define(activity("checkNet", "(Ljava/lang/String;)I"), [this](const std::vector<JavaValue>&) {
        return JavaValue{networkOn_ ? 1 : 0};
    });
    java_->define(activity("GetIemi", "()Ljava/lang/String;"),
                  [](const std::vector<JavaValue>&) { return JavaValue{std::string("social-test-device")}; });
    java_->define(activity("showToast", "(Ljava/lang/String;)V"), [](const std::vector<JavaValue>&) { return JavaValue{}; });
    setJavaHost(java_.get());
    snsHost_ = std::make_unique<GameSNSClientHost>();

    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/frame.plist");
    stage_ = engine::Scene::create();
    director()->runWithScene(stage_);
    // One frame is run so that the test starts with the stage already on screen.
    frames(1);
}

void SocialTest::TearDown() {
    // The scene graph and the autoreleased objects go first, while the Java table and the client
    // host still exist for anything their destructors may ask.
    director()->reset();
    engine::AutoreleasePool::getInstance().clear();
    GameState::get().reset();
    Constant::isFaceBookLogin = false;
    snsHost_.reset();
    // The global host pointer is cleared before the table it points to is destroyed.
    setJavaHost(nullptr);
    java_.reset();
    seeded_.clear();
    // The server is destroyed before its folder, since its database lies in there.
    server_.reset();
    serverDir_.reset();
    engine::KeyValueStore::getInstance().close();
    writable_.reset();
    clock_.reset();
    EngineTest::TearDown();
}

void SocialTest::startServer() {
    serverDir_ = std::make_unique<testsupport::TempDir>("rank-server-");
    server_ = std::make_unique<desktop::LocalServer>();
    // The same start as the desktop game's: a free loopback port, the database in the folder.
    // Every uploaded score ranked at once: the board's tests upload scores without games.
    ASSERT_TRUE(server_->start(GAME_TEST_SERVER_BINARY, serverDir_->path(), 10.0, {"--verify-scores", "off"}))
        << "the game server did not start";
    // The addresses must be in place before startClient(). Main and alternative are the same, so
    // trying the second one still stays on this server.
    CSNSSettings::getInstance().setMainUrl(server_->baseUrl());
    CSNSSettings::getInstance().setAlternativeUrl(server_->baseUrl());
    // Facebook users' pictures are asked of the local server too: no test leaves the machine.
    CSNSSettings::getInstance().setFacebookGraphUrl("http://127.0.0.1:" + std::to_string(server_->port()) + "/graph");
    startClient();
}

void SocialTest::pointAtDeadServer() {
    // A port that was free a moment ago: connections to it are refused at once.
    const int port = desktop::LocalServer::freeLoopbackPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/services/";
    CSNSSettings::getInstance().setMainUrl(url);
    CSNSSettings::getInstance().setAlternativeUrl(url);
    CSNSSettings::getInstance().setFacebookGraphUrl("http://127.0.0.1:" + std::to_string(port) + "/graph");
    startClient();
}

void SocialTest::startClient() {
    // What the launch screen does two seconds after start.
    CSNSConfig::InitConfig();
}

void SocialTest::useScriptedFacebook(const ScriptedFacebook& facebook) {
    // Shared by the "isLogin" and "login" handlers and by the queued answer, which may run after
    // this method has returned. "isLogin" turns true only when the answer is delivered, not when
    // the login is asked for.
    auto loggedIn = std::make_shared<bool>(false);
    java_->define(activity("isLogin", "()Z"), [loggedIn](const std::vector<JavaValue>&) { return JavaValue{*loggedIn}; });
    // The account is captured by value, because tests pass a temporary.
    java_->define(activity("login", "(ILjava/lang/String;)V"), [facebook, loggedIn](const std::vector<JavaValue>&) {
        later([facebook, loggedIn] {
            *loggedIn = facebook.loginSucceeds;
            // A failed login is reported as a null result, not as JSON with an error.
            snsClientHost().onFacebookResponse(0, facebook.loginSucceeds ? "{\"state\":\"opened\"}" : nullptr);
        });
        return JavaValue{};
    });
    java_->define(activity("request", "(ILjava/lang/String;Ljava/lang/String;)V"),
                  [facebook](const std::vector<JavaValue>& args) {
                      const int code = std::get<int>(args[0]);
                      std::string answer;
                      // The id and name are pasted in without escaping, so they must not hold
                      // quotes or backslashes. Codes not listed here leave the answer empty.
                      if (code == FBACTION_REQ_MYINFO)
                          answer = "{\"id\":\"" + facebook.id + "\",\"name\":\"" + facebook.name + "\"}";
                      else if (code == FBACTION_REQ_FRIENDINFO || code == FBACTION_REQ_ALLFRIENDS)
                          answer = facebook.friendsJson;
                      // The text is copied into the queued work, so the pointer given to the
                      // client is valid for the length of that call.
                      later([code, answer] { snsClientHost().onFacebookResponse(code, answer.c_str()); });
                      return JavaValue{};
                  });
}

// Counts by name alone, whatever the signature or arguments, from SetUp onwards.
int SocialTest::javaCalls(const std::string& name) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
}

// The clock moves before the loop runs, so timers in that frame already see the new time. 30
// frames make half a second of game time, however long they really take.
void SocialTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        (*clock_)->advance(FRAME);
        director()->mainLoop(FRAME);
    }
}

bool SocialTest::runUntil(const std::function<bool()>& condition, float maxSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(maxSeconds * 1000));
    // The condition is tested before any frame, so one that already holds costs no game time. The
    // limit is real time while the game's clock moves 1/60 s per pass: with at least 2 ms of sleep
    // each, 5 s allow up to 2500 frames, about 41 s for the game.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frames(1);
        // Answers come from other threads; give them a moment instead of spinning.
        usleep(2000);
    }
    return true;
}

// Press and release share touch id 0 and the position, and each gets its own frame, so a tap moves
// the clock by 2/60 s.
void SocialTest::tap(const engine::Vec2& at) {
    engine::EventDispatcher* touches = director()->getEventDispatcher();
    touches->dispatchTouchBegan(0, at);
    frames(1);
    touches->dispatchTouchEnded(0, at);
    frames(1);
}

std::vector<int> SocialTest::seedPlayers(const std::vector<std::pair<std::string, int>>& namesAndScores) {
    std::vector<int> uids;
    // Checked here because a failed ASSERT in startServer() leaves only that method, and the test
    // itself goes on.
    if (!server_ || !server_->isRunning()) {
        ADD_FAILURE() << "seedPlayers needs startServer()";
        return uids;
    }
    for (const auto& [name, score] : namesAndScores) {
        auto player = std::make_shared<SeededPlayer>();
        player->curl = curl_easy_init();
        player->base = server_->baseUrl();
        // Turns on the handle's cookie engine, so a session cookie from the login is sent again
        // with later uploads even though each connection is closed.
        curl_easy_setopt(player->curl, CURLOPT_COOKIEFILE, "");
        // Idle seeded players must not hold the server's connections open between requests.
        curl_easy_setopt(player->curl, CURLOPT_FORBID_REUSE, 1L);
        // post() expects encoded values: "Old Phone" becomes "Old%20Phone". The text belongs to
        // libcurl and is released with curl_free once the login has been sent.
        char* encoded = curl_easy_escape(player->curl, name.c_str(), static_cast<int>(name.size()));
        // Numbered by the players stored so far, so a second call continues the series: after two
        // players the next is "seed-device-2".
        const std::string device = "seed-device-" + std::to_string(seeded_.size());
        rapidjson::Document login = player->post(
            "logintest29.action", std::string("ptcode=") + kProductCode + "&imei=" + device +
                                      "&phoneType=2&lcode=en&username=" + encoded + "&uuid=0&img=0");
        curl_free(encoded);
        if (!login.IsObject() || !login.HasMember("status") || !login["status"].HasMember("uuid")) {
            ADD_FAILURE() << "seeding " << name << ": no login answer";
            // A player without a login is left out of the result, which is then shorter than the
            // input.
            continue;
        }
        player->uid = login["status"]["uuid"].GetInt();
        // Stored before the upload, because uploadScore() finds the player by its index in this
        // list.
        seeded_.push_back(player);
        uploadScore(static_cast<int>(seeded_.size()) - 1, score);
        uids.push_back(player->uid);
    }
    return uids;
}

// The index counts over all seedPlayers() calls of the test, and at() throws if it is out of
// range. A refused upload is recorded as a failure but does not stop the test.
void SocialTest::uploadScore(int seededIndex, int score) {
    SeededPlayer& player = *seeded_.at(static_cast<size_t>(seededIndex));
    rapidjson::Document answer = player.post("uploadscore28.action", "score=" + std::to_string(score) +
                                                                         "&level=1&ptcode=" + kProductCode +
                                                                         "&uuid=" + std::to_string(player.uid));
    EXPECT_TRUE(answer.IsObject() && answer.HasMember("errcode") && answer["errcode"].GetInt() == 0)
        << "upload for seeded player " << seededIndex;
}

std::string SocialTest::labelTextIn(engine::Node* node) {
    if (node == nullptr) return "(no label)";
    // Only direct children are looked at, in their order, and the first label wins, including
    // classes derived from Label.
    for (engine::Node* child : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    return "(no label)";
}

// Builds its own request because post() sends only url-encoded forms. It uses the handle that
// logged in, so the session cookies and the 5 s time limit set there still apply.
std::string SocialTest::uploadPicture(int seededIndex, const std::string& bytes) {
    SeededPlayer& player = *seeded_.at(static_cast<size_t>(seededIndex));
    curl_mime* form = curl_mime_init(player.curl);
    curl_mimepart* file = curl_mime_addpart(form);
    curl_mime_name(file, "img");
    curl_mime_filename(file, "head.png");
    // Given with its length, so picture bytes that include zeros arrive whole.
    curl_mime_data(file, bytes.data(), bytes.size());
    curl_mimepart* uid = curl_mime_addpart(form);
    curl_mime_name(uid, "uuid");
    const std::string uidText = std::to_string(player.uid);
    curl_mime_data(uid, uidText.c_str(), CURL_ZERO_TERMINATED);
    std::string body;
    const std::string url = player.base + "fbuploadimg27.action";
    curl_easy_setopt(player.curl, CURLOPT_URL, url.c_str());
    // The form replaces the last request's body.
    curl_easy_setopt(player.curl, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(player.curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(player.curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(player.curl, CURLOPT_WRITEDATA, &body);
    const CURLcode done = curl_easy_perform(player.curl);
    // Detached before it is freed: the handle is used again and would otherwise keep a pointer to
    // the freed form.
    curl_easy_setopt(player.curl, CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(form);
    rapidjson::Document answer;
    if (done == CURLE_OK) answer.Parse(body.c_str());
    if (!answer.IsObject() || !answer.HasMember("status") || !answer["status"].HasMember("img")) {
        ADD_FAILURE() << "picture upload answered: " << body;
        return std::string();
    }
    return answer["status"]["img"].GetString();
}

// The capture draws through frames(1), so each frame it asks for also moves the manual clock by
// 1/60 s.
std::string SocialTest::screenshot(const std::string& name) {
    return testsupport::saveOffscreenScreenshot(GAME_TEST_SCREENSHOT_DIR, name, [this] { frames(1); });
}

} // namespace socialtest
