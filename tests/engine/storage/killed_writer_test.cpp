// A writer process killed with SIGKILL in the middle of a stream of writes: when the store is
// opened again, every write that had returned is there, and nothing is torn.
#include "engine/storage/KeyValueStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::KeyValueStore;

// Long values (up to a few pages of the file each) whose every byte depends on the index,
// so a half-written or mixed-up value cannot pass for a whole one.
std::string valueFor(int index) {
    const size_t length = 16 + static_cast<size_t>(index) * 7919 % 6000;
    std::string value = std::to_string(index) + ":";
    while (value.size() < length) value.push_back(static_cast<char>('A' + (index + value.size()) % 53));
    return value;
}

std::string keyFor(int index) { return "entry" + std::to_string(index); }

// Child: writes entries from `first` on and reports each finished index through the pipe.
[[noreturn]] void writeForever(const std::string& path, int first, int reportFd) {
    KeyValueStore store(path);
    for (int i = first;; ++i) {
        if (!store.setStringForKey(keyFor(i), valueFor(i))) ::_exit(2);
        if (!store.setIntegerForKey("last_written", i)) ::_exit(2);
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
    }
}

// Runs a writer, kills it once it has reported `count` writes and returns the last index it
// reported (every report that reached the pipe before the kill), or -1 on failure.
int writeAndKill(const std::string& path, int first, int count) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        writeForever(path, first, fds[1]);
    }
    ::close(fds[1]);
    int last = first - 1;
    int index = 0;
    int received = 0;
    while (received < count && ::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        last = index;
        ++received;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) last = index;
    ::close(fds[0]);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        ADD_FAILURE() << "the writer ended on its own with status " << status;
        return -1;
    }
    return last;
}

TEST(KilledWriter, EveryReturnedWriteSurvivesAndNoneIsTorn) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    int next = 0;
    // Several rounds on the same file, so recovery of a log left by a kill is also exercised.
    for (int round = 0; round < 4; ++round) {
        const int acknowledged = writeAndKill(path, next, 600 + round * 173);
        ASSERT_GE(acknowledged, next) << "round " << round;

        KeyValueStore store(path);
        ASSERT_TRUE(store.isPersistent());
        for (int i = 0; i <= acknowledged; ++i) {
            ASSERT_EQ(store.getStringForKey(keyFor(i), "<missing>"), valueFor(i))
                << "entry " << i << " of round " << round;
        }
        // The write in flight at the kill is either absent or whole.
        const int inFlight = acknowledged + 1;
        if (store.hasKey(keyFor(inFlight))) {
            EXPECT_EQ(store.getStringForKey(keyFor(inFlight)), valueFor(inFlight));
        }
        EXPECT_FALSE(store.hasKey(keyFor(inFlight + 1)));
        const int lastWritten = store.getIntegerForKey("last_written", -1);
        EXPECT_GE(lastWritten, acknowledged);
        EXPECT_LE(lastWritten, inFlight);
        EXPECT_TRUE(store.hasKey(keyFor(lastWritten)));
        next = inFlight; // the next writer starts by writing the one that was in flight
    }
}

} // namespace
