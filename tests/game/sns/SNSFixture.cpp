/*
 * Gives each test new singletons by destroying the old ones in SetUp and again in TearDown, so
 * that the next use makes them afresh. answer() bypasses HTTP and passes a finished state straight
 * to the client's callback.
 */
#include "SNSFixture.h"

#include "LoopbackServers.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "manager/UserDataManager.h"
#include "net/NetworkManager.h"
#include "tavosns/ConfigureReader.h"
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
    CSNSSettings::getInstance().reset();
    // Requests that answers start go to a loopback port nobody serves, unless a test serves it.
    CSNSSettings::getInstance().setMainUrl(
        "http://127.0.0.1:" + std::to_string(nettest::unusedPort()) + "/services/");
    ConfigureReader::destroyInstance();
    UserDataManager::destory();
    CSNSManager::destroyInstance();
    CNetworkManager::destroyInstance();
}

void SNSFixture::TearDown() {
    // The order matters: the network manager goes first, then the queued functions run while the
    // client still exists, and only then is the client destroyed. The key-value store closes last.
    CNetworkManager::destroyInstance();
    engine::MainThreadQueue::getInstance().drain();
    CSNSManager::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    UserDataManager::destory();
    ConfigureReader::destroyInstance();
    CSNSSettings::getInstance().reset();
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
