#include "autoplay/ScratchPlayerFolder.h"

#include "engine/storage/KeyValueStore.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The id of the process that made a folder named prefix + id + "-" + six characters; 0 when
// the name is not one of ours.
pid_t makerOf(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != 6) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
    return pid;
}

bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the folders of this prefix whose maker is gone. Only real folders of this user: a
// link or another user's entry in a shared temporary folder is left alone.
void removeLeftBehind(const std::filesystem::path& temporary, const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, error)) {
        const std::string name = entry.path().filename().string();
        const pid_t maker = makerOf(name, prefix);
        if (maker == 0 || maker == ::getpid() || isRunning(maker)) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

} // namespace

ScratchPlayerFolder::~ScratchPlayerFolder() {
    if (path_.empty()) return;
    engine::KeyValueStore::getInstance().close();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::string& ScratchPlayerFolder::make(const std::string& prefix) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return path_;
    removeLeftBehind(temporary, prefix);
    std::string pattern = (temporary / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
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
