#pragma once
// Fixture of the screenshot tests: a clean Director with a small design area, a running scene,
// an offscreen backend drawing one pixel per design point, and a resource root for pictures.

#include "RenderTestSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/Runner.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace rendertest {

constexpr engine::Color4B kBackground(20, 20, 40, 255);
constexpr engine::Color4B kRed(255, 0, 0, 255);
constexpr engine::Color4B kGreen(0, 255, 0, 255);
constexpr engine::Color4B kBlue(0, 0, 255, 255);
constexpr engine::Color4B kWhite(255, 255, 255, 255);

class ScreenshotTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    void SetUp() override {
        director()->reset();
        director()->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::EXACT_FIT);
        engine::BackendConfig config;
        config.designSize = engine::Size(kWidth, kHeight);
        config.clearColor = kBackground;
        ASSERT_TRUE(backend.open(config));
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        backend.close();
        director()->reset();
        engine::AutoreleasePool::getInstance().clear();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Draws one frame and saves it under the build tree's screenshots/ folder by the name.
    const engine::Image& draw(const std::string& name) {
        engine::runFrames(backend, 1);
        backend.saveFrame(std::string(RENDER_SCREENSHOT_DIR) + "/" + name + ".png");
        return backend.frame();
    }
    engine::Color4B at(int x, int y) const { return pixelAtPoint(backend.frame(), x, y); }

    ScopedResourceRoot res;
    engine::OffscreenBackend backend;
    engine::Scene* scene = nullptr;
};

} // namespace rendertest
