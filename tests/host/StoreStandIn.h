/*
 * Gives each test a reopened key-value store, a reset game state and a host that logs the settings
 * store's requests as text, in order, in one list. Tests compare that list with the calls they
 * expect. Set-up installs the host last, and tear-down detaches it before the fixture's members
 * are destroyed, so the settings store is not left pointing at a dead host.
 */
#pragma once
// A fresh key-value store and settings store for each test, with a settings-store host that
// writes down what the store asks of the scenes, the audio and the alarms.

#include "support/TempDir.h"
#include "manager/GameState.h"
#include "tavosns/ConfigureReader.h"

#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RecordingStoreHost : public IConfigureReaderHost {
public:
    void removeAdsBarrier() override { asked.push_back("removeAdsBarrier"); }
    void resumeBackgroundMusic() override { asked.push_back("resumeBackgroundMusic"); }
    void resumeRunningScene() override { asked.push_back("resumeRunningScene"); }
    void postNotification(const std::string& name) override { asked.push_back("post " + name); }
    void delAlarm(int id) override { asked.push_back("delAlarm " + std::to_string(id)); }
    void addAlarm(const std::string& name, int id) override {
        asked.push_back("addAlarm " + name + " " + std::to_string(id));
    }
    std::string getMySelfName() override { return "Mia"; }
    void runAfterDelay(float seconds, std::function<void()> work) override {
        // Logs first and then runs the work inside the call, so entries made by the work follow
        // this one. A delay of 0.5 is logged as "after 0.50".
        asked.push_back("after " + std::to_string(seconds).substr(0, 4));
        work();
    }
    std::vector<std::string> asked;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::getInstance().reopen();
        GameState::get().reset();
        ConfigureReader::setHost(&storeHost);
    }
    void TearDown() override {
        GameState::get().reset();
        ConfigureReader::setHost(nullptr);
        engine::KeyValueStore::getInstance().close();
    }
    testsupport::ScopedWritableDir writable;
    RecordingStoreHost storeHost;
};
