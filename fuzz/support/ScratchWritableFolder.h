#pragma once
// A fuzz run's writable folder: a fresh folder under /tmp made the engine's writable path for
// the whole run, and removed with everything in it when the run ends.
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

struct ScratchWritableFolder {
    std::string path;
    explicit ScratchWritableFolder(const char* name) {
        std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern + "/";
        ::setenv(engine::FileUtils::kWritableDirEnv, path.c_str(), 1);
        engine::FileUtils::getInstance().resetWritablePath();
    }
    ~ScratchWritableFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchWritableFolder(const ScratchWritableFolder&) = delete;
    ScratchWritableFolder& operator=(const ScratchWritableFolder&) = delete;
};

} // namespace fuzzsupport
