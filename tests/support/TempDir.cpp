/*
 * Gives each test its own folder on disk and, through an environment variable, makes it the
 * engine's writable directory.
 */
#include "support/TempDir.h"

#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace testsupport {

TempDir::TempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X characters inside this string,
    // so path_ is taken from it afterwards.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
    }
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    // The error_code overload reports failures here instead of throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path full = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScopedWritableDir::ScopedWritableDir() : dir_("gamewritable-") {
    ::setenv(engine::FileUtils::kWritableDirEnv, dir_.path().c_str(), 1);
    engine::FileUtils::getInstance().resetWritablePath();
}

ScopedWritableDir::~ScopedWritableDir() {
    ::unsetenv(engine::FileUtils::kWritableDirEnv);
    // dir_ is destroyed after this body, so its folder still exists during the reset.
    engine::FileUtils::getInstance().resetWritablePath();
}

} // namespace testsupport
