#pragma once
// A fixture that gives each test a clean engine: no scenes, timers, actions, listeners,
// observers or queued work, and default display settings; and a helper that steps frames.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { director()->reset(); }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Runs `count` frames of `dt` seconds each.
    static void step(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }

    // A running scene to put nodes on.
    static engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }
};

// A clean engine with one node on a running scene, for the action tests.
class NodeOnStageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = engine::Node::create();
        scene->addChild(node);
    }
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

} // namespace enginetest
