// Drawing benchmarks of the rendering layer:
//   - 2,000 sprites from one atlas drawn offscreen (scene visit, batching and the software
//     rasterizer) against a hand-written loop that submits the same quads to SDL_RenderGeometry
//     on SDL's software renderer, measured in one run (BM_AtlasSpritesRatio reports the ratio);
//   - visiting a scene graph of 500 nodes into the draw list, without rasterizing.

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr int kDesignWidth = 540;
constexpr int kDesignHeight = 960;

// A 256 x 256 atlas of 64 frames of 32 x 32, each its own colour with a transparent rim.
Image makeAtlas() {
    Image atlas(256, 256, Color4B(0, 0, 0, 0));
    for (int frame = 0; frame < 64; ++frame) {
        int fx = (frame % 8) * 32, fy = (frame / 8) * 32;
        Color4B colour(static_cast<uint8_t>(frame * 4), static_cast<uint8_t>(255 - frame * 3), static_cast<uint8_t>(frame * 37), 255);
        for (int y = 2; y < 30; ++y)
            for (int x = 2; x < 30; ++x) atlas.setPixel(fx + x, fy + y, colour);
    }
    return atlas;
}

// A scene of sprites from the atlas at fixed random places; some scaled, none rotated (bricks).
struct SpriteScene {
    RefPtr<Texture2D> texture;
    RefPtr<Scene> scene;

    // Every turnedEvery-th sprite is turned 30 degrees (0: none), to exercise the triangle path.
    explicit SpriteScene(int count, int turnedEvery = 0) {
        Director::getInstance()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
        texture = Texture2D::createWithImage(makeAtlas());
        scene = Scene::create();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0, kDesignWidth), y(0, kDesignHeight), scale(0.8f, 1.6f);
        for (int i = 0; i < count; ++i) {
            int frame = i % 64;
            Sprite* sprite = Sprite::createWithTexture(texture.get(), Rect((frame % 8) * 32.0f, (frame / 8) * 32.0f, 32, 32));
            sprite->setPosition(x(random), y(random));
            sprite->setScale(scale(random));
            if (turnedEvery > 0 && i % turnedEvery == 0) sprite->setRotation(30.0f);
            scene->addChild(sprite);
        }
        AutoreleasePool::getInstance().clear();
    }
};

// SDL's software renderer drawing into a surface of the design size, fed the very quads our
// renderer produced (already in pixels), in one geometry call per frame.
struct SdlGeometryLoop {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    SdlGeometryLoop(const Texture2D& atlas, const Renderer& drawList) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, kDesignHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, atlas.getPixelsWide(),
                                    atlas.getPixelsHigh());
        SDL_UpdateTexture(texture, nullptr, atlas.getImage().data(), atlas.getPixelsWide() * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        for (const RenderVertex& v : drawList.vertices())
            vertices.push_back(SDL_Vertex{{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}});
        // One batch: rebase the indices onto the whole vertex list.
        for (const RenderBatch& batch : drawList.batches())
            for (uint32_t i = 0; i < batch.indexCount; ++i)
                indices.push_back(drawList.indices()[batch.firstIndex + i] + static_cast<int>(batch.firstVertex));
    }
    ~SdlGeometryLoop() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
};

OffscreenBackend& openBackend() {
    static OffscreenBackend backend;
    static bool opened = [] {
        BackendConfig config;
        config.designSize = Size(kDesignWidth, kDesignHeight);
        return backend.open(config);
    }();
    (void)opened;
    return backend;
}

void BM_AtlasSpritesOffscreen(benchmark::State& state) {
    SpriteScene sprites(static_cast<int>(state.range(0)));
    OffscreenBackend& backend = openBackend();
    for (auto _ : state) {
        backend.drawFrame(sprites.scene.get());
        benchmark::DoNotOptimize(backend.frame().data());
    }
    state.counters["batches"] = static_cast<double>(backend.renderer().batches().size());
}
BENCHMARK(BM_AtlasSpritesOffscreen)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_AtlasSpritesSdlGeometry(benchmark::State& state) {
    SpriteScene sprites(static_cast<int>(state.range(0)));
    OffscreenBackend& backend = openBackend();
    backend.drawFrame(sprites.scene.get());
    SdlGeometryLoop loop(*sprites.texture, backend.renderer());
    for (auto _ : state) loop.frame();
}
BENCHMARK(BM_AtlasSpritesSdlGeometry)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Both in one run, alternating, so that the ratio is measured under the same conditions.
void BM_AtlasSpritesRatio(benchmark::State& state) {
    SpriteScene sprites(2000, static_cast<int>(state.range(0)));
    OffscreenBackend& backend = openBackend();
    backend.drawFrame(sprites.scene.get());
    SdlGeometryLoop loop(*sprites.texture, backend.renderer());
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        Clock::time_point a = Clock::now();
        backend.drawFrame(sprites.scene.get());
        Clock::time_point b = Clock::now();
        loop.frame();
        Clock::time_point c = Clock::now();
        ours += b - a;
        theirs += c - b;
    }
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / static_cast<double>(state.iterations());
    state.counters["sdl_us"] = std::chrono::duration<double, std::micro>(theirs).count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
    // Both must have drawn the same picture, or the comparison means nothing: the share of
    // pixels that differ by more than a rounding step.
    const Image& frame = backend.frame();
    const auto* sdlPixels = static_cast<const uint8_t*>(loop.surface->pixels);
    size_t differing = 0, total = static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const uint8_t* a = frame.data() + (static_cast<size_t>(y) * static_cast<size_t>(frame.width()) + static_cast<size_t>(x)) * 4;
            const uint8_t* b = sdlPixels + static_cast<size_t>(y) * static_cast<size_t>(loop.surface->pitch) + static_cast<size_t>(x) * 4;
            if (std::abs(a[0] - b[0]) > 8 || std::abs(a[1] - b[1]) > 8 || std::abs(a[2] - b[2]) > 8) ++differing;
        }
    state.counters["differing_pixels_pct"] = 100.0 * static_cast<double>(differing) / static_cast<double>(total);
    // RENDER_BENCH_PICTURES=<folder> keeps both pictures for a look.
    if (const char* folder = std::getenv("RENDER_BENCH_PICTURES")) {
        frame.saveToFile(std::string(folder) + "/sprites_offscreen.png");
        Image sdlPicture(frame.width(), frame.height());
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(sdlPicture.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width()) * 4,
                        sdlPixels + static_cast<size_t>(y) * static_cast<size_t>(loop.surface->pitch),
                        static_cast<size_t>(frame.width()) * 4);
        sdlPicture.saveToFile(std::string(folder) + "/sprites_sdl.png");
    }
}
// Arg: every n-th sprite turned (0: none, as bricks are).
BENCHMARK(BM_AtlasSpritesRatio)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// 500 nodes: 100 plain nodes each holding four sprites, visited into the draw list.
void BM_Visit500Nodes(benchmark::State& state) {
    Director::getInstance()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
    RefPtr<Texture2D> texture = Texture2D::createWithImage(makeAtlas());
    RefPtr<Scene> scene = Scene::create();
    for (int group = 0; group < 100; ++group) {
        Node* holder = Node::create();
        holder->setPosition(static_cast<float>(group % 10) * 54.0f, static_cast<float>(group / 10) * 96.0f);
        holder->setCascadeOpacityEnabled(true);
        scene->addChild(holder, group % 3);
        for (int k = 0; k < 4; ++k) {
            Sprite* sprite = Sprite::createWithTexture(texture.get(), Rect(static_cast<float>(k) * 32.0f, 0, 32, 32));
            sprite->setPosition(static_cast<float>(k) * 12.0f, static_cast<float>(k) * 20.0f);
            sprite->setRotation(static_cast<float>(k) * 10.0f);
            holder->addChild(sprite, 4 - k);
        }
    }
    AutoreleasePool::getInstance().clear();
    Renderer renderer;
    bool moved = state.range(0) != 0;
    for (auto _ : state) {
        // With "moved", one holder changes every frame, as a playing grid does.
        if (moved) scene->getChildren()[0]->setPositionX(scene->getChildren()[0]->getPositionX() + 0.01f);
        renderer.beginFrame(kDesignWidth, kDesignHeight, Size(kDesignWidth, kDesignHeight));
        scene->visit(&renderer, AffineTransform::IDENTITY, false);
        benchmark::DoNotOptimize(renderer.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(renderer.triangleCount() / 2);
    state.counters["batches"] = static_cast<double>(renderer.batches().size());
}
BENCHMARK(BM_Visit500Nodes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
