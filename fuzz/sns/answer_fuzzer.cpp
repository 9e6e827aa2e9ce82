// Answers of the game server: any bytes, as the answer to any action, must be read without a
// crash, an endless loop or a leak. The first byte picks the action; the rest is the body.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet; // every answer is logged in test mode
    // The follow-up requests some answers start go to a loopback port nobody serves.
    static const bool pointed = [] {
        CSNSSettings::getInstance().setMainUrl("http://127.0.0.1:9/services/");
        return true;
    }();
    (void)pointed;
    quiet.clear();
    // Follow-up requests the answers start are handed over here, so none piles up.
    engine::MainThreadQueue::getInstance().drain();
    if (size == 0) return 0;
    CSNSManager* sns = CSNSManager::GetInstance();
    sns->setIsLogined((data[0] & 0x80) != 0);
    sns->GetMySelf()->m_vScore[0] = data[0];
    HttpState state;
    state.isSucceed = true;
    state.isJsonValid = true;
    state.action.id = data[0] % 34;
    state.slot = data[0] % 7;
    state.data.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    sns->OnNetworkCallbackDataParse(state);
    // No frame loop here: free what was handed out autoreleased, as a frame's end would.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
