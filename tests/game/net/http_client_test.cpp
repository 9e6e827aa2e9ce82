// The HTTP client against misbehaving loopback servers: failures and their texts, the queued
// worker's order, and the lifetime of requests across destroyInstance.
#include "LoopbackServers.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "manager/GameState.h"
#include "net/HttpClient.h"
#include "support/TempDir.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Each test starts a loopback server with its own handlers, builds requests whose callbacks record
// what came back, hands them to the shared client, and pumps the main thread until the callbacks
// have run or the requests are freed. The outcome is shared between the test and the callback, so
// it stays valid whichever of them lets go first. Handlers run on the server's threads, so what
// they record is kept in atomics or under a mutex. Handlers must be set before the server starts,
// and cookies enabled before the transfers that should use them.
struct Outcome {
    bool done = false;
    bool succeed = false;
    // Stays 0 if the callback never ran, which is neither an HTTP status nor the -1 these tests
    // expect when no complete answer came.
    long code = 0;
    std::string body;
    std::string error;
    // Read inside the callback, while the client still holds the request; the count would mean
    // nothing later.
    unsigned requestRefs = 0;
    std::thread::id thread;
};

// A request whose callback writes what it received into the outcome.
engine::RefPtr<CHttpRequest> makeRequest(CHttpRequest::Type type, const std::string& url,
                                         std::shared_ptr<Outcome> outcome,
                                         const std::string& body = "") {
    // The new object starts with one reference of its own and the RefPtr adds another, so
    // release() leaves the RefPtr as sole owner. Without that release the request would never be
    // freed, and the tests that wait for that would time out.
    engine::RefPtr<CHttpRequest> request;
    auto* made = new CHttpRequest();
    request = made;
    made->release();
    request->setRequestType(type);
    request->setUrl(url);
    request->setRequestData(body.data(), body.size());
    // Captures the shared pointer by value, so a callback arriving after the test stopped waiting
    // still writes into live memory. The body and the error text are copied out, since the test
    // reads them only after the callback has returned.
    request->setResponseCallback([outcome](CHttpClient*, CHttpResponse* response) {
        outcome->done = true;
        outcome->succeed = response->isSucceed();
        outcome->code = response->getResponseCode();
        outcome->body.assign(response->getResponseData()->begin(),
                             response->getResponseData()->end());
        outcome->error = response->getErrorBuffer();
        outcome->requestRefs = response->getCHttpRequest()->getReferenceCount();
        outcome->thread = std::this_thread::get_id();
    });
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        CHttpClient* client = CHttpClient::getInstance();
        // Set again before each test, because one test shortens this limit to a second on the
        // shared client.
        client->setTimeoutForConnect(20);
        client->setTimeoutForRead(30);
    }
    void TearDown() override {
        GameState::get().reset();
        // Drained after the reset, so that work still queued for the main thread is run here and
        // not in the next test.
        engine::MainThreadQueue::getInstance().drain();
    }

    // Sends one request outside the queue and waits for its callback. A timeout is a non-fatal
    // failure: the outcome then comes back with its initial values, and the caller's own
    // expectations fail as well.
    std::shared_ptr<Outcome> runImmediate(CHttpRequest::Type type, const std::string& url,
                                          const std::string& body = "") {
        auto outcome = std::make_shared<Outcome>();
        engine::RefPtr<CHttpRequest> request = makeRequest(type, url, outcome, body);
        CHttpClient::getInstance()->sendImmediate(request.get());
        // Dropped before pumping, so while the callback runs the remaining references are the
        // client's own. The reference count test depends on this.
        request = nullptr;
        EXPECT_TRUE(nettest::pumpMainThread([&] { return outcome->done; }));
        return outcome;
    }
};

TEST_F(HttpClientTest, AnswersAndFailuresReportStatusBodyAndErrorText) {
    nettest::LoopbackHttpServer server;
    server.server().Post("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
    });
    server.server().Post("/slow", [](const httplib::Request&, httplib::Response& response) {
        // Two and a half seconds against the one-second limit set at the end of this test: the
        // client gives up about 1.5 seconds before the answer is ready.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        response.set_content("late", "text/plain");
    });
    const std::string huge(6 * 1024 * 1024, 'x');
    server.server().Get("/huge", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(huge, "application/octet-stream");
    });
    server.server().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body, "text/plain");
    });
    server.start();
    nettest::CutConnectionServer cut;

    // 404 with a body: failed, the status and the body kept, no error text.
    auto missing = runImmediate(CHttpRequest::POST, server.url("/missing"), "a=1");
    EXPECT_FALSE(missing->succeed);
    EXPECT_EQ(404, missing->code);
    EXPECT_EQ("no such page", missing->body);
    EXPECT_EQ("", missing->error);

    // Nobody listening: no status, libcurl's text.
    auto unreachable =
        runImmediate(CHttpRequest::POST,
                     "http://127.0.0.1:" + std::to_string(nettest::unusedPort()) + "/x", "a=1");
    EXPECT_FALSE(unreachable->succeed);
    EXPECT_EQ(-1, unreachable->code);
    EXPECT_FALSE(unreachable->error.empty());

    // A cut connection: no complete answer.
    auto cutShort = runImmediate(CHttpRequest::POST, cut.url("/x"), "a=1");
    EXPECT_FALSE(cutShort->succeed);
    EXPECT_EQ(-1, cutShort->code);
    EXPECT_FALSE(cutShort->error.empty());

    // A huge body arrives whole.
    auto large = runImmediate(CHttpRequest::GET, server.url("/huge"));
    EXPECT_TRUE(large->succeed);
    EXPECT_EQ(200, large->code);
    // Only the length is compared: 6 * 1024 * 1024 = 6291456 bytes.
    EXPECT_EQ(huge.size(), large->body.size());

    // An empty POST body is sent as zero bytes (never read from standard input).
    auto empty = runImmediate(CHttpRequest::POST, server.url("/echo"), "");
    EXPECT_TRUE(empty->succeed);
    EXPECT_EQ("", empty->body);

    // Past the timeout (a POST's whole transfer is bounded by the connect timeout).
    CHttpClient::getInstance()->setTimeoutForConnect(1);
    auto slow = runImmediate(CHttpRequest::POST, server.url("/slow"), "a=1");
    EXPECT_FALSE(slow->succeed);
    EXPECT_EQ(-1, slow->code);
    EXPECT_FALSE(slow->error.empty());
}

TEST_F(HttpClientTest, ImmediateCallbackRunsOnTheMainThreadWithTwoReferencesOnTheRequest) {
    nettest::LoopbackHttpServer server;
    server.server().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body, "text/plain");
    });
    server.start();
    // The body holds an escaped ampersand to show that the client sends the bytes as given:
    // decoding would turn %26 into &, and escaping again would turn it into %2526.
    auto outcome = runImmediate(CHttpRequest::POST, server.url("/echo"), "name=a%26b");
    EXPECT_TRUE(outcome->succeed);
    EXPECT_EQ("name=a%26b", outcome->body);
    // The test gave up its own reference before pumping, so both belong to the client's side.
    EXPECT_EQ(2u, outcome->requestRefs);
    EXPECT_EQ(std::this_thread::get_id(), outcome->thread);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    testsupport::TempDir dir;
    // The file exists and has known contents, so a failed fetch cannot be put down to a missing
    // file.
    dir.write("local.txt", "local secret");
    nettest::LoopbackHttpServer server;
    server.server().Get("/away", [&](const httplib::Request&, httplib::Response& response) {
        // Starts from an allowed http address, so the refusal has to apply to the redirect's
        // target as well as to the first URL.
        response.set_redirect("file://" + dir.file("local.txt"));
    });
    server.start();
    auto local = runImmediate(CHttpRequest::GET, "file://" + dir.file("local.txt"));
    EXPECT_FALSE(local->succeed);
    EXPECT_EQ("", local->body);
    auto redirected = runImmediate(CHttpRequest::GET, server.url("/away"));
    EXPECT_FALSE(redirected->succeed);
    // Looks for the file's text instead of an empty body, because the redirect answer itself may
    // carry one.
    EXPECT_EQ(std::string::npos, redirected->body.find("local secret"));
}

TEST_F(HttpClientTest, UnknownTypeAndNullRequests) {
    // Nothing needs to listen at this address: a request without a known type must still reach its
    // callback, as a failure with no status.
    auto outcome = runImmediate(CHttpRequest::UNKNOWN, "http://127.0.0.1:1/");
    EXPECT_FALSE(outcome->succeed);
    EXPECT_EQ(-1, outcome->code);
    // No expectation follows: the test passes if both calls return.
    CHttpClient::getInstance()->send(nullptr);
    CHttpClient::getInstance()->sendImmediate(nullptr);
}

TEST_F(HttpClientTest, QueuedRequestsRunOneAfterTheOtherInOrder) {
    // Declared before the server, and so destroyed after it: the handlers capture these by
    // reference.
    std::mutex mutex;
    std::vector<std::string> arrivals;
    int running = 0;
    bool overlapped = false;
    nettest::LoopbackHttpServer server;
    server.server().Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            arrivals.push_back(request.path);
            // Counts the handlers at work at this moment. If /second arrived while /first was
            // still asleep, the count would reach 2 and the flag would stay set.
            if (++running > 1) overlapped = true;
        }
        // Sleeps without the lock, so that a request sent too early could get in and be counted.
        // Holding it would make the handlers take turns and hide an overlap.
        if (request.path == "/first") std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Lowered before the handler returns, thus before the answer goes out. The client
            // cannot react to the answer and send the next request while this one is still
            // counted.
            --running;
        }
        response.set_content(request.path, "text/plain");
    });
    server.start();

    std::vector<std::string> callbacks;
    std::vector<engine::RefPtr<CHttpRequest>> requests;
    for (const char* path : {"/first", "/second", "/third"}) {
        auto outcome = std::make_shared<Outcome>();
        engine::RefPtr<CHttpRequest> request =
            makeRequest(CHttpRequest::POST, server.url(path), outcome, "x=1");
        // Replaces the recording callback: the order of the bodies, each the path it was sent to,
        // is all this test needs.
        request->setResponseCallback([&callbacks](CHttpClient*, CHttpResponse* response) {
            callbacks.emplace_back(response->getResponseData()->begin(),
                                   response->getResponseData()->end());
        });
        CHttpClient::getInstance()->send(request.get());
    }
    ASSERT_TRUE(nettest::pumpMainThread([&] { return callbacks.size() == 3; }));
    EXPECT_EQ((std::vector<std::string>{"/first", "/second", "/third"}), callbacks);
    // Read without the lock: all three answers are back, so the handlers have made their last
    // change to the list.
    EXPECT_EQ((std::vector<std::string>{"/first", "/second", "/third"}), arrivals);
    EXPECT_FALSE(overlapped);
}

TEST_F(HttpClientTest, AfterDestroyInstanceQueuedRequestsStillRunButNoCallbackAndAllIsFreed) {
    std::mutex mutex;
    std::vector<std::string> arrivals;
    nettest::LoopbackHttpServer server;
    server.server().Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        // Keeps the first request in flight while the client is destroyed, with the second still
        // waiting behind it.
        if (request.path == "/first") std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard<std::mutex> lock(mutex);
        arrivals.push_back(request.path);
        response.set_content("ok", "text/plain");
    });
    server.start();

    // A token captured by every callback: once nothing holds it, every callback (and so every
    // request) has been freed.
    auto token = std::make_shared<int>(0);
    int callbacksRun = 0;
    for (const char* path : {"/first", "/second"}) {
        auto outcome = std::make_shared<Outcome>();
        engine::RefPtr<CHttpRequest> request =
            makeRequest(CHttpRequest::POST, server.url(path), outcome, "x=1");
        request->setResponseCallback(
            [token, &callbacksRun](CHttpClient*, CHttpResponse*) { ++callbacksRun; });
        // The local reference goes at the end of each turn, so from then on only the client's side
        // keeps the queued request alive.
        CHttpClient::getInstance()->send(request.get());
    }
    auto immediate = std::make_shared<Outcome>();
    engine::RefPtr<CHttpRequest> alone =
        makeRequest(CHttpRequest::POST, server.url("/alone"), immediate, "x=1");
    alone->setResponseCallback(
        [token, &callbacksRun](CHttpClient*, CHttpResponse*) { ++callbacksRun; });
    CHttpClient::getInstance()->sendImmediate(alone.get());
    // Otherwise this reference would keep the callback, and its copy of the token, alive and the
    // wait below could never end.
    alone = nullptr;

    CHttpClient::destroyInstance();
    // A count of 1 is the test's own copy. Pumping also gives any callback still queued its chance
    // to run, which makes the zero below meaningful.
    ASSERT_TRUE(nettest::pumpMainThread([&] { return token.use_count() == 1; }));
    EXPECT_EQ(0, callbacksRun);
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> queued;
    for (const std::string& path : arrivals) {
        // The immediate request does not go through the queue, so it may arrive before, between or
        // after the other two; only the queued pair has a fixed order.
        if (path != "/alone") queued.push_back(path);
    }
    EXPECT_EQ((std::vector<std::string>{"/first", "/second"}), queued);
}

TEST_F(HttpClientTest, FormsSendFilesAndTextAndFailOnAMissingFile) {
    testsupport::TempDir dir;
    dir.write("head.jpg", "JPEGBYTES");
    std::mutex mutex;
    std::string fileContent;
    std::string uuid;
    std::string fileType;
    nettest::LoopbackHttpServer server;
    server.server().Post("/upload",
                         [&](const httplib::Request& request, httplib::Response& response) {
                             std::lock_guard<std::mutex> lock(mutex);
                             // Both parts are looked up with has_file because httplib keeps every
                             // part of a multipart form there, plain text fields included.
                             if (request.has_file("img")) {
                                 fileContent = request.get_file_value("img").content;
                                 fileType = request.get_file_value("img").content_type;
                             }
                             if (request.has_file("uuid"))
                                 uuid = request.get_file_value("uuid").content;
                             response.set_content("{}", "application/json");
                         });
    server.start();

    auto send = [&](const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        engine::RefPtr<CHttpRequest> request =
            makeRequest(CHttpRequest::POST_FORM, server.url("/upload"), outcome);
        // One part names a file on disk to be read and sent, the other carries its text directly.
        request->setRequestForm({CHttpForm{CHttpForm::TYPE_FILE, "img", path},
                                 CHttpForm{CHttpForm::TYPE_COPY_CONTENTS, "uuid", "12"}});
        CHttpClient::getInstance()->sendImmediate(request.get());
        request = nullptr;
        EXPECT_TRUE(nettest::pumpMainThread([&] { return outcome->done; }));
        return outcome;
    };
    auto sent = send(dir.file("head.jpg"));
    EXPECT_TRUE(sent->succeed);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ("JPEGBYTES", fileContent);
    EXPECT_EQ("Image/jpeg", fileType);
    EXPECT_EQ("12", uuid);

    // The text part is still valid here; the unreadable file alone makes the whole request fail,
    // with no status.
    auto missing = send(dir.file("nowhere.jpg"));
    EXPECT_FALSE(missing->succeed);
    EXPECT_EQ(-1, missing->code);
}

} // namespace

namespace {

TEST_F(HttpClientTest, CookiesSetByOneAnswerReachEveryLaterTransferAndTheFile) {
    testsupport::TempDir dir;
    // Atomic because the server may run several of these handlers at once.
    std::atomic<int> withCookie{0};
    std::atomic<int> withoutCookie{0};
    nettest::LoopbackHttpServer server;
    server.server().Post("/login", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "sid=s3cr3t; Path=/; HttpOnly");
        response.set_content("{}", "application/json");
    });
    server.server().Post(
        "/check", [&](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("Cookie").find("sid=s3cr3t") != std::string::npos) {
                ++withCookie;
            } else {
                ++withoutCookie;
            }
            response.set_content("{}", "application/json");
        });
    server.start();
    CHttpClient::getInstance()->enableCookies(dir.file("cookies.txt"));
    // Waits for the login to finish, so the cookie is already stored when the first check starts.
    runImmediate(CHttpRequest::POST, server.url("/login"), "a=1");

    // Many transfers at once, each saving the cookie file when it ends while others start.
    constexpr int kChecks = 40;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < kChecks; ++i) {
        outcomes.push_back(std::make_shared<Outcome>());
        engine::RefPtr<CHttpRequest> request =
            makeRequest(CHttpRequest::POST, server.url("/check"), outcomes.back(), "a=1");
        // Sent without waiting for the previous one, so the transfers overlap and compete for the
        // shared cookies.
        CHttpClient::getInstance()->sendImmediate(request.get());
    }
    ASSERT_TRUE(nettest::pumpMainThread([&] {
        for (const auto& outcome : outcomes)
            if (!outcome->done) return false;
        return true;
    }));
    // With the zero below, this shows that each of the 40 requests reached the server once and
    // carried the cookie.
    EXPECT_EQ(kChecks, withCookie.load());
    EXPECT_EQ(0, withoutCookie.load());
    std::ifstream file(dir.file("cookies.txt"));
    const std::string saved((std::istreambuf_iterator<char>(file)), {});
    // Searches for the value only: libcurl marks an HttpOnly cookie with a prefix on its line,
    // which does not matter here.
    EXPECT_NE(std::string::npos, saved.find("s3cr3t"));
}

TEST_F(HttpClientTest, ATransferThatEndsAfterItsClientLeavesTheCookieFileAlone) {
    // The cookie file's folder may go once its client is gone, as a test's scratch folder
    // does: a transfer whose answer (setting a cookie) arrives after the client was destroyed
    // must not write into the folder, or a removal running meanwhile leaves the folder behind
    // with the file in it.
    testsupport::TempDir dir;
    // A folder of its own inside the scratch one, so that any entry found in it at the end came
    // from the client.
    const std::string folder = dir.file("player");
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    std::mutex mutex;
    std::condition_variable answer;
    bool mayAnswer = false;
    std::atomic<bool> arrived{false};
    nettest::LoopbackHttpServer server;
    server.server().Post("/login", [&](const httplib::Request&, httplib::Response& response) {
        // Set before the wait, so the test knows a transfer is open at the server with its answer
        // held back.
        arrived = true;
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping, so an answer allowed early is not missed. The
        // ten-second cap lets the handler finish, and the server stop, even if the test fails
        // before allowing it.
        answer.wait_for(lock, std::chrono::seconds(10), [&] { return mayAnswer; });
        response.set_header("Set-Cookie", "sid=late; Path=/");
        response.set_content("{}", "application/json");
    });
    server.start();
    CHttpClient::getInstance()->enableCookies(folder + "/cookieFile.txt");
    auto token = std::make_shared<int>(0);
    // Covers both ways of sending: a transfer of its own and one made by the queue's worker.
    for (const bool immediate : {true, false}) {
        engine::RefPtr<CHttpRequest> request =
            makeRequest(CHttpRequest::POST, server.url("/login"), std::make_shared<Outcome>(), "a=1");
        request->setResponseCallback([token](CHttpClient*, CHttpResponse*) {});
        if (immediate) {
            CHttpClient::getInstance()->sendImmediate(request.get());
        } else {
            CHttpClient::getInstance()->send(request.get());
        }
    }
    // One arrival is enough. The other request may still be on its way when the client is
    // destroyed, and the wait on the token covers it too.
    ASSERT_TRUE(nettest::pumpMainThread([&] { return arrived.load(); }));

    CHttpClient::destroyInstance();
    {
        // Changed under the lock, so a handler cannot check the flag, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex);
        mayAnswer = true;
    }
    // Wakes all waiters, as both handlers may be holding an answer back.
    answer.notify_all();
    // Both transfers ended and were freed: nothing holds the callbacks' token any more.
    ASSERT_TRUE(nettest::pumpMainThread([&] { return token.use_count() == 1; }));
    // Checks for an empty folder and not just for the cookie file, so a leftover temporary file
    // would fail the test too.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace
