/*
 * Finds the game's read-only resources through an ordered list of folders, and reads and writes
 * whole files. A relative name is tried against each search path in turn and the first regular
 * file wins; the hit is cached until the search paths change. Readers go through that lookup,
 * while writing, removing and renaming take the path as given. The writable folder is chosen
 * separately, on first use, and then remembered.
 */
#include "engine/base/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kAppFolder = "brickshooter";

bool statIs(const std::string& path, mode_t type) {
    // stat follows links, so a link to a folder passes as a folder. The type bits are compared as
    // a whole because S_IFMT is a mask, not a single flag.
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// The first "Resources" folder found beside the executable or in one of its parents.
std::string findDefaultResourceRoot() {
    // An environment value wins without a check that the folder exists; an empty one counts as
    // unset.
    if (const char* fromEnv = std::getenv(FileUtils::kResourceRootEnv); fromEnv && *fromEnv) {
        return fromEnv;
    }
    std::string dir = FileUtils::getExecutableDirectory();
    // Looks in at most eight folders, going up. From /opt/app/bin it tries /opt/app/bin/Resources,
    // /opt/app/Resources and /opt/Resources, then stops, because the last slash is at 0.
    for (int depth = 0; depth < 8 && !dir.empty(); ++depth) {
        if (statIs(dir + "/Resources", S_IFDIR)) return dir + "/Resources";
        const size_t slash = dir.rfind('/');
        if (slash == std::string::npos || slash == 0) break;
        dir.resize(slash);
    }
    return "Resources";
}

// Creates each missing level from the top down. "/a/b" gives an empty prefix, which is skipped,
// then "/a", then "/a/b".
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        if (!partial.empty() && !statIs(partial, S_IFDIR)) {
            // EEXIST is accepted because another process may have made the folder since the check
            // above. If the name belongs to a plain file instead, the test at the end returns
            // false.
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return statIs(path, S_IFDIR) || statIs(path.substr(0, path.find_last_not_of('/') + 1), S_IFDIR);
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// Runs while the singleton is still being built, so the root search may use static members but
// must not call getInstance().
FileUtils::FileUtils() { setDefaultResourceRootPath(findDefaultResourceRoot()); }

// The folder of the program's file, as the kernel started it (its auxiliary vector), without
// reading /proc: the phone's library has no business there. Inside a virtual machine this is
// the machine's own folder, where no resources are; the host then sets the root itself.
std::string FileUtils::getExecutableDirectory() {
    const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (started == nullptr || *started == '\0') return {};
    char resolved[PATH_MAX];
    // Resolves links, so the search for resources starts beside the real program and not beside a
    // link to it.
    if (::realpath(started, resolved) == nullptr) return {};
    std::string path(resolved);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileUtils::withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

// With the root "/opt/app/Resources/", "sound" becomes "/opt/app/Resources/sound/". The closing
// slash lets lookups append a file name directly.
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (isAbsolutePath(path)) return withSlash(path);
    return withSlash(resourceRoot_ + path);
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::vector<std::string> relative;
    for (size_t i = 1; i < searchPaths_.size(); ++i) relative.push_back(searchPaths_[i]);
    resourceRoot_ = withSlash(path);
    // Full paths must be absolute: readers take a name that is not for a search-path name and
    // look it up again, so a root relative to the working folder found no file at all.
    if (!resourceRoot_.empty() && !isAbsolutePath(resourceRoot_)) {
        char cwd[4096];
        if (getcwd(cwd, sizeof(cwd)) != nullptr) resourceRoot_ = withSlash(cwd) + resourceRoot_;
    }
    searchPaths_.assign(1, resourceRoot_);
    for (const std::string& entry : relative) searchPaths_.push_back(entry);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The root goes in first, so it takes precedence over the given paths; the test below keeps it
    // from being listed twice.
    searchPaths_.assign(1, resourceRoot_);
    for (const std::string& path : paths) {
        const std::string resolved = resolveSearchPath(path);
        if (resolved != resourceRoot_) searchPaths_.push_back(resolved);
    }
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string resolved = resolveSearchPath(path);
    for (const std::string& existing : searchPaths_) {
        // A path already listed keeps its place, even when the caller asks for the front.
        if (existing == resolved) return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), resolved);
    } else {
        searchPaths_.push_back(resolved);
    }
    purgeCachedEntries();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // Absolute names bypass the search paths and the cache, so each call checks the disk.
    if (isAbsolutePath(filename)) return statIs(filename, S_IFREG) ? filename : std::string();
    {
        // The lock is held just for the map access, not during the disk checks below. Two threads
        // may then search for the same name at once, and both store what they found.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (auto found = fullPathCache_.find(filename); found != fullPathCache_.end()) {
            return found->second;
        }
    }
    for (const std::string& searchPath : searchPaths_) {
        std::string candidate = searchPath + filename;
        if (statIs(candidate, S_IFREG)) {
            std::lock_guard<std::mutex> lock(cacheMutex_);
            fullPathCache_[filename] = candidate;
            return candidate;
        }
    }
    // A miss is not cached, so a file that appears later is found by the next call.
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (isAbsolutePath(path)) return statIs(path, S_IFDIR);
    for (const std::string& searchPath : searchPaths_) {
        if (statIs(searchPath + path, S_IFDIR)) return true;
    }
    return false;
}

// Returns an empty vector for a missing file, a failed read and a file of zero bytes alike; use
// isFileExist to tell a missing file apart.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return data;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("FileUtils: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return data;
    }
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        data.insert(data.end(), chunk, chunk + got);
    }
    if (std::ferror(file)) {
        log("FileUtils: read error on %s", path.c_str());
        // Drops what was read so far, so that a caller never takes a truncated file for a complete
        // one.
        data.clear();
    }
    std::fclose(file);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    // The first answer is kept, so later changes to the environment have no effect until
    // resetWritablePath().
    if (!writablePath_.empty()) return writablePath_;
    std::string path;
    if (const char* fromEnv = std::getenv(kWritableDirEnv); fromEnv && *fromEnv) {
        path = fromEnv;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        path = std::string(xdg) + "/" + kAppFolder;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        path = std::string(home) + "/.local/share/" + kAppFolder;
    } else {
        path = std::string("/tmp/") + kAppFolder;
    }
    if (!makeDirectories(path)) {
        log("FileUtils: cannot create the writable directory %s: %s", path.c_str(),
            std::strerror(errno));
    }
    // The path is kept even when the folder could not be made; writes into it then fail and are
    // logged one by one.
    writablePath_ = withSlash(path);
    return writablePath_;
}

void FileUtils::resetWritablePath() { writablePath_.clear(); }

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_.clear();
    // An empty path clears the setting, and the next getWritablePath() chooses from the
    // environment again.
    if (path.empty()) return;
    if (!makeDirectories(path)) {
        log("FileUtils: cannot create the writable directory %s: %s", path.c_str(), std::strerror(errno));
    }
    writablePath_ = withSlash(path);
}

// Writes to a temporary file and renames it over the target, so a reader sees either the old
// content or the new, never a half-written file.
bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data,
                                const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
    // replaces the X's in place, so the string then holds the real name.
    std::string temporary = fullPath + ".tmpXXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file for %s: %s", fullPath.c_str(),
            std::strerror(errno));
        return false;
    }
    size_t written = 0;
    bool ok = true;
    while (written < data.size()) {
        // write may take fewer bytes than asked: if 60,000 of 100,000 go out, the next round
        // starts at offset 60,000 with 40,000 left.
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // mkstemp creates the file readable by its owner alone; this gives it the usual mode before it
    // takes the final name.
    if (ok) ::chmod(temporary.c_str(), 0644);
    if (ok && ::rename(temporary.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable: flush the folder that holds the new name.
    const size_t slash = fullPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : fullPath.substr(0, slash + 1);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new content is already in place here, so a folder that cannot be opened does not turn
    // the result into a failure.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(text.begin(), text.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const { return makeDirectories(path); }

bool FileUtils::removeFile(const std::string& fullPath) const {
    // Removes files and links; for a folder unlink fails and the result is false.
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    // A file that already has the new name is replaced without notice.
    return ::rename(oldFullPath.c_str(), newFullPath.c_str()) == 0;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    fullPathCache_.clear();
}

} // namespace engine
