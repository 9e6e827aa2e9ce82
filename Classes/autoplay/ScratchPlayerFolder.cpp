#include "autoplay/ScratchPlayerFolder.h"

#include "engine/storage/KeyValueStore.h"

#include <filesystem>
#include <system_error>

#include <stdlib.h>

ScratchPlayerFolder::~ScratchPlayerFolder() {
    if (path_.empty()) return;
    engine::KeyValueStore::getInstance().close();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::string& ScratchPlayerFolder::make(const std::string& prefix) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "XXXXXX")).string();
    if (!error && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    return path_;
}

bool ScratchPlayerFolder::empty() const {
    if (path_.empty()) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        std::filesystem::remove_all(entry.path(), error);
        if (error) return false;
    }
    return !error;
}
