#include "HinderedWrites.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faulttest {
namespace {

// Gives the folder and everything in it to the user, and lets that user reach it.
bool handOver(const std::string& folder, uid_t uid, gid_t gid) {
    std::error_code error;
    std::filesystem::path root = std::filesystem::path(folder).lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    if (::chown(root.c_str(), uid, gid) != 0) return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (::lchown(entry.path().c_str(), uid, gid) != 0) return false;
    }
    // The folder holding it (a private temporary folder) must let the user through.
    const std::filesystem::path parent = root.parent_path();
    return ::chmod(parent.c_str(), 0711) == 0 || errno == EPERM;
}

// As root: becomes "nobody". As anyone else: stays, since missing write bits already stop us.
bool becomePlayer(const std::string& folder) {
    if (::geteuid() != 0) return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return false;
    if (!handOver(folder, nobody->pw_uid, nobody->pw_gid)) return false;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) == 0 &&
           ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) == 0;
}

// Forks; the child runs `prepare` (and gives up when it fails), then `body`, and ends at once
// with no clean-up. The parent fails the test when the child died or any of its checks failed.
void runInChild(const std::function<bool()>& prepare, const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!prepare()) {
            std::fprintf(stderr, "cannot prepare the child (an unprivileged player)\n");
            ::_exit(2);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the child died with status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the child's checks failed (see above)";
}

} // namespace

const char* nameOf(Hindrance hindrance) {
    return hindrance == Hindrance::ReadOnly ? "ReadOnly" : "Full";
}

void runAsPlayer(const std::string& folder, const std::function<void()>& body) {
    runInChild([&] { return becomePlayer(folder); }, body);
}

void runThenKill(const std::function<void()>& body) {
    runInChild([] { return true; }, body);
}

ScopedHindrance::ScopedHindrance(Hindrance kind, std::string folder)
    : kind_(kind), folder_(std::move(folder)) {
    if (kind_ == Hindrance::ReadOnly) {
        setWriteBits(false);
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    }
}

ScopedHindrance::~ScopedHindrance() { lift(); }

void ScopedHindrance::lift() {
    if (!active_) return;
    active_ = false;
    if (kind_ == Hindrance::ReadOnly) {
        setWriteBits(true);
    } else {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max;
        EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    }
}

void ScopedHindrance::setWriteBits(bool writable) const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (entry.is_regular_file()) ::chmod(entry.path().c_str(), writable ? 0644 : 0444);
    }
    EXPECT_EQ(0, ::chmod(folder_.c_str(), writable ? 0755 : 0555)) << folder_;
}

} // namespace faulttest
