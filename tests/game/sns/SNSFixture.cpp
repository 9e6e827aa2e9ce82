#include "SNSFixture.h"

#include "LoopbackServers.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "manager/GameState.h"
#include "tavosns/SNSSettings.h"

// Copies the matching records in the order they were told; the list is empty if there were none.
std::vector<NotifyRecord> NotifyJournal::of(int action) const {
    std::vector<NotifyRecord> found;
    for (const NotifyRecord& record : records) {
        if (record.action == action) found.push_back(record);
    }
    return found;
}

void SNSFixture::SetUp() {
    engine::KeyValueStore::getInstance().reopen();
    GameState::get().reset();
    // Requests that answers start go to a loopback port nobody serves, unless a test serves it.
    CSNSSettings::getInstance().setMainUrl(
        "http://127.0.0.1:" + std::to_string(nettest::unusedPort()) + "/services/");
}

void SNSFixture::TearDown() {
    GameState::get().reset();
    // Answers still queued for the main thread find no client and are dropped.
    engine::MainThreadQueue::getInstance().drain();
    engine::AutoreleasePool::getInstance().clear();
    engine::KeyValueStore::getInstance().close();
}

// The state is marked as succeeded with valid JSON whatever the text is, so transport failures
// cannot be played through here.
void SNSFixture::answer(int action, const std::string& json, int slot, int nextId,
                        const std::string& nextParams) {
    HttpState state;
    state.isSucceed = true;
    state.isJsonValid = true;
    state.data = json;
    state.action = STNetAction{action, ""};
    state.nextAction = STNetAction{nextId, nextParams};
    state.slot = slot;
    sns()->OnNetworkCallbackDataParse(state);
}
