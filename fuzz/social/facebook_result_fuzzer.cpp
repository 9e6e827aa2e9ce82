// Results of the Facebook host: any bytes, as the result of any request code (or no text at
// all), must be read into the game-server client's users without a crash, an endless loop or
// a leak. The first byte picks the code and whether the text is missing; the rest is the text.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "platform/FacebookMgr.h"
#include "support/ScratchWritableFolder.h"
#include "tavosns/SNSManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet;
    // The invitable friends' result saves the user cache: into a scratch folder.
    static const fuzzsupport::ScratchWritableFolder scratch("facebook-fuzz");
    quiet.clear();
    if (size == 0) return 0;
    const int code = data[0] % 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    FacebookMgr* facebook = FacebookMgr::GetInstance();
    // A new login start lets every result report its error again.
    if (data[0] & 0x40) facebook->endLoginInProgress();
    facebook->OnGetResponse(code, (data[0] & 0x80) ? nullptr : text.c_str());
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
