// 200 world-rank-page requests to the local game server, per iteration:
// - CurlEasyLoop: a plain loop of libcurl easy transfers, one after the other (the baseline);
// - ClientImmediate: the same requests through CHttpClient::sendImmediate, one after the
//   other, each waited for on the main thread (thread start, hand-over to the main thread
//   through the Director's queue, callback);
// - ClientImmediateBurst: all 200 handed off at once, then waited for;
// - GameServerClient: the same action through the game-server client (request object,
//   answer parsed and told to observers), one after the other.
// The counter "us_per_request" is wall time per request; OverheadRatio reports the
// ClientImmediate / CurlEasyLoop ratio of the best runs of this one program run.
#include "ServerProcess.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/base/RefPtr.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "support/TempDir.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <curl/curl.h>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kRequests = 200;
// The first world rank page of level 1, as the rank board asks for it.
const std::string& pageParams() {
    static const std::string params = "ptcode=" + CSNSSettings::getInstance().getProductCode() +
                                      "&level=1&p=1&max=20&uuid=0&scoreOrder=false";
    return params;
}

// One server for the whole program, in a fresh folder, started on first use.
ServerProcess& server() {
    static ServerProcess process(GAME_SERVER_EXECUTABLE,
                                 CSNSSettings::getInstance().getProductCode());
    return process;
}

std::string pageUrl() {
    return server().baseUrl() + "getmyworldsortbypage26.action";
}

bool serverReady(benchmark::State& state) {
    if (server().running()) return true;
    state.SkipWithError("the game server did not start");
    return false;
}

// Runs one iteration's requests and reports the wall time per request.
template <class Requests>
void timeIteration(benchmark::State& state, double& best, Requests&& requests) {
    const auto start = std::chrono::steady_clock::now();
    requests();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    const double perRequest = elapsed.count() * 1e6 / kRequests;
    if (perRequest < best) best = perRequest;
    state.counters["us_per_request"] = perRequest;
}

double bestCurl = std::numeric_limits<double>::max();
double bestClient = std::numeric_limits<double>::max();

size_t keepBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_CurlEasyLoop(benchmark::State& state) {
    if (!serverReady(state)) return;
    const std::string url = pageUrl();
    const std::string& params = pageParams();
    for (auto _ : state) {
        timeIteration(state, bestCurl, [&] {
            for (int i = 0; i < kRequests; ++i) {
                std::string body;
                CURL* curl = curl_easy_init();
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_POST, 1L);
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, params.c_str());
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keepBody);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
                curl_easy_perform(curl);
                curl_easy_cleanup(curl);
                benchmark::DoNotOptimize(body.data());
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

engine::RefPtr<CHttpRequest> pageRequest(const std::string& url, int& finished) {
    engine::RefPtr<CHttpRequest> request;
    auto* made = new CHttpRequest();
    request = made;
    made->release();
    request->setRequestType(CHttpRequest::POST);
    request->setUrl(url);
    request->setRequestData(pageParams().data(), pageParams().size());
    request->setResponseCallback([&finished](CHttpClient*, CHttpResponse* response) {
        benchmark::DoNotOptimize(response->getResponseData()->data());
        ++finished;
    });
    return request;
}

// The main thread's side: runs the queue until the callbacks have run. It yields between
// empty drains so that it does not starve the transfer threads of the queue's lock (the game
// drains once per frame).
void waitFor(const int& finished, int count) {
    while (finished < count) {
        if (engine::MainThreadQueue::getInstance().drain() == 0) std::this_thread::yield();
    }
}

void BM_ClientImmediate(benchmark::State& state) {
    if (!serverReady(state)) return;
    CHttpClient* client = CHttpClient::getInstance();
    const std::string url = pageUrl();
    for (auto _ : state) {
        int finished = 0;
        timeIteration(state, bestClient, [&] {
            for (int i = 0; i < kRequests; ++i) {
                engine::RefPtr<CHttpRequest> request = pageRequest(url, finished);
                client->sendImmediate(request.get());
                request = nullptr;
                waitFor(finished, i + 1);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_ClientImmediateBurst(benchmark::State& state) {
    if (!serverReady(state)) return;
    CHttpClient* client = CHttpClient::getInstance();
    const std::string url = pageUrl();
    double unused = 0;
    for (auto _ : state) {
        int finished = 0;
        timeIteration(state, unused, [&] {
            for (int i = 0; i < kRequests; ++i) {
                engine::RefPtr<CHttpRequest> request = pageRequest(url, finished);
                client->sendImmediate(request.get());
            }
            waitFor(finished, kRequests);
        });
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// Counts the answered actions.
struct AnswerCounter : INetworkObserver {
    void OnNetworkNotify(int, STNotifyState) override { ++answered; }
    int answered = 0;
};

void BM_GameServerClient(benchmark::State& state) {
    if (!serverReady(state)) return;
    testsupport::ScopedWritableDir writable;
    CSNSSettings::getInstance().setMainUrl(server().baseUrl());
    CNetworkManager::destroyInstance();
    CSNSManager* sns = CSNSManager::GetInstance();
    sns->setIsTest(false);
    CNetworkManager::getNewworkManager()->SetNetChannel(0);
    AnswerCounter counter;
    sns->AddNetworkObserver(&counter);
    double unused = 0;
    for (auto _ : state) {
        counter.answered = 0;
        timeIteration(state, unused, [&] {
            for (int i = 0; i < kRequests; ++i) {
                CNetworkManager::getNewworkManager()->RequestAction(RA_GET_WORLD_SORT_BY_PAGE,
                                                                    pageParams());
                waitFor(counter.answered, i + 1);
            }
        });
    }
    sns->DelNetworkObserver(&counter);
    CSNSManager::destroyInstance();
    CNetworkManager::destroyInstance();
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// Runs last: the ratio of the best per-request times of the two loops above.
void BM_OverheadRatio(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(bestClient);
    if (bestCurl == std::numeric_limits<double>::max() ||
        bestClient == std::numeric_limits<double>::max()) {
        state.SkipWithError("run CurlEasyLoop and ClientImmediate first");
        return;
    }
    state.counters["client_over_curl"] = bestClient / bestCurl;
    state.counters["target_at_most"] = 1.5;
}

} // namespace

BENCHMARK(BM_CurlEasyLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ClientImmediate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ClientImmediateBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameServerClient)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OverheadRatio)->Iterations(1);
