#pragma once
// A headless Director with a running scene, a fresh settings store whose host writes down
// what it is asked, and a desktop host installed with its files in a temporary folder.

#include "StoreStandIn.h"

#include "host/DesktopJavaHost.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <memory>

class DesktopJavaHostTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        settings.analyticsPath = writable.dir().file("analytics.jsonl");
        settings.machineIdPath = writable.dir().file("no-machine-id");
    }
    void TearDown() override {
        host.reset();
        director()->reset();
        StoreTest::TearDown();
    }

    // Makes and installs the host with the settings as they are now.
    DesktopJavaHost& makeHost() {
        host = std::make_unique<DesktopJavaHost>(settings);
        host->install();
        return *host;
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void step(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
    }
    // Steps whole seconds of frames.
    static void seconds(float s) { step(static_cast<int>(s * 60.0f + 0.5f)); }

    DesktopJavaHostSettings settings;
    std::unique_ptr<DesktopJavaHost> host;
    engine::Scene* scene = nullptr;
};
