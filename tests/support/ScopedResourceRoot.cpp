/*
 * Swaps the shared FileUtils singleton over to a temporary root and back. The constructor saves
 * the old root and search paths before changing either, and the destructor restores both. Cached
 * lookups are purged after each change.
 */
#include "support/ScopedResourceRoot.h"

#include "engine/base/FileUtils.h"

namespace testsupport {

ScopedResourceRoot::ScopedResourceRoot(const std::vector<std::string>& searchPaths, const std::string& prefix)
    : root_(prefix) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    savedRoot_ = files.getDefaultResourceRootPath();
    // The first search path is always the root itself; setSearchPaths puts it back.
    const std::vector<std::string>& paths = files.getSearchPaths();
    // With {root, a, b} only a and b are kept, so restoring does not list the root twice.
    if (!paths.empty()) savedPaths_.assign(paths.begin() + 1, paths.end());
    files.setDefaultResourceRootPath(root_.path());
    files.setSearchPaths(searchPaths);
    files.purgeCachedEntries();
}

ScopedResourceRoot::~ScopedResourceRoot() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(savedRoot_);
    files.setSearchPaths(savedPaths_);
    files.purgeCachedEntries();
}

void ScopedResourceRoot::write(const std::string& name, const std::string& bytes) const {
    root_.write(name, bytes);
    engine::FileUtils::getInstance().purgeCachedEntries();
}

} // namespace testsupport
