#pragma once
// A writable folder that refuses the game's writes for a while, as a player's phone may: the
// folder turned read-only, or the disk full. Each case runs in a forked child, so the
// hindrance and the unprivileged user end with it:
// - ReadOnly: the folder and its files lose their write bits and the child runs as an
//   unprivileged user (root writes through missing write bits), so creating, writing and
//   renaming in the folder fail with EACCES;
// - Full: the child's file-size limit drops to zero with SIGXFSZ ignored, so every write that
//   needs new space fails with EFBIG, as on a full disk.
// Both work as root and as a normal user, with no mounts.

#include <functional>
#include <string>

namespace faulttest {

enum class Hindrance { ReadOnly,
                       Full };

const char* nameOf(Hindrance hindrance);

// Runs `body` in a forked child and fails the calling test when the child died or any of the
// body's checks failed (they print as usual). When the test runs as root, the child first
// hands `folder` (and the folder holding it) to the unprivileged user "nobody" and becomes that
// user, so the body sees what a player's game sees.
void runAsPlayer(const std::string& folder, const std::function<void()>& body);

// Runs `body` in a forked child that ends without any clean-up, as a game killed right after
// it would (files it left open stay as they are, a store's log beside it); fails the calling
// test when the body's checks failed.
void runThenKill(const std::function<void()>& body);

// Within the child: hinders writes to `folder` until lifted or destroyed.
class ScopedHindrance {
public:
    ScopedHindrance(Hindrance kind, std::string folder);
    ~ScopedHindrance();
    ScopedHindrance(const ScopedHindrance&) = delete;
    ScopedHindrance& operator=(const ScopedHindrance&) = delete;

    // The rights or the space return.
    void lift();

private:
    void setWriteBits(bool writable) const;

    Hindrance kind_;
    std::string folder_;
    bool active_ = true;
};

} // namespace faulttest
