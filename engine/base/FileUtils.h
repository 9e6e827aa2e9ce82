#pragma once
// File services: the resource root, search paths, full paths of relative names, whole-file
// reads, the writable directory and atomic writes. Main thread, except the read functions,
// which background loaders may call for paths they already resolved.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Environment variable that replaces the writable directory (tests use a fresh one).
    static constexpr const char* kWritableDirEnv = "GAME_WRITABLE_DIR";
    // Environment variable that replaces the default resource root.
    static constexpr const char* kResourceRootEnv = "GAME_RESOURCE_ROOT";

    static FileUtils& getInstance();

    // The folder of the running program's file (symbolic links followed), without a trailing
    // '/'; however the program was started (from PATH, through a link, from another folder).
    // Empty when the system does not say.
    static std::string getExecutableDirectory();

    // The folder that relative search paths hang from; always ends with '/'. By default the
    // "Resources" folder beside the program's file or above it, or the environment setting.
    const std::string& getDefaultResourceRootPath() const { return resourceRoot_; }
    void setDefaultResourceRootPath(const std::string& path);

    // The search paths in order; the resource root itself is always the first one.
    // A relative path is taken under the resource root. Each ends with '/'.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);

    // The full path of a name: itself when absolute, else the first search path under which
    // it exists. An empty text when no search path holds it.
    std::string fullPathForFilename(const std::string& filename) const;

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;

    // The whole file, found through fullPathForFilename; empty when missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // The writable directory, created on first use, ending with '/': the environment
    // setting, else $XDG_DATA_HOME/<app>/, else ~/.local/share/<app>/.
    std::string getWritablePath() const;
    // Forgets the computed writable directory (after the environment setting changed).
    void resetWritablePath();
    // Makes this folder the writable directory (the phone's host passes the app's own folder:
    // an app has no home folder there). Created when missing; empty goes back to the default.
    void setWritablePath(const std::string& path);
    // The writable directory set or computed so far, without computing it: empty when
    // getWritablePath() has not chosen one yet (so that a caller can put it back as it was).
    const std::string& chosenWritablePath() const { return writablePath_; }

    // Writes the bytes so that the file holds either its old content or the whole new one,
    // never a part: a temporary file beside it is written, flushed to disk and renamed.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;

    // Forgets cached full paths (after files were added or removed).
    void purgeCachedEntries();

private:
    FileUtils();
    static std::string withSlash(std::string path);
    std::string resolveSearchPath(const std::string& path) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
    mutable std::string writablePath_;
};

} // namespace engine
