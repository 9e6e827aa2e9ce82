#pragma once
// A fresh game-server client for each test: a fresh writable folder (user cache file, key-value
// store, pictures, cookies), the settings back to their defaults, and the client, the network
// manager and the HTTP client made anew on first use and freed afterwards (every queued
// main-thread function run, so no request outlives the test).
//
// NotifyJournal records what the client's network observers are told.

#include "engine/storage/KeyValueStore.h"
#include "net/NetworkObserver.h"
#include "support/TempDir.h"
#include "tavosns/SNSManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

struct NotifyRecord {
    int action;
    STNotifyState state;
};

class NotifyJournal : public INetworkObserver {
public:
    void OnNetworkNotify(int action, STNotifyState state) override {
        records.push_back(NotifyRecord{action, state});
    }
    // The records of one action.
    std::vector<NotifyRecord> of(int action) const;
    std::vector<NotifyRecord> records;
};

class SNSFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CSNSManager* sns() { return CSNSManager::GetInstance(); }
    CUser* me() { return sns()->GetMySelf(); }
    const std::string& writablePath() const { return writable_.path(); }
    // Hands the client an answer as a finished request would.
    void answer(int action, const std::string& json, int slot = -1, int nextId = -1,
                const std::string& nextParams = "");
    // Starts observing the client.
    void observe() { sns()->AddNetworkObserver(&journal); }

    NotifyJournal journal;

private:
    testsupport::ScopedWritableDir writable_;
};
