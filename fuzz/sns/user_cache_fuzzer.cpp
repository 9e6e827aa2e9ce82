// The user cache file comes from the device's storage, where anything may happen to it: any
// bytes (scrambled with the cache key, so that plain JSON seeds reach the reader) must load
// or be refused without a crash.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/ScratchWritableFolder.h"
#include "tavosns/Crypto.h"
#include "tavosns/SNSManager.h"
#include "tavosns/SNSSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet;
    static const fuzzsupport::ScratchWritableFolder scratch("sns-cache-fuzz");
    quiet.clear();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CCrypto::GetInstance()->encode(bytes, CSNSSettings::getInstance().getCacheKey().data(),
                                   DES_KEY_LEN);
    engine::FileUtils::getInstance().writeStringToFile(bytes,
                                                       scratch.path + CSNSManager::USER_CACHE_FILE);
    CSNSManager::destroyInstance();
    CSNSManager::GetInstance()->OnSaveUserCacheData();
    // No frame loop here: free what was handed out autoreleased, as a frame's end would.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
