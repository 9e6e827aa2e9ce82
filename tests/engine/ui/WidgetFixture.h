#pragma once
// A clean engine with a running scene, pictures registered as sprite frames (plain coloured
// textures made in memory, no files), and helpers that inject touches the way the window
// backend does.

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace widgettest {

// The system font, so that texts have a real font without the generated resources.
inline constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        director()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
    }

    // Registers a frame of one colour and the size under the name.
    static engine::SpriteFrame* addFrame(const std::string& name, int width, int height,
                                         engine::Color4B color = engine::Color4B(200, 100, 50, 255)) {
        engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image(width, height, color));
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture);
        engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        return frame;
    }

    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void tap(const engine::Vec2& point, int id = 0) {
        dispatcher()->dispatchTouchBegan(id, point);
        dispatcher()->dispatchTouchEnded(id, point);
    }
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int id = 0) {
        dispatcher()->dispatchTouchBegan(id, from);
        dispatcher()->dispatchTouchMoved(id, (from + to) * 0.5f);
        dispatcher()->dispatchTouchMoved(id, to);
        dispatcher()->dispatchTouchEnded(id, to);
    }

    engine::Scene* scene = nullptr;
};

} // namespace widgettest
