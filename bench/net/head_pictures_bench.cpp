// A rank board's 50 head pictures downloaded through the network manager from a stand-in
// server on loopback, as the board's sprites ask for them: ordinary heads (200 x 200 PNG) or
// hostile ones (half GIFs whose header claims 8,192 x 8,192 pixels, half 3 MiB files). The
// main thread runs its queue as the game does once per frame and, for every kept head, reads
// the kept file into a picture as the texture load does. Reported per board:
// - longest_frame_ms: the longest single main-thread frame (queue drain plus picture reads);
// - rss_growth_MB: the resident memory after the board minus before it (peak sampled every
//   frame, in rss_peak_growth_MB), and for the hostile board its peak growth over the
//   ordinary board's (rss_over_ordinary_MB).
#include "support/GifBytes.h"
#include "RecordingServer.h"
#include "ResidentMemory.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/resource/Image.h"
#include "manager/GameState.h"
#include "net/NetworkManager.h"
#include "net/NetworkObserver.h"
#include "support/TempDir.h"
#include "tavosns/SNSManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kHeads = 50;
// The ordinary board's peak growth, for the hostile board's comparison (ordinary runs first).
double ordinaryPeakGrowthMb = -1.0;

std::string ordinaryHead() {
    engine::Image picture(200, 200, engine::Color4B(180, 120, 60, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, engine::Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255));
    const std::vector<uint8_t> png = picture.encodePng();
    return std::string(png.begin(), png.end());
}

// A GIF whose header claims 8,192 x 8,192 pixels.
std::string gifBomb() {
    std::string gif = giftest::makeGif(64, 64, -1, false);
    for (size_t at : {size_t{6}, size_t{8}}) {
        gif[at] = static_cast<char>(8192 & 0xFF);
        gif[at + 1] = static_cast<char>(8192 >> 8);
    }
    return gif;
}

struct DownloadCounter : INetworkObserver {
    void OnNetworkNotify(int action, STNotifyState state) override {
        ++finished;
        if (state.success) kept.push_back(action);
    }
    int finished = 0;
    std::vector<int> kept;
};

void BM_HeadBoard(benchmark::State& state) {
    const bool hostile = state.range(0) != 0;
    const std::string ordinary = ordinaryHead();
    const std::string bomb = gifBomb();
    const std::string oversized = ordinary + std::string(3 * 1024 * 1024, '\0');
    double longestFrameMs = 0.0;
    double growthMb = 0.0;
    double peakGrowthMb = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::ScopedWritableDir writable;
        GameState::get().reset();
        RecordingServer server;
        for (int i = 0; i < kHeads; ++i) {
            const std::string& bytes = !hostile ? ordinary : (i % 2 == 0 ? bomb : oversized);
            server.picture(std::to_string(i) + ".jpg", bytes);
        }
        server.start();
        CNetworkManager* manager = CNetworkManager::getNewworkManager();
        DownloadCounter counter;
        manager->getDownloadSubject()->AddDownloadObserver(&counter);
        const long before = desktop::residentKilobytes();
        long peak = before;
        std::vector<engine::Image> shown;
        state.ResumeTiming();

        const auto frameStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kHeads; ++i) manager->OnDownloadAction(1000 + i, server.url("/pic/" + std::to_string(i) + ".jpg"));
        double longest = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
        size_t loaded = 0;
        while (counter.finished < kHeads || loaded < counter.kept.size()) {
            const auto start = std::chrono::steady_clock::now();
            engine::MainThreadQueue::getInstance().drain();
            for (; loaded < counter.kept.size(); ++loaded) {
                engine::Image picture;
                picture.initWithImageFile(CSNSManager::GetPhotoPathById(std::to_string(counter.kept[loaded])));
                shown.push_back(std::move(picture));
            }
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            peak = std::max(peak, desktop::residentKilobytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const long after = desktop::residentKilobytes();

        state.PauseTiming();
        manager->getDownloadSubject()->DelDownloadObserver(&counter);
        longestFrameMs = std::max(longestFrameMs, longest);
        growthMb = std::max(growthMb, (after - before) / 1024.0);
        peakGrowthMb = std::max(peakGrowthMb, (peak - before) / 1024.0);
        state.counters["heads_kept"] = static_cast<double>(counter.kept.size());
        shown.clear();
        GameState::get().reset();
        engine::MainThreadQueue::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["rss_growth_MB"] = growthMb;
    state.counters["rss_peak_growth_MB"] = peakGrowthMb;
    if (!hostile) ordinaryPeakGrowthMb = peakGrowthMb;
    else if (ordinaryPeakGrowthMb >= 0.0) state.counters["rss_over_ordinary_MB"] = peakGrowthMb - ordinaryPeakGrowthMb;
}
BENCHMARK(BM_HeadBoard)->ArgName("hostile")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
