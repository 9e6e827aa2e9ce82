#pragma once
// A fuzz run's scratch folder: a fresh folder in the temporary folder ($TMPDIR, else /tmp),
// removed with everything in it when the run ends. ScratchWritableFolder also makes it the
// engine's writable path for the whole run.
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

struct ScratchFolder {
    std::string path; // ends with '/'
    explicit ScratchFolder(const char* name) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

struct ScratchWritableFolder : ScratchFolder {
    explicit ScratchWritableFolder(const char* name) : ScratchFolder(name) {
        ::setenv(engine::FileUtils::kWritableDirEnv, path.c_str(), 1);
        engine::FileUtils::getInstance().resetWritablePath();
    }
};

} // namespace fuzzsupport
