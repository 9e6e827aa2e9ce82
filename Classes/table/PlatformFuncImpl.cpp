/*
 * Serves the table reader's log and file requests through the engine. After install has published
 * the game state's instance in Util::s_PlatformFuncImpl, Util can reach these methods until the
 * destructor withdraws the pointer.
 */
#include "table/PlatformFuncImpl.h"

#include "manager/GameState.h"

#include "table/Util.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cstring>

namespace CT {

// The fixed "%s" keeps percent signs in a message from being read as format codes.
void PlatformFuncImpl::log(const char* text) { engine::log("%s", text); }

std::unique_ptr<unsigned char[]> PlatformFuncImpl::getFileData(const std::string& path,
                                                               std::size_t& size) {
    size = 0;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    const std::vector<uint8_t> data = files.getDataFromFile(fullPath);
    // An empty file counts as unreadable: null, with size still 0.
    if (data.empty()) return nullptr;
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(data.size());
    std::memcpy(buffer.get(), data.data(), data.size());
    size = data.size();
    return buffer;
}

PlatformFuncImpl* PlatformFuncImpl::install() {
    PlatformFuncImpl* instance = GameState::get().getOrMake<PlatformFuncImpl>(
        GameSlot::TABLE_FILES, [] { return std::make_unique<PlatformFuncImpl>(); });
    Util::s_PlatformFuncImpl = instance;
    return instance;
}

PlatformFuncImpl::~PlatformFuncImpl() {
    // Another object installed since then stays in place.
    if (Util::s_PlatformFuncImpl == this) Util::s_PlatformFuncImpl = nullptr;
}

} // namespace CT
