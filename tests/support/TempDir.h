#pragma once
// A fresh directory for one test, removed with everything in it when the object dies.
// Installing it as the writable directory points the engine's writable path at it.

#include <string>

namespace testsupport {

class TempDir {
public:
    // Makes /tmp/<prefix>XXXXXX (under $TMPDIR when set).
    explicit TempDir(const std::string& prefix = "gametest-");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending with '/'.
    const std::string& path() const { return path_; }
    // path() + name.
    std::string file(const std::string& name) const { return path_ + name; }

    // Writes a file under the directory (creating sub-folders) with the given bytes.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// Points the engine's writable directory at a fresh TempDir for the object's lifetime.
class ScopedWritableDir {
public:
    ScopedWritableDir();
    ~ScopedWritableDir();
    ScopedWritableDir(const ScopedWritableDir&) = delete;
    ScopedWritableDir& operator=(const ScopedWritableDir&) = delete;
    const TempDir& dir() const { return dir_; }
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

} // namespace testsupport
