#pragma once
// A fresh resource root for one test: the file services look in a new temporary folder, with
// the given search paths inside it ("res" unless told), for the object's lifetime, then go
// back to the root and search paths they had. The write and file functions take paths relative
// to the root ("res/sound/click.mp3"), like TempDir's.

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace testsupport {

class ScopedResourceRoot {
public:
    explicit ScopedResourceRoot(const std::vector<std::string>& searchPaths = {"res"},
                                const std::string& prefix = "resroot-");
    ~ScopedResourceRoot();
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

    const std::string& path() const { return root_.path(); }
    std::string file(const std::string& name) const { return root_.file(name); }
    // Writes the file and forgets the lookups the file services cached, so that it is found.
    void write(const std::string& name, const std::string& bytes) const;

private:
    TempDir root_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

} // namespace testsupport
